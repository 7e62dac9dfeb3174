// The settings store on a real INI file in a temporary folder.
#include "store/platformerror.h"
#include "store/regini.h"
#include "store/settings.h"

#include "tests/watchdog.h"

#include <QDir>
#include <QElapsedTimer>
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
#include <memory>

#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

using store::HighScoreKey;
using store::PlatformError;
using store::RegIni;
using store::SettingsKey;

namespace {

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
        operation();
    } catch (const PlatformError &error) {
        return error.message();
    }
    return {};
}

// The value a read gives, the read chosen by the type of the default.
QVariant readAs(const RegIni &ini, const QString &key, const QString &name,
                const QVariant &fallback)
{
    switch (fallback.metaType().id()) {
    case QMetaType::QString:
        return ini.ReadText(key, name, fallback.toString());
    case QMetaType::Int:
        return ini.ReadNumber(key, name, fallback.toInt());
    case QMetaType::Bool:
        return ini.ReadFlag(key, name, fallback.toBool());
    default:
        return {};
    }
}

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
        QFAIL("no write for this type");
    }
}

// A full disk that root cannot write past either: files may not grow beyond a few bytes while it
// lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// A file system of a few kilobytes in memory, as root can mount one, to fill up.
class SmallDisk {
public:
    static inline const QString Filler = QStringLiteral("filler");

    explicit SmallDisk(const QString &path) : m_path(path)
    {
        if (geteuid() == 0)
            m_mounted = QProcess::execute(QStringLiteral("mount"),
                                          {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                           QStringLiteral("-o"), QStringLiteral("size=16k"),
                                           QStringLiteral("tmpfs"), m_path}) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_path});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Takes every block that is left.
    bool fill() const
    {
        QFile filler(QDir(m_path).filePath(Filler));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        return true;
    }
    void unfill() const { QFile::remove(QDir(m_path).filePath(Filler)); }

private:
    QString m_path;
    bool m_mounted = false;
};

const QByteArray Scores = "[HighScores]\n";
const QByteArray Settings = "[Settings]\n";

} // namespace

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
    void firstWriteCreatesFileAndGroup();
    void readsCreateNothing();
    void seesChangesMadeBehindItsBack();
    void perUserFile();
    void unwritableLocation_data();
    void unwritableLocation();
    void fullDiskKeepsWhatIsStored();
    void damagedFile_data();
    void damagedFile();
    void lockedStore_data();
    void lockedStore();
    void linkedStore();
    void fullDisk_data();
    void fullDisk();
    void killedWriterLeavesOneWholeTable();

private:
    QString iniFile() const { return m_dir->filePath(QStringLiteral("Pairlings.ini")); }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                ? QStringLiteral("/dev/shm/tst_regini-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/tst_regini-XXXXXX")};
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegIni::initTestCase()
{
    // The per-user store must never be the real one, however the test is started.
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    // The store's private copies, and what killed writers leave of them, go where the test
    // removes them.
    QVERIFY(m_runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
}

void TestRegIni::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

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
    QTest::newRow("empty file") << QByteArray("") << SettingsKey << sound << QVariant(true)
                                << QVariant(true);
    QTest::newRow("value in the other key")
        << Scores + "Sound=0\n"
        << SettingsKey << sound << QVariant(true) << QVariant(true);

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

    const auto number = [&](const char *tag, const QByteArray &stored, int expected) {
        QTest::newRow(tag) << Scores + "pont4=" + stored + '\n'
                           << HighScoreKey << pont4 << QVariant(160) << QVariant(expected);
    };
    number("pont4 abc", "abc", 160);
    number("pont4 empty", "", 160);
    number("pont4 too large", "4294967296", 160);
    number("pont4 one past the largest", "2147483648", 160);
    number("pont4 one below the smallest", "-2147483649", 160);
    number("pont4 largest", "2147483647", 2147483647);
    number("pont4 smallest", "-2147483648", -2147483647 - 1);
    number("pont4 leading blank", "\" 75\"", 75);
    number("pont4 leading tab", "\"\\t75\"", 75);
    number("pont4 trailing blank", "\"75 \"", 160);
    number("pont4 plus sign", "+75", 75);
    number("pont4 minus sign", "-5", -5);
    number("pont4 leading zeros", "007", 7);
    number("pont4 blank after sign", "\"- 5\"", 160);
    number("pont4 sign alone", "-", 160);
    number("pont4 exponent", "1e3", 160);
    number("pont4 $1F", "$1F", 31);
    number("pont4 x1f", "x1f", 31);
    number("pont4 0x1F", "0x1F", 31);
    number("pont4 0X7fffffff", "0X7fffffff", 2147483647);
    number("pont4 -$10", "-$10", -16);
    number("pont4 $80000000", "$80000000", 160);
    number("pont4 $FFFFFFFF", "$FFFFFFFF", 160);
    number("pont4 $ alone", "$", 160);
    number("pont4 0x alone", "0x", 160);
    number("pont4 $1G", "$1G", 160);
    number("pont4 hex digits without prefix", "1F", 160);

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
    QTest::newRow("nev3 commas and blanks")
        << Scores + "nev3=  a ,b,, c  \n"
        << HighScoreKey << "nev3" << QVariant("Quillbrook") << QVariant("a ,b,, c");
    QTest::newRow("nev3 comma and a comment")
        << Scores + "nev3=Ann, Bob ; the twins\n"
        << HighScoreKey << "nev3" << QVariant("Quillbrook") << QVariant("Ann, Bob");
    QTest::newRow("nev3 comma alone")
        << Scores + "nev3=,\n"
        << HighScoreKey << "nev3" << QVariant("Quillbrook") << QVariant(",");
    number("pont4 with a comma", "1,5", 160);
    flag("Sound with a comma", "0,1", true, true);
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

    if (!file.isNull())
        writeFile(iniFile(), file);
    const RegIni ini(iniFile());
    QCOMPARE(readAs(ini, key, name, fallback), expected);
}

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
    QCOMPARE(errorOf([&] { readAs(ini, key, name, fallback); }),
             QStringLiteral("Invalid data type for '%1'").arg(name));
}

void TestRegIni::write_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("line"); // how it must stand in the file; empty: Qt's own escape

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
        QTest::newRow(tag) << SettingsKey << "Lastuser" << QVariant(name) << QByteArray();
    };
    text("comma", QStringLiteral("Ann, Bob"));
    text("equals and semicolon", QStringLiteral("a=b; c"));
    text("leading and trailing blanks", QStringLiteral("  Zoe "));
    text("at sign", QStringLiteral("@Point(1 2)"));
    text("quotes and backslash", QStringLiteral("say \"hi\" \\o/"));
    text("line break", QStringLiteral("two\nlines"));
    text("non-ASCII", QStringLiteral("Zo\u00eb \u00c5sa \u674e"));
}

void TestRegIni::write()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, line);

    RegIni ini(iniFile());
    writeAs(ini, key, name, value);
    if (!line.isEmpty())
        QVERIFY2(fileContents(iniFile()).split('\n').contains(line),
                 fileContents(iniFile()).constData());

    const QVariant other = value.metaType().id() == QMetaType::QString ? QVariant("absent")
                           : value.metaType().id() == QMetaType::Int   ? QVariant(12345)
                                                                       : QVariant(!value.toBool());
    QCOMPARE(readAs(ini, key, name, other), value);

    // The file Qt has just written must take a further write.
    ini.WriteText(SettingsKey, QStringLiteral("Other"), QStringLiteral("x"));
    QCOMPARE(readAs(ini, key, name, other), value);
}

void TestRegIni::firstWriteCreatesFileAndGroup()
{
    const QString file = m_dir->filePath(QStringLiteral("Quillbrook/Pairlings.ini"));
    RegIni ini(file);
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(fileContents(file), QByteArray("[Settings]\nSound=0\n"));

    ini.WriteNumber(HighScoreKey, QStringLiteral("pont1"), 400);
    const QByteArrayList lines = fileContents(file).split('\n');
    for (const char *line : {"[Settings]", "Sound=0", "[HighScores]", "pont1=400"})
        QVERIFY2(lines.contains(line), line);
}

void TestRegIni::readsCreateNothing()
{
    const RegIni nowhere(m_dir->filePath(QStringLiteral("Quillbrook/Pairlings.ini")));
    QCOMPARE(nowhere.ReadText(HighScoreKey, QStringLiteral("nev3"), QStringLiteral("Quillbrook")),
             QStringLiteral("Quillbrook"));
    QCOMPARE(nowhere.ReadNumber(HighScoreKey, QStringLiteral("pont3"), 120), 120);
    QCOMPARE(nowhere.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), true);
    const QDir dir(m_dir->path());
    QVERIFY(dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));

    const QByteArray stored = Scores + "pont1=400\n";
    writeFile(iniFile(), stored);
    const RegIni ini(iniFile());
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Anonymous")),
             QStringLiteral("Anonymous"));
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), true);
    QCOMPARE(fileContents(iniFile()), stored);
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Pairlings.ini")});
}

void TestRegIni::seesChangesMadeBehindItsBack()
{
    RegIni ini(iniFile());
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), true);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), false), true);

    writeFile(iniFile(), Settings + "Sound=0\nLastuser=Zoe\n");
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);

    // A write keeps what was changed outside.
    ini.WriteText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Ann"));
    const QByteArrayList lines = fileContents(iniFile()).split('\n');
    QVERIFY(lines.contains("Sound=0"));
    QVERIFY(lines.contains("Lastuser=Ann"));
}

void TestRegIni::perUserFile()
{
    const QString expected = m_home.filePath(QStringLiteral("config/Quillbrook/Pairlings.ini"));
    RegIni ini;
    QCOMPARE(ini.fileName(), expected);
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(fileContents(expected), QByteArray("[Settings]\nSound=0\n"));
}

void TestRegIni::unwritableLocation_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expected");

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
        writeFile(m_dir->filePath(QStringLiteral("Quillbrook")), "not a folder");
        file = m_dir->filePath(QStringLiteral("Quillbrook/Pairlings.ini"));
    } else if (setup == QLatin1String("file is a folder")) {
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Pairlings.ini")));
    } else {
        if (geteuid() == 0)
            QSKIP("Root writes into read-only files and folders; run the tests as an ordinary "
                  "user to cover this case (fullDiskKeepsWhatIsStored covers a failed write into "
                  "an existing key for root too)");
        // The folder stays writable, so Qt itself meets the refusal.
        writeFile(file, Settings + "Sound=1\n");
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    }

    RegIni ini(file);
    const QString error =
        errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); });
    // The game goes on with what the store holds, not with the change that failed.
    QCOMPARE(error, expected);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), true);
}

void TestRegIni::fullDiskKeepsWhatIsStored()
{
    const QByteArray stored = Settings + "Lastuser=" + QByteArray(400, 'a') + "\nSound=1\n";
    writeFile(iniFile(), stored);
    RegIni ini(iniFile());
    // Read first, as the game does, so that Qt holds the file in its cache.
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), false), true);

    QString changeError;
    QString newValueError;
    {
        const FileSizeLimit full(200);
        changeError = errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); });
        newValueError = errorOf(
            [&] { ini.WriteText(SettingsKey, QStringLiteral("Extra"), QStringLiteral("x")); });
    }
    QCOMPARE(changeError, QStringLiteral("Failed to set data for 'Sound'"));
    QCOMPARE(newValueError, QStringLiteral("Failed to set data for 'Extra'"));
    QCOMPARE(fileContents(iniFile()), stored);
    // What the store shows is what it holds, not the changes that failed.
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), false), true);
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Extra"), QStringLiteral("absent")),
             QStringLiteral("absent"));

    // Once there is room again, writes work.
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Extra"), QStringLiteral("absent")),
             QStringLiteral("absent"));
    QVERIFY(fileContents(iniFile()).contains("Lastuser=" + QByteArray(400, 'a') + '\n'));
}

void TestRegIni::damagedFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("keepsCopy");

    const QByteArray readable = Scores + "nev1=Ann\npont1=300\n";
    QByteArray junk(600, '\0');
    QRandomGenerator bytes(20240611);
    for (char &c : junk)
        c = static_cast<char>(bytes.bounded(256));

    QTest::newRow("open quote") << readable + "nev2=\"Bob\npont2=250\n[Settings]\nSound=1\n"
                                << true;
    QTest::newRow("open quote at the end") << readable + "nev2=\"Bob" << true;
    QTest::newRow("line without equals") << readable + "pont2 250\nnev2=Bob\n" << true;
    QTest::newRow("section without bracket") << readable + "[Settings\nSound=1\n" << true;
    QTest::newRow("binary junk") << readable + junk << true;
    QTest::newRow("hash comment") << "# our family's scores\n" + readable << true;
    QTest::newRow("semicolon comment") << "; the children's scores\n" + readable << true;
    QTest::newRow("comment after a value") << Scores + "nev1=Ann\npont1=300 ; the best\n" << true;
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
    ini.setNoticeHandler([&](const QString &notice) { notices << notice; });
    QCOMPARE(ini.ReadText(HighScoreKey, QStringLiteral("nev1"), QString()), QStringLiteral("Ann"));
    QCOMPARE(ini.ReadNumber(HighScoreKey, QStringLiteral("pont1"), 0), 300);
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
        QCOMPARE(fileContents(dir.filePath(copies.first())), file);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(QDir::toNativeSeparators(dir.filePath(copies.first()))),
                 qPrintable(notices.first()));
    } else {
        QCOMPARE(copies, QStringList());
        QCOMPARE(notices, QStringList());
    }

    // The file is whole now: the next write keeps no further copy.
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), true);
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), copies.size() + 1);
    QCOMPARE(notices.size(), keepsCopy ? 1 : 0);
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

    const testing::Watchdog hang(std::chrono::seconds(30), "lockedStore");
    const QByteArray stored = Settings + "Sound=1\n";
    writeFile(iniFile(), stored);
    const QString lockFile = iniFile() + QStringLiteral(".lock");
    QProcess holder;
    const auto stopHolder = qScopeGuard([&] {
        holder.kill();
        holder.waitForFinished();
    });
    if (lock == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(lockFile));
    } else if (lock == QLatin1String("empty")) {
        writeFile(lockFile, "");
    } else {
        holder.start(QStringLiteral(STORE_WRITER), {QStringLiteral("--hold-lock"), iniFile()});
        QVERIFY(holder.waitForReadyRead(10000));
        if (lock != QLatin1String("live")) {
            holder.kill();
            QVERIFY(holder.waitForFinished());
            QVERIFY(QFile::exists(lockFile));
        }
        if (lock == QLatin1String("dead, other user")) {
            if (geteuid() != 0)
                QSKIP("Only root can give a lock file to another user");
            const passwd *nobody = getpwnam("nobody");
            QVERIFY(nobody);
            QCOMPARE(chown(QFile::encodeName(lockFile).constData(), nobody->pw_uid, nobody->pw_gid),
                     0);
            QVERIFY(QFile::setPermissions(lockFile, QFile::ReadOwner | QFile::WriteOwner));
        }
    }

    RegIni ini(iniFile());
    QElapsedTimer clock;
    clock.start();
    const QString error =
        errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); });
    const qint64 took = clock.elapsed();
    if (!held) {
        QCOMPARE(error, QString());
        QVERIFY2(took < 1500, qPrintable(QString::number(took)));
        QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
        return;
    }
    // Given up after about two seconds, with the error the player sees, and nothing changed.
    QCOMPARE(error, QStringLiteral("Failed to set data for 'Sound'"));
    QVERIFY2(took >= 1500 && took < 6000, qPrintable(QString::number(took)));
    QCOMPARE(fileContents(iniFile()), stored);

    // Once the lock is free, writes go through again.
    if (lock == QLatin1String("folder"))
        QVERIFY(QDir().rmdir(lockFile));
    holder.kill();
    holder.waitForFinished();
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
}

void TestRegIni::linkedStore()
{
    // A dotfile manager keeps the real file elsewhere and links to it.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dotfiles")));
    const QString target = m_dir->filePath(QStringLiteral("dotfiles/pairlings.ini"));
    writeFile(target, Settings + "Sound=1\n");
    QVERIFY(QFile::link(target, iniFile()));

    RegIni ini(iniFile());
    ini.WriteText(SettingsKey, QStringLiteral("Lastuser"), QStringLiteral("Zoe"));
    QVERIFY(QFileInfo(iniFile()).isSymLink());
    QCOMPARE(fileContents(target), Settings + "Lastuser=Zoe\nSound=1\n");
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("dotfiles"), QStringLiteral("Pairlings.ini")}));
    QCOMPARE(
        QDir(m_dir->filePath(QStringLiteral("dotfiles"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("pairlings.ini")});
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
    const QString target =
        QDir(mountPoint)
            .filePath(linked ? QStringLiteral("pairlings.ini") : QStringLiteral("Pairlings.ini"));
    const QString file = linked ? iniFile() : target;
    if (linked)
        QVERIFY(QFile::link(target, file));
    const QByteArray stored = Settings + "Lastuser=" + QByteArray(300, 'a') + "\nSound=1\n";
    writeFile(target, stored);
    QVERIFY(disk.fill());

    RegIni ini(file);
    QCOMPARE(errorOf([&] { ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false); }),
             QStringLiteral("Failed to set data for 'Sound'"));
    QCOMPARE(fileContents(target), stored);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), false), true);
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden),
             (QStringList{SmallDisk::Filler, QFileInfo(target).fileName()}));

    disk.unfill();
    ini.WriteFlag(SettingsKey, QStringLiteral("Sound"), false);
    QCOMPARE(ini.ReadFlag(SettingsKey, QStringLiteral("Sound"), true), false);
    QCOMPARE(ini.ReadText(SettingsKey, QStringLiteral("Lastuser"), QString()), QString(300, u'a'));
}

// The closed form of what the writer saves: "Kid n" with n points for n = 401, 402, ..., each above
// all before it, over the table of a first run. A table that is not one of these is a mix of two.
QString notOneWholeTable(const RegIni &ini)
{
    const QString top =
        ini.ReadText(HighScoreKey, QStringLiteral("nev1"), QStringLiteral("Quillbrook"));
    const int saved = top == QLatin1String("Quillbrook")
                          ? 0
                          : ini.ReadNumber(HighScoreKey, QStringLiteral("pont1"), 0) - 400;
    for (int rank = 1; rank <= 10; ++rank) {
        const bool kid = rank <= saved;
        const int score = kid ? 400 + saved + 1 - rank : 400 - 40 * (rank - saved - 1);
        const QString name =
            kid ? QStringLiteral("Kid %1").arg(score) : QStringLiteral("Quillbrook");
        const QString storedName =
            ini.ReadText(HighScoreKey, QStringLiteral("nev%1").arg(rank), QString());
        const int storedScore =
            ini.ReadNumber(HighScoreKey, QStringLiteral("pont%1").arg(rank), -1);
        if (saved > 0 && (storedName != name || storedScore != score))
            return QStringLiteral("after %1 saves, rank %2 holds %3:%4, not %5:%6")
                .arg(saved)
                .arg(rank)
                .arg(storedName)
                .arg(storedScore)
                .arg(name)
                .arg(score);
    }
    return {};
}

void TestRegIni::killedWriterLeavesOneWholeTable()
{
    // A writer killed between creating its lock file and filling it in leaves an empty one. It
    // must not hold up the next writer: Qt itself would wait 30 s for it to go stale.
    writeFile(iniFile() + QStringLiteral(".lock"), "");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator pause(seed);
    const QDir dir(m_dir->path());

    for (int round = 0; round < 120; ++round) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER), {iniFile()});
        QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
        QVERIFY2(writer.waitForReadyRead(10000), writer.readAllStandardError().constData());
        QThread::usleep(pause.bounded(15000));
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
        QCOMPARE(ini.ReadNumber(SettingsKey, QStringLiteral("Round"), -1), round);
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Pairlings.ini")});
    }
}

QTEST_GUILESS_MAIN(TestRegIni)
#include "tst_regini.moc"
