// The settings store on a real INI file in a temporary folder.
#include "game/platformerror.h"
#include "game/settings.h"
#include "store/regini.h"
#include "tests/support/helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <memory>

#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using game::HighScoreKey;
using game::PlatformError;
using game::SettingsKey;
using store::RegIni;

namespace {

// A file that cannot be opened gives an empty array, the same as a file with nothing in it.
// Comparing the result with bytes that are not empty therefore also proves that the file exists.
QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed check in here marks the test as failed but returns only from this helper, so the caller
// runs on. Truncating matters where the new contents are shorter than the old: without it the tail
// of the old file would stay. The file is closed on return, so the store sees all the bytes.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

// The message of the PlatformError an operation throws; a null string when it throws none.
template <typename Operation> QString errorOf(Operation &&operation)
{
    try {
        // Any other exception type passes through and fails the test, so a caller that gets text
        // back knows that it came from a PlatformError.
        operation();
    } catch (const PlatformError &error) {
        return error.message();
    }
    // The null string compares equal to an empty one, so tests check for success with QString().
    return {};
}

// The value a read gives, the read chosen by the type of the default.
QVariant readAs(const RegIni &ini, const QString &key, const QString &name,
                const QVariant &fallback)
{
    // The type comes from the fallback, not from what the file holds. A row with
    // QVariant("Quillbrook") carries a QString and goes to ReadText, and one with QVariant(160)
    // goes to ReadNumber.
    switch (fallback.metaType().id()) {
    case QMetaType::QString:
        return ini.ReadText(key, name, fallback.toString());
    case QMetaType::Int:
        return ini.ReadNumber(key, name, fallback.toInt());
    case QMetaType::Bool:
        return ini.ReadFlag(key, name, fallback.toBool());
    default:
        // An invalid variant equals none of the expected values, so a row with an unsupported type
        // fails at its comparison.
        return {};
    }
}

// The counterpart of readAs: the type of the value picks the write call. Exceptions from the store
// pass through to the caller.
void writeAs(RegIni &ini, const QString &key, const QString &name, const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        ini.WriteText(key, name, value.toString());
        break;
    case QMetaType::Int:
        ini.WriteNumber(key, name, value.toInt());
        break;
    case QMetaType::Bool:
        ini.WriteFlag(key, name, value.toBool());
        break;
    default:
        // Marks the test as failed and returns from this helper; the calling test still goes on to
        // its own checks.
        QFAIL("no write for this type");
    }
}

// A full disk that root cannot write past either: files may not grow beyond a few bytes while it
// lives.
class FileSizeLimit {
public:
    // A write past RLIMIT_FSIZE normally raises SIGXFSZ, which ends the process. With the signal
    // ignored the write fails with an error instead, and that is what the store has to handle. The
    // limit holds for every regular file the process writes while the object lives, so keep its
    // scope small.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Lowers the soft limit and leaves the hard one as it was, so that the destructor can
        // raise the soft limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the signal handler second. In the other order a write between
    // the two steps could still meet the low limit with the default handler in place and kill the
    // test.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // A copy would put the saved limit and handler back a second time, perhaps in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // The limits as they were before the constructor changed them; the constructor also takes the
    // untouched hard limit from here.
    rlimit m_saved{};
    // What SIGXFSZ did before, as std::signal returned it.
    void (*m_handler)(int) = nullptr;
};

// A file system of a few kilobytes in memory, as root can mount one, to fill up.
class SmallDisk {
public:
    // Public because fullDisk expects this name in its listing of the disk, next to the settings
    // file.
    static inline const QString Filler = QStringLiteral("filler");

    // The path must be an existing folder, as it becomes the mount point. Without root nothing is
    // tried, and any result other than 0 from mount, such as a program that cannot be started,
    // leaves the object unmounted. Callers must ask mounted() before they rely on the size limit.
    explicit SmallDisk(const QString &path, const QString &size = QStringLiteral("16k"))
        : m_path(path)
    {
        if (geteuid() == 0)
            m_mounted = QProcess::execute(QStringLiteral("mount"),
                                          {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                           QStringLiteral("-o"), QStringLiteral("size=") + size,
                                           QStringLiteral("tmpfs"), m_path}) == 0;
    }
    // Unmounts only what this object mounted. The tests hold it as a local variable, so the disk
    // is gone before init() replaces m_dir and has the folder around the mount point deleted.
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_path});
    }
    // Two copies would both try to unmount the same folder.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Takes every block that is left.
    bool fill() const
    {
        QFile filler(QDir(m_path).filePath(Filler));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        // QFile collects written bytes in a buffer, so write() alone can report success on a full
        // disk. The flush after each block hands it to the system, and the first write or flush
        // that fails ends the loop.
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // Reached when no further block went in. False means that the filler file could not even
        // be opened.
        return true;
    }
    // Gives the blocks back while the disk stays mounted, so a test can go on to show that writes
    // work again.
    void unfill() const { QFile::remove(QDir(m_path).filePath(Filler)); }

private:
    // The mount point, kept for the filler's path and for umount.
    QString m_path;
    // Stays false without root or when mount fails, and so keeps the destructor from unmounting
    // something it did not mount.
    bool m_mounted = false;
};

// The section headers under which the store keeps the values of HighScoreKey and SettingsKey. As
// they are QByteArray objects, the rows can append literals to them with a plus sign.
const QByteArray Scores = "[HighScores]\n";
const QByteArray Settings = "[Settings]\n";

} // namespace

// Qt Test calls initTestCase() once and init() before each test function and each of its data
// rows, so every row starts in an empty folder. A slot whose name ends in _data fills the table
// from which the slot without that ending fetches its row. Most tests write a file by hand, work
// on it through RegIni and then compare values, error texts, raw bytes and the folder listing,
// since a stray lock file, temporary file or copy counts as a failure too.
class TestRegIni : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void read_data();
    void read();
    void valueNotText_data();
    void valueNotText();
    void write_data();
    void write();
    void sameBytesAsQSettings_data();
    void sameBytesAsQSettings();
    void writesIntoTheSectionFound();
    void firstWriteCreatesFileAndGroup();
    void readsCreateNothing();
    void seesChangesMadeBehindItsBack();
    void perUserFile();
    void oddHomes_data();
    void oddHomes();
    void noHomeAtAll();
    void unwritableLocation_data();
    void unwritableLocation();
    void fullDiskKeepsWhatIsStored();
    void damagedFile_data();
    void damagedFile();
    void notAFile_data();
    void notAFile();
    void fileTooLarge();
    void fullRuntimeFolder();
    void lockedStore_data();
    void lockedStore();
    void linkedStore();
    void plantedLink_data();
    void plantedLink();
    void privateFiles_data();
    void privateFiles();
    void fullDisk_data();
    void fullDisk();
    void killedWriterLeavesOneWholeTable();

private:
    // Built afresh on each call because m_dir changes with every row; a path kept from an earlier
    // row would point into a deleted folder.
    QString iniFile() const { return m_dir->filePath(QStringLiteral("Pairlings.ini")); }

    // Lives as long as the test object, unlike m_dir, because the environment variable set in
    // initTestCase() points into it for the whole run.
    QTemporaryDir m_home;
    // The working folder of the current row. Replacing it deletes the previous one with all that
    // was left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegIni::initTestCase()
{
    // The per-user store must never be the real one, however the test is started.
    QVERIFY(m_home.isValid());
    // Child processes inherit this setting as well. The config folder itself is not created here,
    // so perUserFile also shows that the store makes the folders it needs.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
}

void TestRegIni::init()
{
    // The new folder is made before the assignment destroys the old one, so two rows in succession
    // never share a path.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Each row gives the raw bytes of a file and what one read of it must return. Where a stored value
// is to be accepted, the fallback differs from the expected result, so that a store which ignored
// the file could not pass.
void TestRegIni::read_data()
{
    QTest::addColumn<QByteArray>("file"); // null: there is no file
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("fallback");
    QTest::addColumn<QVariant>("expected");

    const QString nev2 = QStringLiteral("nev2");
    const QString pont4 = QStringLiteral("pont4");
    const QString sound = QStringLiteral("Sound");
    const QString lastuser = QStringLiteral("Lastuser");

    QTest::newRow("no file: nev3") << QByteArray() << HighScoreKey << "nev3"
                                   << QVariant("Quillbrook") << QVariant("Quillbrook");
    QTest::newRow("no file: pont3")
        << QByteArray() << HighScoreKey << "pont3" << QVariant(120) << QVariant(120);
    QTest::newRow("no file: Lastuser") << QByteArray() << SettingsKey << lastuser
                                       << QVariant("Anonymous") << QVariant("Anonymous");
    QTest::newRow("no file: Sound")
        << QByteArray() << SettingsKey << sound << QVariant(true) << QVariant(true);
    // An empty but non-null array, so read() does create a file here, one of zero bytes. The rows
    // above pass a null array and get no file.
    QTest::newRow("empty file") << QByteArray("") << SettingsKey << sound << QVariant(true)
                                << QVariant(true);
    // The name exists with the opposite value, but under [HighScores]. A lookup that ignored the
    // section would give false here.
    QTest::newRow("value in the other key")
        << Scores + "Sound=0\n"
        << SettingsKey << sound << QVariant(true) << QVariant(true);

    // Rows for one stored flag. Text that is a number gives false for 0 and true for anything
    // else, so 7 and -1 both mean on. Text that is no number gives the fallback, which is why abc
    // appears with both defaults.
    const auto flag = [&](const char *tag, const QByteArray &stored, bool fallback, bool expected) {
        QTest::newRow(tag) << Settings + "Sound=" + stored + '\n'
                           << SettingsKey << sound << QVariant(fallback) << QVariant(expected);
    };
    flag("Sound 0", "0", true, false);
    flag("Sound 1", "1", false, true);
    flag("Sound 7", "7", false, true);
    flag("Sound -1", "-1", false, true);
    flag("Sound abc", "abc", true, true);
    flag("Sound abc, default off", "abc", false, false);
    flag("Sound empty", "", true, true);

    // The fallback is 160 in all of these rows, so an expected 160 means that the stored text was
    // refused as a number.
    const auto number = [&](const char *tag, const QByteArray &stored, int expected) {
        QTest::newRow(tag) << Scores + "pont4=" + stored + '\n'
                           << HighScoreKey << pont4 << QVariant(160) << QVariant(expected);
    };
    number("pont4 abc", "abc", 160);
    number("pont4 empty", "", 160);
    // 4294967296 is 2 to the power of 32, whose low 32 bits are all zero. A conversion that merely
    // cut the number down would return 0 instead of the fallback.
    number("pont4 too large", "4294967296", 160);
    number("pont4 one past the largest", "2147483648", 160);
    number("pont4 one below the smallest", "-2147483649", 160);
    number("pont4 largest", "2147483647", 2147483647);
    // The smallest int is written as a subtraction because 2147483648 on its own does not fit an
    // int, so a minus sign in front of it would come too late.
    number("pont4 smallest", "-2147483648", -2147483647 - 1);
    // The quotes belong to the file: without them the INI reader would strip the blank before the
    // store saw it. A blank or tab in front of the number is accepted, one behind it is not.
    number("pont4 leading blank", "\" 75\"", 75);
    number("pont4 leading tab", "\"\\t75\"", 75);
    number("pont4 trailing blank", "\"75 \"", 160);
    number("pont4 plus sign", "+75", 75);
    number("pont4 minus sign", "-5", -5);
    number("pont4 leading zeros", "007", 7);
    number("pont4 blank after sign", "\"- 5\"", 160);
    number("pont4 sign alone", "-", 160);
    number("pont4 exponent", "1e3", 160);
    // A dollar sign, x or 0x in either case starts a hexadecimal number: 1F is 1 * 16 + 15 = 31. A
    // sign goes before the prefix, so -$10 is -16.
    number("pont4 $1F", "$1F", 31);
    number("pont4 x1f", "x1f", 31);
    number("pont4 0x1F", "0x1F", 31);
    number("pont4 0X7fffffff", "0X7fffffff", 2147483647);
    number("pont4 -$10", "-$10", -16);
    // Hexadecimal numbers have the same upper bound as decimal ones. $80000000 is 2147483648, one
    // too many, and must give the fallback rather than wrap round to the smallest int; likewise
    // $FFFFFFFF must not become -1.
    number("pont4 $80000000", "$80000000", 160);
    number("pont4 $FFFFFFFF", "$FFFFFFFF", 160);
    number("pont4 $ alone", "$", 160);
    number("pont4 0x alone", "0x", 160);
    number("pont4 $1G", "$1G", 160);
    number("pont4 hex digits without prefix", "1F", 160);

    // Empty text is a stored value like any other, so the fallback is not used. Numbers and flags
    // differ: there an empty value counts as no value.
    QTest::newRow("nev2 empty") << Scores + "nev2=\n"
                                << HighScoreKey << nev2 << QVariant("Quillbrook") << QVariant("");
    QTest::newRow("nev2 quoted empty")
        << Scores + "nev2=\"\"\n"
        << HighScoreKey << nev2 << QVariant("Quillbrook") << QVariant("");
    QTest::newRow("nev2 quoted comma")
        << Scores + "nev2=\"Ann, Bob\"\n"
        << HighScoreKey << nev2 << QVariant("Quillbrook") << QVariant("Ann, Bob");
    // Hand-typed values with commas: text, as they stand.
    QTest::newRow("Lastuser unquoted comma")
        << Settings + "Lastuser=Smith, John\n"
        << SettingsKey << lastuser << QVariant("Anonymous") << QVariant("Smith, John");
    // Blanks at the two ends go, while those around the commas and the empty item between two
    // commas stay. QSettings takes an unquoted comma as the separator of a list, so joining the
    // list items again would not be enough to give this text back.
    QTest::newRow("nev3 commas and blanks")
        << Scores + "nev3=  a ,b,, c  \n"
        << HighScoreKey << "nev3" << QVariant("Quillbrook") << QVariant("a ,b,, c");
    // The semicolon starts a comment in an INI file, so the text ends before it, and the blank in
    // front of it is dropped as well.
    QTest::newRow("nev3 comma and a comment")
        << Scores + "nev3=Ann, Bob ; the twins\n"
        << HighScoreKey << "nev3" << QVariant("Quillbrook") << QVariant("Ann, Bob");
    QTest::newRow("nev3 comma alone")
        << Scores + "nev3=,\n"
        << HighScoreKey << "nev3" << QVariant("Quillbrook") << QVariant(",");
    // Neither 1 nor 15: a number with a comma is refused as a whole. The flag in the next row
    // likewise must not take the 0 before its comma as its value.
    number("pont4 with a comma", "1,5", 160);
    flag("Sound with a comma", "0,1", true, true);
    // QSettings gives some texts that begin with an at sign a special meaning. A form it does not
    // know is plain text, and the store must hand it on unchanged.
    QTest::newRow("nev2 unknown @ form")
        << Scores + "nev2=@Foo(1)\n"
        << HighScoreKey << nev2 << QVariant("Quillbrook") << QVariant("@Foo(1)");
    // A section nested under the table's own, from another tool or a hand edit.
    QTest::newRow("nev2 before a nested section")
        << Scores + "nev2=Ann\n[HighScores/Extra]\nx=1\n"
        << HighScoreKey << nev2 << QVariant("Quillbrook") << QVariant("Ann");
    QTest::newRow("pont4 before a nested section")
        << Scores + "pont4=75\n[HighScores/Extra]\nx=1\n"
        << HighScoreKey << pont4 << QVariant(160) << QVariant(75);
    // Group and value names match without case, as in the registry.
    QTest::newRow("lower-case section") << QByteArray("[highscores]\nnev2=Ann\n") << HighScoreKey
                                        << nev2 << QVariant("Quillbrook") << QVariant("Ann");
    QTest::newRow("lower-case value name")
        << Settings + "sound=0\n"
        << SettingsKey << sound << QVariant(true) << QVariant(false);
    // Both sections match when case is ignored. The one spelled exactly as asked wins, so the
    // answer is Ann and not Bob.
    QTest::newRow("the spelling asked for first")
        << QByteArray("[HighScores]\nnev2=Ann\n[highscores]\nnev2=Bob\n") << HighScoreKey << nev2
        << QVariant("Quillbrook") << QVariant("Ann");
    // The two bytes c3 ab are the UTF-8 form of U+00EB, so the file is read as UTF-8.
    QTest::newRow("Lastuser non-ASCII")
        << Settings + "Lastuser=Zo\xc3\xab\n"
        << SettingsKey << lastuser << QVariant("Anonymous") << QVariant(QStringLiteral("Zo\u00eb"));
}

void TestRegIni::read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QVariant, fallback);
    QFETCH(QVariant, expected);

    // Null and empty are different cases here: a null array leaves the folder without a file, an
    // empty one makes a file of zero bytes.
    if (!file.isNull())
        writeFile(iniFile(), file);
    const RegIni ini(iniFile());
    QCOMPARE(readAs(ini, key, name, fallback), expected);
}

// Values in the forms QSettings uses for types other than text. They are errors and not a reason
// for the fallback, even where the content looks like a number, as in @ByteArray(400).
void TestRegIni::valueNotText_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("fallback");

    QTest::newRow("byte array") << Scores + "pont1=@ByteArray(400)\n"
                                << HighScoreKey << "pont1" << QVariant(40);
    QTest::newRow("point") << Scores + "pont1=@Point(1 2)\n"
                           << HighScoreKey << "pont1" << QVariant(40);
    QTest::newRow("invalid") << Settings + "Sound=@Invalid()\n"
                             << SettingsKey << "Sound" << QVariant(true);
}

void TestRegIni::valueNotText()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QVariant, fallback);

    writeFile(iniFile(), file);
    const RegIni ini(iniFile());
    // The message names the value that could not be read, so it changes with the row.
    QCOMPARE(errorOf([&] { readAs(ini, key, name, fallback); }),
             QStringLiteral("Invalid data type for '%1'").arg(name));
}

// Rows with a line check the exact bytes as well as the value read back. Rows without one leave
// the form in the file open and check that the value survives.
void TestRegIni::write_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("line"); // how it must stand in the file; empty: Qt's own escape

    // Flags are stored as the digits 0 and 1, the form which the read rows for Sound expect, not
    // as the words true and false.
    QTest::newRow("flag off") << SettingsKey << "Sound" << QVariant(false) << QByteArray("Sound=0");
    QTest::newRow("flag on") << SettingsKey << "Sound" << QVariant(true) << QByteArray("Sound=1");
    QTest::newRow("-5") << HighScoreKey << "pont1" << QVariant(-5) << QByteArray("pont1=-5");
    QTest::newRow("0") << HighScoreKey << "pont1" << QVariant(0) << QByteArray("pont1=0");
    QTest::newRow("largest") << HighScoreKey << "pont1" << QVariant(2147483647)
                             << QByteArray("pont1=2147483647");
    QTest::newRow("smallest") << HighScoreKey << "pont1" << QVariant(-2147483647 - 1)
                              << QByteArray("pont1=-2147483648");
    QTest::newRow("empty text") << SettingsKey << "Lastuser" << QVariant("")
                                << QByteArray("Lastuser=");

    // Names a player may type that an INI file would otherwise read back as something else.
    const auto text = [](const char *tag, const QString &name) {
        // The empty array makes write() skip the check of the line in the file, as the escaped
        // form is Qt's affair.
        QTest::newRow(tag) << SettingsKey << "Lastuser" << QVariant(name) << QByteArray();
    };
    text("comma", QStringLiteral("Ann, Bob"));
    text("equals and semicolon", QStringLiteral("a=b; c"));
    text("leading and trailing blanks", QStringLiteral("  Zoe "));
    // Written without an escape, this would come back as a point and make the next read fail with
    // the invalid data type error.
    text("at sign", QStringLiteral("@Point(1 2)"));
    text("quotes and backslash", QStringLiteral("say \"hi\" \\o/"));
    text("line break", QStringLiteral("two\nlines"));
    text("non-ASCII", QStringLiteral("Zo\u00eb \u00c5sa \u674e"));
    // Fourteen letters and one emoji, which takes two UTF-16 units, so the text is 16 units long.
    // Losing its last unit would leave half a character.
    text("emoji at the end", QStringLiteral("abcdefghijklmn\U0001F984"));
    text("emoji sequence", QStringLiteral("\U0001F469\u200D\U0001F467 \U0001F1ED\U0001F1FA"));
    text("combining marks", QStringLiteral("Zoe\u0308 A\u030A\u0301"));
    // Texts no name box lets through, which the store still keeps as they are.
    text("half a surrogate pair", QString(QChar(0xd83e)) + QStringLiteral("abc"));
    text("a lone low surrogate", QStringLiteral("a") + QChar(0xdd84));
    text("byte-order mark first", QStringLiteral("\ufeffAnn"));
    // The length of 5 is given because the text holds a NUL, at which a search for the end would
    // stop. The literal is in two pieces so that the compiler does not read the digits as part of
    // the octal escape. In the file there is a like danger: digits behind an escaped NUL must not
    // be taken into its hexadecimal escape.
    text("NUL and digits", QString::fromUtf16(u"a\0"
                                              "12b",
                                              5));
    text("control characters", QStringLiteral("a\tb\x01c\x7f\x1b[2J"));
}

void TestRegIni::write()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, line);

    RegIni ini(iniFile());
    writeAs(ini, key, name, value);
    // The file is split into lines so that the whole line has to match. A search for Sound=1 in
    // the raw bytes would also be satisfied by Sound=10.
    if (!line.isEmpty())
        QVERIFY2(fileContents(iniFile()).split('\n').contains(line),
                 fileContents(iniFile()).constData());

    // A default that differs from the value written, so that a lost value cannot look like a good
    // read: absent for texts, 12345 for numbers, which no row uses, and the opposite for flags.
    const QVariant other = value.metaType().id() == QMetaType::QString ? QVariant("absent")
                           : value.metaType().id() == QMetaType::Int   ? QVariant(12345)
                                                                       : QVariant(!value.toBool());
    QCOMPARE(readAs(ini, key, name, other), value);

    // The file Qt has just written must take a further write.
    ini.WriteText(SettingsKey, QStringLiteral("Other"), QStringLiteral("x"));
    // The second write had to read the file back and write it out again, so a value whose escaped
    // form was not stable would show its damage here.
    QCOMPARE(readAs(ini, key, name, other), value);
}

void TestRegIni::sameBytesAsQSettings_data()
{
    QTest::addColumn<QByteArray>("file"); // as QSettings left it
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // A table of both sections in the form QSettings gives it: a blank line between the sections,
    // and quotes around the name with the comma. The rows below change one thing at a time in it.
    const QByteArray table = Scores + "nev1=Ann\nnev2=\"Bob, Jr.\"\npont1=400\npont2=360\n\n" +
                             Settings + "Lastuser=Ann\nSound=1\n";
    const QString lastuser = QStringLiteral("Lastuser");
    QTest::newRow("first write") << QByteArray() << SettingsKey << "Sound"
                                 << "0";
    QTest::newRow("a value changed") << table << HighScoreKey << "pont2"
                                     << "370";
    // In plain string order nev10 falls between nev1 and nev2, so the place of the new line is
    // compared here and not just its text.
    QTest::newRow("a value added") << table << HighScoreKey << "nev10"
                                   << "Zoe";
    QTest::newRow("a section added") << Settings + "Sound=1\n"
                                     << HighScoreKey << "pont1"
                                     << "400";
    // The starting file has Sound before Lastuser. Whatever QSettings does to the order of the
    // lines when it adds a value, the store has to do as well.
    QTest::newRow("keys out of order") << Settings + "Sound=1\nLastuser=Ann\n"
                                       << SettingsKey << "Homepage"
                                       << "x";
    QTest::newRow("sections out of order") << Settings + "Sound=1\n\n" + Scores + "pont1=400\n"
                                           << SettingsKey << "Sound"
                                           << "0";
    // QSettings writes values that belong to no group under [General]. The store must carry such a
    // section over when it changes something else.
    QTest::newRow("a root value") << QByteArray("[General]\nx=1\n\n") + Settings + "Sound=1\n"
                                  << SettingsKey << "Sound"
                                  << "0";
    QTest::newRow("a nested section") << Scores + "nev1=Ann\n\n[HighScores/Extra]\nx=1\n"
                                      << HighScoreKey << "nev1"
                                      << "Bob";
    // None of these three values can be read as text by the store, yet a write to another name
    // must leave them as QSettings would.
    QTest::newRow("other types kept") << Scores + "a=@ByteArray(x)\nb=@Point(1 2)\nc=@Invalid()\n"
                                      << HighScoreKey << "nev1"
                                      << "Bob";
    // Each of these rows puts a difficult text in place of Lastuser in the full table, so the
    // escaping is compared byte for byte and not just by reading it back.
    const auto name = [&](const char *tag, const QString &text) {
        QTest::newRow(tag) << table << SettingsKey << lastuser << text;
    };
    name("comma", QStringLiteral("Smith, John"));
    name("equals and semicolon", QStringLiteral("a=b; c"));
    name("blanks at the ends", QStringLiteral("  Zoe "));
    name("at sign", QStringLiteral("@Point(1 2)"));
    name("quotes and backslash", QStringLiteral("say \"hi\" \\o/"));
    name("escapes", QStringLiteral("two\nlines\tand\r\a\b\f\v\x01\x1f"));
    // The length of 4 counts the NUL. The characters behind it are both hexadecimal digits, so in
    // the file they have to be kept apart from the escape of the NUL.
    name("NUL and hex digits", QString::fromUtf16(u"a\0"
                                                  "1f",
                                                  4));
    name("non-ASCII", QStringLiteral("Zo\u00eb \u674e \U0001F984 A\u030A \x7f"));
}

// The file a write leaves is the one QSettings would have written from the same file.
void TestRegIni::sameBytesAsQSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QString, text);

    const QString theirs = m_dir->filePath(QStringLiteral("qsettings.ini"));
    // For a null array neither side gets a file, and both have to create one.
    if (!file.isNull()) {
        writeFile(iniFile(), file);
        writeFile(theirs, file);
    }
    // A temporary object: the write must have reached the file by the end of this statement,
    // without a separate call to save.
    RegIni(iniFile()).WriteText(key, name, text);
    {
        // QSettings may hold a change back until it is destroyed. The inner block ends its life
        // before the files are compared; without the block the second file could still be the old
        // one.
        QSettings settings(theirs, QSettings::IniFormat);
        // The store is given a registry-style key with backslashes, while QSettings wants
        // group/name. Removing the leading path leaves the last part, such as Settings, which is
        // the section's name in the file.
        settings.setValue(QString(key).remove(QStringLiteral("Software\\Quillbrook\\Pairlings\\")) +
                              u'/' + name,
                          text);
    }
    QCOMPARE(fileContents(iniFile()), fileContents(theirs));
}

void TestRegIni::writesIntoTheSectionFound()
{
    // The sections and the name sound are in lower case, while the store is asked for them in
    // another spelling.
    writeFile(iniFile(), "[highscores]\nnev1=Ann\n[settings]\nsound=1\n");
    RegIni ini(iniFile());
    ini.WriteText(HighScoreKey, QStringLiteral("nev2"), QStringLiteral("Bob"));
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    // The spelling found in the file stays for both sections and for sound, and no second section
    // or value appears beside them. The blank line between the sections comes from the file being
    // written anew.
    QCOMPARE(fileContents(iniFile()),
             QByteArray("[highscores]\nnev1=Ann\nnev2=Bob\n\n[settings]\nsound=0\n"));
}

void TestRegIni::firstWriteCreatesFileAndGroup()
{
    // The folder in this path does not exist yet, so the first write has to make it.
    const QString file = m_dir->filePath(QStringLiteral("Quillbrook/Pairlings.ini"));
    RegIni ini(file);
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(fileContents(file), QByteArray("[Settings]\nSound=0\n"));

    ini.WriteNumber(HighScoreKey, QStringLiteral("pont1"), 400);
    const QByteArrayList lines = fileContents(file).split('\n');
    // Only the presence of the lines is checked, so this test does not depend on the order of the
    // two sections.
    for (const char *line : {"[Settings]", "Sound=0", "[HighScores]", "pont1=400"})
        QVERIFY2(lines.contains(line), line);
}

void TestRegIni::readsCreateNothing()
{
    // Neither the file nor its folder exists, and a read must not change that.
    const RegIni nowhere(m_dir->filePath(QStringLiteral("Quillbrook/Pairlings.ini")));
    QCOMPARE(nowhere.ReadText(HighScoreKey, QStringLiteral("nev3"), QStringLiteral("Quillbrook")),
             QStringLiteral("Quillbrook"));
    QCOMPARE(nowhere.ReadNumber(HighScoreKey, QStringLiteral("pont3"), 120), 120);
    QCOMPARE(nowhere.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), true);
    const QDir dir(m_dir->path());
    // Hidden and system entries are asked for too. By default QDir leaves out names that begin
    // with a dot, and a temporary file could go unnoticed.
    QVERIFY(dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    // The second half has a file, but one without a [Settings] section. A read that misses must
    // not add the section or store the default.
    const QByteArray stored = Scores + "pont1=400\n";
    writeFile(iniFile(), stored);
    const RegIni ini(iniFile());
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Anonymous")),
             QStringLiteral("Anonymous"));
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), true);
    QCOMPARE(fileContents(iniFile()), stored);
    // A lock file left by a read would show up here beside the settings file.
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Pairlings.ini")});
}

void TestRegIni::seesChangesMadeBehindItsBack()
{
    RegIni ini(iniFile());
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), true);
    // The default is the opposite of the stored flag, so true can only have come from the store.
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), false), true);

    // Replaces the file without going through the store. The same RegIni object must notice it and
    // not answer from what it read before.
    writeFile(iniFile(), Settings + "Sound=0\nLastuser=Zoe\n");
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);

    // A write keeps what was changed outside.
    ini.WriteText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Ann"));
    const QByteArrayList lines = fileContents(iniFile()).split('\n');
    // The write of Lastuser started from the file as changed outside. Had it used the older state
    // with Sound=1, the outside change would be undone here.
    QVERIFY(lines.contains("Sound=0"));
    QVERIFY(lines.contains("Lastuser=Ann"));
}

void TestRegIni::perUserFile()
{
    const QString expected = m_home.filePath(QStringLiteral("config/Quillbrook/Pairlings.ini"));
    // Without a path the store picks the per-user file. This relies on XDG_CONFIG_HOME as set in
    // initTestCase().
    RegIni ini;
    QCOMPARE(ini.fileName(), expected);
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(fileContents(expected), QByteArray("[Settings]\nSound=0\n"));
}

void TestRegIni::oddHomes_data()
{
    // A home column of exactly "home" is replaced in the test by a path in the row's temporary
    // folder, which is not known yet when the table is built.
    QTest::addColumn<QByteArray>("home"); // null: HOME unset
    QTest::addColumn<QByteArray>("configHome");
    // Three forms select what is compared: a relative path is taken under that temporary home, an
    // absolute one is itself the home and gets the usual file path appended, and an empty one
    // means the home from the password database.
    QTest::addColumn<QString>("expected"); // under the home; empty: the password database's home

    QTest::newRow("relative XDG_CONFIG_HOME")
        << QByteArray("home") << QByteArray("relcfg") << ".config/Quillbrook/Pairlings.ini";
    QTest::newRow("no HOME") << QByteArray() << QByteArray() << "";
    QTest::newRow("relative HOME") << QByteArray("kid") << QByteArray() << "";
    QTest::newRow("a home that is not there")
        << QByteArray("/pairlings-no-such-home") << QByteArray() << "/pairlings-no-such-home";
}

// The XDG base-directory rules: a relative XDG_CONFIG_HOME is ignored, and without HOME the home
// is the password database's. (No file is written there: that home is the real one.)
void TestRegIni::oddHomes()
{
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);

    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Runs on every way out, also when a failed check returns early. Otherwise later tests would
    // work with this row's environment and no longer in the folder from initTestCase().
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", savedHome);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    });
    const QString homeDir = m_dir->filePath(QStringLiteral("home"));
    if (home.isNull())
        qunsetenv("HOME");
    else
        qputenv("HOME", home == "home" ? QFile::encodeName(homeDir) : home);
    // Unset and not set to an empty string, so that the store meets the variable as missing.
    if (configHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configHome);

    // Looks up the same user by the real user id, to learn which home the store should fall back
    // to.
    const passwd *user = getpwuid(getuid());
    QVERIFY(user);
    const QString file = QStringLiteral("/.config/Quillbrook/Pairlings.ini");
    RegIni ini;
    // For the first row this gives homeDir plus /.config/Quillbrook/Pairlings.ini, so the relative
    // relcfg has no effect. For the last row the same tail follows /pairlings-no-such-home.
    QCOMPARE(ini.fileName(), expected.isEmpty()          ? QFile::decodeName(user->pw_dir) + file
                             : expected.startsWith(u'/') ? expected + file
                                                         : homeDir + u'/' + expected);
    // A home that is not there is not made, not even by root: the save fails as any other.
    if (expected.startsWith(u'/')) {
        QCOMPARE(errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); }),
                 QStringLiteral("Failed to create key ") + SettingsKey);
        // A store that made all missing folders on the path would leave the home behind here when
        // the test runs as root.
        QVERIFY(!QFileInfo::exists(expected));
    }
}

// A user the password database does not know, without HOME: no file, every save fails with the
// error the player sees, and nothing is made at the root.
void TestRegIni::noHomeAtAll()
{
    if (geteuid() != 0)
        QSKIP("Only root can act as a user without an entry (setpriv); run the tests as root");
    // The case needs a user id that the password database cannot resolve, so a machine that has an
    // entry for it cannot run the test.
    if (getpwuid(4242))
        QSKIP("uid 4242 has an entry in the password database here");
    // The user must reach the writer: the build may lie in a folder only root may enter (a clone
    // in /root), so it runs from a copy in a folder of its own that everyone may enter.
    QTemporaryDir reachable(QDir::tempPath() + QStringLiteral("/pairlings-writer-XXXXXX"));
    QVERIFY(reachable.isValid());
    // QTemporaryDir makes its folder for the owner alone. The other user needs the right to enter
    // it in order to start the copy of the writer.
    QVERIFY(QFile::setPermissions(reachable.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::ExeOther));
    const QString writerCopy = reachable.filePath(QStringLiteral("store_writer"));
    QVERIFY(QFile::copy(QStringLiteral(STORE_WRITER), writerCopy));
    QProcess writer;
    // setpriv first gives up the user, the group and the extra groups, then env removes both
    // variables, and only then does the writer start. With the variables gone and no entry for the
    // user, there is nothing left from which a home could be found.
    writer.start(QStringLiteral("setpriv"),
                 {QStringLiteral("--reuid=4242"), QStringLiteral("--regid=4242"),
                  QStringLiteral("--clear-groups"), QStringLiteral("env"), QStringLiteral("-u"),
                  QStringLiteral("HOME"), QStringLiteral("-u"), QStringLiteral("XDG_CONFIG_HOME"),
                  writerCopy, QStringLiteral("--default-store")});
    // Also false when setpriv could not be started, so the checks of the output below work on a
    // run that did take place.
    QVERIFY(writer.waitForFinished(30000));
    // Nothing follows "file: " because the store has no file name to give. The error of the failed
    // save comes on the next line.
    QCOMPARE(writer.readAllStandardOutput(),
             "file: \nFailed to create key " + SettingsKey.toUtf8() + '\n');
    QCOMPARE(writer.exitCode(), 1);
    // An empty home put in front of the usual path would have led to this folder at the root.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/.config/Quillbrook")));
}

void TestRegIni::unwritableLocation_data()
{
    // The setup texts also choose the branch in the test, so a changed text has to be changed in
    // both places. A text that matches neither comparison there runs as the read-only case.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");

    // The message tells two failures apart: a file that cannot be opened as a store at all fails
    // on the key, and a store that can be read but not changed fails on the value.
    const QString createKey = QStringLiteral("Failed to create key ") + SettingsKey;
    QTest::newRow("folder is a file") << "folder is a file" << createKey;
    QTest::newRow("file is a folder") << "file is a folder" << createKey;
    QTest::newRow("read-only file")
        << "read-only file" << QStringLiteral("Failed to set data for 'Sound'");
}

void TestRegIni::unwritableLocation()
{
    QFETCH(QString, setup);
    QFETCH(QString, expected);

    QString file = iniFile();
    if (setup == QLatin1String("folder is a file")) {
        // An ordinary file takes the name of the folder, so the folder cannot be made and no file
        // can be opened below it.
        writeFile(m_dir->filePath(QStringLiteral("Quillbrook")), "not a folder");
        file = m_dir->filePath(QStringLiteral("Quillbrook/Pairlings.ini"));
    } else if (setup == QLatin1String("file is a folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Pairlings.ini")));
    } else {
        // A player who makes the file read-only means to keep it as it is; the folder stays
        // writable, and root could write the file anyway.
        writeFile(file, Settings + "Sound=1\n");
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    }

    RegIni ini(file);
    const QString error =
        errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); });
    // The game goes on with what the store holds, not with the change that failed.
    QCOMPARE(error, expected);
    // The failed write tried to store false. True is the default in the first two cases and the
    // stored value in the read-only case, so false here would mean that the failed change was
    // still shown.
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), true);
    if (setup == QLatin1String("read-only file"))
        QCOMPARE(fileContents(file), Settings + "Sound=1\n");
}

void TestRegIni::fullDiskKeepsWhatIsStored()
{
    // This comes to 429 bytes: 11 for the header line, 9 for the name and equals sign, 400 letters
    // and 9 for the rest. That is well over the limit of 200 set below, so the file cannot be
    // written out in full.
    const QByteArray stored = Settings + "Lastuser=" + QByteArray(400, 'a') + "\nSound=1\n";
    writeFile(iniFile(), stored);
    RegIni ini(iniFile());
    // Read first, as the game does, so that Qt holds the file in its cache.
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), false), true);

    QString changeError;
    QString newValueError;
    {
        // The errors are collected inside this block and compared after it. The limit holds for
        // the whole process, so test output that goes to a file could run into it too.
        const FileSizeLimit full(200);
        changeError = errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); });
        newValueError = errorOf(
            [&] { ini.WriteText(SettingsKey, QStringLiteral("Extra"), QStringLiteral("x")); });
    }
    QCOMPARE(changeError, QStringLiteral("Failed to set data for 'Sound'"));
    QCOMPARE(newValueError, QStringLiteral("Failed to set data for 'Extra'"));
    // A store that cut the file short before writing would have lost the long name by now.
    QCOMPARE(fileContents(iniFile()), stored);
    // What the store shows is what it holds, not the changes that failed.
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), false), true);
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Extra"), QStringLiteral("absent")),
             QStringLiteral("absent"));

    // Once there is room again, writes work.
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
    // The value whose write failed must not slip into the file with the next write that succeeds.
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Extra"), QStringLiteral("absent")),
             QStringLiteral("absent"));
    QVERIFY(fileContents(iniFile()).contains("Lastuser=" + QByteArray(400, 'a') + '\n'));
}

void TestRegIni::damagedFile_data()
{
    QTest::addColumn<QByteArray>("file");
    // True where writing the file anew would lose something of it, be it a broken line, a comment,
    // a repeated value or bytes that are not UTF-8.
    QTest::addColumn<bool>("keepsCopy");

    // The part that stays readable. damagedFile expects Ann and 300 from every row, so each file
    // has to hold both values in a form that survives its damage.
    const QByteArray readable = Scores + "nev1=Ann\npont1=300\n";
    QByteArray junk(600, '\0');
    // A fixed seed gives the same junk on every run, so a failure can be repeated.
    QRandomGenerator bytes(20240611);
    for (char &c : junk)
        c = static_cast<char>(bytes.bounded(256));

    // The quote is never closed, so it is unclear where the value ends and what of the following
    // lines still counts.
    QTest::newRow("open quote") << readable + "nev2=\"Bob\npont2=250\n[Settings]\nSound=1\n"
                                << true;
    QTest::newRow("open quote at the end") << readable + "nev2=\"Bob" << true;
    QTest::newRow("line without equals") << readable + "pont2 250\nnev2=Bob\n" << true;
    QTest::newRow("section without bracket") << readable + "[Settings\nSound=1\n" << true;
    QTest::newRow("binary junk") << readable + junk << true;
    QTest::newRow("hash comment") << "# our family's scores\n" + readable << true;
    QTest::newRow("semicolon comment") << "; the children's scores\n" + readable << true;
    // The number itself is read without trouble, but the comment would be gone after a write, and
    // that is reason enough for a copy.
    QTest::newRow("comment after a value") << Scores + "nev1=Ann\npont1=300 ; the best\n" << true;
    // Only one of the two values can be kept, so the other would be lost without a copy.
    QTest::newRow("a value twice") << readable + "pont2=250\npont2=260\n" << true;
    QTest::newRow("a section twice, a value in both")
        << readable + "[Settings]\nSound=1\n[HighScores]\nnev1=Ann\n"
        << true;
    // The byte e9 followed by a plain letter is not valid UTF-8. The literal is split because the
    // next letter is a hexadecimal digit and would otherwise become part of the escape.
    QTest::newRow("a Latin-1 hand edit") << readable + "[Settings]\nLastuser=Ren\xe9" "e\n" << true;
    QTest::newRow("a Latin-1 name at the end") << readable + "nev2=Zo\xeb" << true;
    // A byte-order mark, Windows line ends, blanks around an equals sign, escaped quotes and an
    // unquoted comma change the look of the file but not its contents, so nothing is lost and no
    // copy is due.
    QTest::newRow("hand-edited but whole")
        << QByteArray("\xef\xbb\xbf[HighScores]\r\n  nev1 = Ann\r\npont1=300\r\n\r\n"
                      "nev2=\"Bob; \\\"the great\\\"\"\r\n[Settings]\r\nSound=1\r\n"
                      "Lastuser=Smith,John\r\n")
        << false;
}

void TestRegIni::damagedFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, keepsCopy);

    writeFile(iniFile(), file);
    RegIni ini(iniFile());
    QStringList notices;
    // Collects the notices, so that their number can be checked as well as their text.
    ini.setNoticeHandler([&](const QString &notice) { notices << notice; });
    QCOMPARE(ini.ReadText(HighScoreKey, QStringLiteral("nev1"), QString()), QStringLiteral("Ann"));
    QCOMPARE(ini.ReadNumber(HighScoreKey, QStringLiteral("pont1"), 0), 300);
    // What these two reads give depends on the damage, so the test does not fix it in advance. It
    // only demands that the write below leaves the answers the same.
    const QString nev2 = ini.ReadText(HighScoreKey, QStringLiteral("nev2"), QStringLiteral("-"));
    const QString lastuser = ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QString());

    // The write goes ahead, and what Qt read of the file stays.
    QCOMPARE(errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); }),
             QString());
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
    QCOMPARE(ini.ReadText(HighScoreKey, QStringLiteral("nev1"), QString()), QStringLiteral("Ann"));
    QCOMPARE(ini.ReadNumber(HighScoreKey, QStringLiteral("pont1"), 0), 300);
    QCOMPARE(ini.ReadText(HighScoreKey, QStringLiteral("nev2"), QStringLiteral("-")), nev2);
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QString()), lastuser);

    // What Qt could not take in is in a copy of the file as it was, beside it, and the player is
    // told where, once.
    const QDir dir(m_dir->path());
    QStringList copies = dir.entryList(QDir::Files | QDir::Hidden);
    copies.removeOne(QStringLiteral("Pairlings.ini"));
    if (keepsCopy) {
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies.first().startsWith(QLatin1String("Pairlings-as-found-")),
                 qPrintable(copies.first()));
        // The copy has to match the file byte for byte as it was before the write, including the
        // parts that could not be read.
        QCOMPARE(fileContents(dir.filePath(copies.first())), file);
        QCOMPARE(notices.size(), 1);
        // The path is compared in the platform's own form, as the notice shows it to the player.
        QVERIFY2(notices.first().contains(QDir::toNativeSeparators(dir.filePath(copies.first()))),
                 qPrintable(notices.first()));
    } else {
        QCOMPARE(copies, QStringList());
        QCOMPARE(notices, QStringList());
    }

    // The file is whole now: the next write keeps no further copy.
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), true);
    // One more than the number of copies, for the settings file itself: two files where a copy was
    // kept, otherwise one. A lock file left behind would also upset this count.
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), copies.size() + 1);
    QCOMPARE(notices.size(), keepsCopy ? 1 : 0);
}

void TestRegIni::notAFile_data()
{
    // The kind is also used as the name of the node in the folder, so the listing at the end can
    // expect it.
    QTest::addColumn<QString>("kind");

    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a device") << "null";
    QTest::newRow("a link to an endless device") << "zero";
}

// Whatever stands in the file's place is refused at once: no read waits for a writer or reads
// without end, and no write puts a file in the place of a device.
void TestRegIni::notAFile()
{
    QFETCH(QString, kind);

    const QString node = m_dir->filePath(kind);
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(node).constData(), 0600), 0);
    } else {
        if (geteuid() != 0)
            QSKIP("Only root can make a device node (mknod); run the tests as root to cover it");
        // On Linux the memory devices have the major number 1, with 3 for null, which is empty at
        // once when read, and 5 for zero, which yields bytes without end.
        const dev_t device = makedev(1, kind == QLatin1String("null") ? 3 : 5);
        QCOMPARE(mknod(QFile::encodeName(node).constData(), S_IFCHR | 0666, device), 0);
    }
    const bool linked = kind == QLatin1String("zero");
    // The FIFO and the null device are handed to the store directly, the zero device through a
    // link under the usual file name. This covers a check that looks at the link and not at what
    // it leads to.
    const QString file = linked ? iniFile() : node;
    if (linked)
        QVERIFY(QFile::link(node, file));

    RegIni ini(file);
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Anonymous")),
             QStringLiteral("Anonymous"));
    QCOMPARE(errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); }),
             QStringLiteral("Failed to create key ") + SettingsKey);
    // lstat describes the node itself and does not open it, so the check cannot block on the FIFO.
    struct stat status {};
    QCOMPARE(lstat(QFile::encodeName(node).constData(), &status), 0);
    // A save that renamed a new file into place would have turned the node into a regular file.
    QVERIFY(linked || kind == QLatin1String("null") ? S_ISCHR(status.st_mode)
                                                    : S_ISFIFO(status.st_mode));
    const QStringList left =
        linked ? QStringList{QStringLiteral("Pairlings.ini"), kind} : QStringList{kind};
    // Without the System filter QDir leaves FIFOs and devices out of its listing.
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             left);
}

void TestRegIni::fileTooLarge()
{
    // Far larger than any file this game writes, so none of its own: it is not read, and the
    // first write keeps it as found beside the fresh file it starts.
    const QByteArray huge =
        Settings + "Lastuser=Zoe\nPadding=" + QByteArray(RegIni::MaxFileBytes, 'x') + '\n';
    writeFile(iniFile(), huge);
    RegIni ini(iniFile());
    QStringList notices;
    ini.setNoticeHandler([&](const QString &notice) { notices << notice; });
    // Lastuser is complete and near the start of the file, so the default shows that the store did
    // not read even the first part.
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Anonymous")),
             QStringLiteral("Anonymous"));

    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    // Nothing of the large file is carried over, not even the name that could have been read.
    QCOMPARE(fileContents(iniFile()), QByteArray("[Settings]\nSound=0\n"));
    QStringList copies = QDir(m_dir->path()).entryList(QDir::Files);
    copies.removeOne(QStringLiteral("Pairlings.ini"));
    QCOMPARE(copies.size(), 1);
    QVERIFY(fileContents(m_dir->filePath(copies.first())) == huge);
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices.first().contains(copies.first()), qPrintable(notices.first()));
}

void TestRegIni::fullRuntimeFolder()
{
    // Small containers and a full tmpfs leave no room in the runtime folder; the store needs
    // none outside the settings folder.
    const QString runtime = m_dir->filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    const SmallDisk disk(runtime, QStringLiteral("48k"));
    if (!disk.mounted())
        QSKIP("A small file system needs root (mount -t tmpfs); run the tests as root to cover "
              "a full runtime folder");
    QVERIFY(disk.fill());
    // Saved and put back by the guard on every way out, as the variable is shared by the whole
    // process.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", saved); });

    RegIni ini(iniFile());
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    // The points go down in steps of 40: 440 - 40 * 1 = 400 for rank 1 and 440 - 40 * 10 = 40 for
    // rank 10, the number read back at the end.
    QList<RegIni::NamedText> table;
    for (int rank = 1; rank <= 10; ++rank)
        table.append({QStringLiteral("pont%1").arg(rank), QString::number(440 - 40 * rank)});
    // The ten values go to the store in a single call, so this form of write is covered along with
    // the single flag.
    ini.WriteTexts(HighScoreKey, table);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
    QCOMPARE(ini.ReadNumber(HighScoreKey, QStringLiteral("pont10"), 0), 40);
}

void TestRegIni::lockedStore_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("held"); // whether the write must give up

    QTest::newRow("a folder in the lock's place") << "folder" << true;
    QTest::newRow("a live instance holding it") << "live" << true;
    QTest::newRow("left by a killed writer") << "dead" << false;
    QTest::newRow("another user's, left by a killed writer") << "dead, other user" << false;
    QTest::newRow("empty, from a writer killed as it took it") << "empty" << false;
}

void TestRegIni::lockedStore()
{
    QFETCH(QString, lock);
    QFETCH(bool, held);

    // Sound starts as 1 and the write asks for 0, so the bytes show whether the write took place.
    const QByteArray stored = Settings + "Sound=1\n";
    writeFile(iniFile(), stored);
    // The store's lock file carries the full name of the settings file with .lock added, and lies
    // beside it.
    const QString lockFile = iniFile() + QStringLiteral(".lock");
    QProcess holder;
    // Ends the helper process on every way out, including a skip or a failed check, so that no
    // process keeps a lock in a folder about to be deleted.
    const auto stopHolder = qScopeGuard([&] {
        holder.kill();
        holder.waitForFinished();
    });
    if (lock == QLatin1String("folder")) {
        // A folder cannot be opened or removed like a file, so the store can neither take this
        // lock nor clear it away as stale.
        QVERIFY(QDir().mkdir(lockFile));
    } else if (lock == QLatin1String("empty")) {
        writeFile(lockFile, "");
    } else {
        holder.start(QStringLiteral(STORE_WRITER), {QStringLiteral("--hold-lock"), iniFile()});
        // The writer's first output is taken as the sign that it holds the lock. Going on earlier
        // would race with its start.
        QVERIFY(holder.waitForReadyRead(10000));
        if (lock != QLatin1String("live")) {
            // A killed process cannot clean up, so its lock file stays; the check below confirms
            // that before the store is tried.
            holder.kill();
            QVERIFY(holder.waitForFinished());
            QVERIFY(QFile::exists(lockFile));
        }
        if (lock == QLatin1String("dead, other user")) {
            if (geteuid() != 0)
                QSKIP("Only root can give a lock file to another user");
            const passwd *nobody = getpwnam("nobody");
            QVERIFY(nobody);
            // The lock now belongs to neither root nor the dead writer, so the store has to judge
            // it by its contents and not by its owner.
            QCOMPARE(chown(QFile::encodeName(lockFile).constData(), nobody->pw_uid, nobody->pw_gid),
                     0);
            QVERIFY(QFile::setPermissions(lockFile, QFile::ReadOwner | QFile::WriteOwner));
        }
    }

    // A lock that cannot be taken is given up after a bounded wait (how long: bench/), with the
    // error the player sees and nothing changed; a lock left behind by a dead writer is not one.
    RegIni ini(iniFile());
    const QString error =
        errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); });
    if (!held) {
        // The lock of a dead writer is cleared away within the write itself, so the caller sees no
        // error at all.
        QCOMPARE(error, QString());
        QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
        return;
    }
    QCOMPARE(error, QStringLiteral("Failed to set data for 'Sound'"));
    QCOMPARE(fileContents(iniFile()), stored);

    // Once the lock is free, writes go through again.
    if (lock == QLatin1String("folder"))
        QVERIFY(QDir().rmdir(lockFile));
    // For the live lock this ends its holder, which leaves a stale lock that the next write has to
    // overcome. For the folder no process was started and the call does nothing.
    holder.kill();
    holder.waitForFinished();
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
}

void TestRegIni::linkedStore()
{
    // A dotfile manager keeps the real file elsewhere and links to it.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dotfiles")));
    // The target has another name than the link, so the two cannot be confused in the listings
    // below.
    const QString target = m_dir->filePath(QStringLiteral("dotfiles/pairlings.ini"));
    writeFile(target, Settings + "Sound=1\n");
    QVERIFY(QFile::link(target, iniFile()));

    RegIni ini(iniFile());
    ini.WriteText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Zoe"));
    // Putting a new file in place under the link's own name would have replaced the link and left
    // the real file out of date.
    QVERIFY(QFileInfo(iniFile()).isSymLink());
    QCOMPARE(fileContents(target), Settings + "Lastuser=Zoe\nSound=1\n");
    // QDir sorts without regard to case, so dotfiles comes before Pairlings.ini. No other entry
    // may remain in the folder of the link.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("dotfiles"), QStringLiteral("Pairlings.ini")}));
    // The same check for the folder of the real file, where a lock or temporary file could also
    // have been left.
    QCOMPARE(
        QDir(m_dir->filePath(QStringLiteral("dotfiles"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("pairlings.ini")});
}

void TestRegIni::plantedLink_data()
{
    // Either condition alone is enough for a refusal: the second row has the user's own link in an
    // open folder, and the third has a foreign link in a private one.
    QTest::addColumn<bool>("othersMayWrite"); // the folder the link stands in
    QTest::addColumn<bool>("linkedByOther");  // the link made by user 65534

    QTest::newRow("another user's link in a folder all may write") << true << true;
    QTest::newRow("the user's own link in a folder all may write") << true << false;
    QTest::newRow("another user's link in the user's private folder") << false << true;
}

// A link that another user could have put in the file's place is not followed: the game reads
// its defaults, the write fails, and the file it leads to, the link and the folder stay as they
// were.
void TestRegIni::plantedLink()
{
    QFETCH(bool, othersMayWrite);
    QFETCH(bool, linkedByOther);

    if (geteuid() != 0)
        QSKIP("Only root can act as a second user (setpriv); run the tests as root to cover it");
    const QString victim = m_dir->filePath(QStringLiteral("victim.txt"));
    const QByteArray precious = Settings + "Sound=1\nLastuser=Someone else\n";
    writeFile(victim, precious);
    // The file belongs to a third user, neither the one running the test nor the one who makes the
    // link.
    QCOMPARE(chown(QFile::encodeName(victim).constData(), 4242, 4242), 0);
    const QString folder = m_dir->filePath(QStringLiteral("Quillbrook"));
    QVERIFY(QDir().mkdir(folder));
    // The mode is set with chmod after the folder is made, because the umask would take bits away
    // from a mode given at creation.
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), othersMayWrite ? 0777 : 0700), 0);
    // QTemporaryDir keeps others out of its folder; without this the second user could not reach
    // the place where the link goes.
    QCOMPARE(chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
    const QString link = folder + QStringLiteral("/Pairlings.ini");
    if (linkedByOther) {
        // In a private folder the other user could not make the link, so it is opened for that one
        // command and closed again before the store looks at it.
        if (!othersMayWrite)
            QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0777), 0);
        QCOMPARE(
            QProcess::execute(QStringLiteral("setpriv"),
                              {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral("ln"),
                               QStringLiteral("-s"), victim, link}),
            0);
        if (!othersMayWrite)
            QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0700), 0);
    } else {
        QVERIFY(QFile::link(victim, link));
    }
    struct stat planted {};
    QCOMPARE(lstat(QFile::encodeName(link).constData(), &planted), 0);
    // Confirms the setup: without the right owner on the link the row would test another case than
    // its name says.
    QCOMPARE(planted.st_uid, linkedByOther ? uid_t(65534) : geteuid());

    RegIni ini(link);
    // The file behind the link holds another name, so that name appearing here would mean the link
    // had been followed.
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Anonymous")),
             QStringLiteral("Anonymous"));
    QCOMPARE(errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); }),
             QStringLiteral("Failed to create key ") + SettingsKey);
    QCOMPARE(fileContents(victim), precious);
    QVERIFY(QFileInfo(link).isSymLink());
    // The refused write must not leave a lock or a temporary file in the folder either.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Pairlings.ini")});
}

void TestRegIni::privateFiles_data()
{
    // The values are octal. The expected modes are the same in every row: a file made with plain
    // defaults would get 0666 & ~0022 = 0644 under the second umask, and the store has to give
    // 0600 instead.
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");

    QTest::newRow("umask 000") << 0000 << 0600 << 0700;
    QTest::newRow("umask 022") << 0022 << 0600 << 0700;
    QTest::newRow("umask 077") << 0077 << 0600 << 0700;
    QTest::newRow("umask 027, stricter for the group") << 0027 << 0600 << 0700;
}

// What the game makes is the player's alone, whatever the umask; a file the player gave a mode of
// their own keeps it, and so does its as-found copy.
void TestRegIni::privateFiles()
{
    QFETCH(int, umask);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);

    // The local variable umask hides the system function, hence the leading colons. The call
    // returns the old mask, which the guard puts back because it applies to the whole process.
    const mode_t saved = ::umask(mode_t(umask));
    const auto restore = qScopeGuard([&] { ::umask(saved); });
    const auto modeOf = [](const QString &path) {
        struct stat status {};
        // The mask drops the bits for the file type and keeps the permissions. A path that cannot
        // be examined gives -1, which equals no mode.
        return lstat(QFile::encodeName(path).constData(), &status) == 0
                   ? int(status.st_mode & 07777)
                   : -1;
    };
    const QString folder = m_dir->filePath(QStringLiteral("config/Quillbrook"));
    const QString file = folder + QStringLiteral("/Pairlings.ini");
    RegIni ini(file);
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(modeOf(file), fileMode);
    QCOMPARE(modeOf(folder), folderMode);
    // The store had to make two folders for this file, and the upper one must be as private as the
    // lower.
    QCOMPARE(modeOf(m_dir->filePath(QStringLiteral("config"))), folderMode);

    // A hand edit shared with the family: the rewrite and the copy keep its mode.
    writeFile(file, Settings + "; our scores\nSound=1\n");
    // Owner read and write plus group read make 0640, a mode that differs from the 0600 the store
    // gives its own files.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The comment line in the file makes this write keep a copy first, so one call covers the
    // modes of both files.
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(modeOf(file), 0640);
    const QStringList copies =
        QDir(folder).entryList({QStringLiteral("Pairlings-as-found-*")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(modeOf(folder + u'/' + copies.first()), 0640);
}

void TestRegIni::fullDisk_data()
{
    QTest::addColumn<bool>("linked");

    QTest::newRow("the file on a full disk") << false;
    QTest::newRow("a link to a file on a full disk") << true;
}

void TestRegIni::fullDisk()
{
    QFETCH(bool, linked);

    const QString mountPoint = m_dir->filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(mountPoint));
    const SmallDisk disk(mountPoint);
    if (!disk.mounted())
        QSKIP("A small file system needs root (mount -t tmpfs); run the tests as root to cover "
              "the full disk");
    // In the linked case the file on the small disk has a lower-case name, and the link in the
    // temporary folder has the usual one.
    const QString target =
        QDir(mountPoint)
            .filePath(linked ? QStringLiteral("pairlings.ini") : QStringLiteral("Pairlings.ini"));
    // With the link the path given to the store lies outside the small disk. Only the target's
    // disk is full, so room beside the link must not hide the failure.
    const QString file = linked ? iniFile() : target;
    if (linked)
        QVERIFY(QFile::link(target, file));
    const QByteArray stored = Settings + "Lastuser=" + QByteArray(300, 'a') + "\nSound=1\n";
    writeFile(target, stored);
    // The disk is filled after the settings file was written, as there would be no room for it
    // otherwise.
    QVERIFY(disk.fill());

    RegIni ini(file);
    QCOMPARE(errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); }),
             QStringLiteral("Failed to set data for 'Sound'"));
    // The old file must survive whole. Emptying it first to gain room would lose the settings when
    // the write then failed.
    QCOMPARE(fileContents(target), stored);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), false), true);
    // No partly written file may stay on the full disk. The listing ignores case when it sorts, so
    // the filler comes first with either spelling of the settings file.
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden),
             (QStringList{SmallDisk::Filler, QFileInfo(target).fileName()}));

    // The same store object has to recover once there is room, without being opened anew.
    disk.unfill();
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QString()), QString(300, u'a'));
}

// The closed form of what the writer saves: "Kid n" with n points for n = 401, 402, ..., each above
// all before it, over the table of a first run. A table that is not one of these is a mix of two.
QString notOneWholeTable(const RegIni &ini)
{
    // A missing table reads as the first-run name, so a file without one counts as zero saves.
    const QString top =
        ini.ReadText(HighScoreKey, QStringLiteral("nev1"), QStringLiteral("Quillbrook"));
    // The newest kid is on top and has 400 points plus the number of saves, so 403 points mean 3
    // saves. The whole table can be worked out from this one number.
    const int saved = top == QLatin1String("Quillbrook")
                          ? 0
                          : ini.ReadNumber(HighScoreKey, QStringLiteral("pont1"), 0) - 400;
    for (int rank = 1; rank <= 10; ++rank) {
        const bool kid = rank <= saved;
        // With 3 saves ranks 1 to 3 hold 403, 402 and 401. Rank 4 gives 400 - 40 * 0 = 400, the
        // old first place, rank 5 gives 360, and rank 10 gives 400 - 40 * 6 = 160.
        const int score = kid ? 400 + saved + 1 - rank : 400 - 40 * (rank - saved - 1);
        const QString name =
            kid ? QStringLiteral("Kid %1").arg(score) : QStringLiteral("Quillbrook");
        // An entry missing from the file reads as an empty name and, below, as -1 points. Neither
        // occurs in a good table, so a gap counts as a mismatch.
        const QString storedName =
            ini.ReadText(HighScoreKey, QStringLiteral("nev%1").arg(rank), QString());
        const int storedScore =
            ini.ReadNumber(HighScoreKey, QStringLiteral("pont%1").arg(rank), -1);
        // With no save so far the ranks are not compared, as the file may not hold a table yet.
        if (saved > 0 && (storedName != name || storedScore != score))
            return QStringLiteral("after %1 saves, rank %2 holds %3:%4, not %5:%6")
                .arg(saved)
                .arg(rank)
                .arg(storedName)
                .arg(storedScore)
                .arg(name)
                .arg(score);
    }
    // No text means that every rank fits the same number of saves.
    return {};
}

void TestRegIni::killedWriterLeavesOneWholeTable()
{
    // A writer killed between creating its lock file and filling it in leaves an empty one. It
    // must not hold up the next writer: Qt itself would wait 30 s for it to go stale.
    writeFile(iniFile() + QStringLiteral(".lock"), "");
    // The seed can be set from the environment, and the failure message prints it, so a failing
    // run can be repeated with the same pauses.
    const auto seed = quint32(testing::numberFromEnvironment("PAIRLINGS_REGINI_SEED", 20240611));
    QRandomGenerator pause(seed);
    const QDir dir(m_dir->path());

    // All rounds share one folder and one file, so each writer starts from what the killed one
    // before it and the check after it left.
    for (int round = 0; round < 120; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER), {iniFile()});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        // Waits until the writer has printed something, so that the pause is not spent on the
        // start of the process.
        QVERIFY2(writer.waitForReadyRead(10000), writer.readAllStandardError().constData());
        // The pause is in microseconds, from 0 to just under 15 ms, so that the kill falls at a
        // different point of the save each time.
        QThread::usleep(pause.bounded(15000));
        // On Unix this sends SIGKILL, which the writer cannot catch, so it gets no chance to
        // finish a save or to remove its lock.
        writer.kill();
        QVERIFY(writer.waitForFinished());
        // Still saving when it was killed, not stopped by an error of its own.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

        RegIni ini(iniFile());
        const QString problem = notOneWholeTable(ini);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("round %1 (pauses from seed %2): %3")
                                                   .arg(round)
                                                   .arg(seed)
                                                   .arg(problem)));
        // Neither damaged nor left locked: the next write goes through and clears what the
        // killed writer left behind.
        ini.WriteNumber(SettingsKey, QStringLiteral("Round"), round);
        // The default is -1, which no round has as its number, so a write that was lost cannot
        // pass.
        QCOMPARE(ini.ReadNumber(SettingsKey, QStringLiteral("Round"), -1), round);
        // The lock and any temporary file of the killed writer must be gone after one ordinary
        // write; otherwise such leftovers could pile up over the rounds.
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Pairlings.ini")});
    }
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestRegIni)
#include "tst_regini.moc"
