// The settings store over damaged and random files, as a hand edit, a tool or a bad disk leaves
// them: whatever the file holds, every value reads as a text, its default or the wrong-type error,
// the same for all three reads, and each form the game or Qt writes reads as it always has; a
// write either refuses or keeps every value it did not write, with a copy of the file as it was
// when the rewrite loses any of it; and a start-up over the file still deals a whole board with a
// whole table.
//
// The files come from a fixed seed, so a failure replays. PAIRLINGS_STOREFUZZ_SEED tries another
// seed and PAIRLINGS_STOREFUZZ_CASES sets how many files; a failing file is kept in the folder the
// test runs in (never the user's home) as storefuzz-failed.ini.
#include "game/platformerror.h"
#include "game/settings.h"
#include "store/regini.h"
#include "tests/support/helpers.h"
#include "tests/support/virtualworld.h"
#include "tests/support/watchdog.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

using game::PlatformError;
using store::RegIni;

namespace {

// A value the game keeps: its group in the INI file and its key path for RegIni.
struct Value {
    QString group;
    QString name;
    QString text;
    QString key() const { return group == u"Settings" ? game::SettingsKey : game::HighScoreKey; }
    QString path() const { return group + u'/' + name; }
};

// The values of a well-used store, with names of the kinds children and parents type.
QList<Value> gameValues()
{
    const QString names[] = {QStringLiteral("Ann"),      QStringLiteral("Bob, Jr."),
                             QStringLiteral("\"Kit\""),  QStringLiteral("x=y"),
                             QStringLiteral("Lou; top"), QString::fromUtf8("Zoë"),
                             QStringLiteral(" Sam "),    QString(),
                             QStringLiteral("Al\\Bo"),   QStringLiteral("two\nlines")};
    QList<Value> values;
    for (int rank = 1; rank <= 10; ++rank) {
        values.append(
            {QStringLiteral("HighScores"), QStringLiteral("nev%1").arg(rank), names[rank - 1]});
        values.append({QStringLiteral("HighScores"), QStringLiteral("pont%1").arg(rank),
                       QString::number(440 - 40 * rank)});
    }
    values.append({QStringLiteral("Settings"), QStringLiteral("Lastuser"), names[5]});
    values.append({QStringLiteral("Settings"), QStringLiteral("Sound"), QStringLiteral("0")});
    values.append({QStringLiteral("Settings"), QStringLiteral("Homepage"),
                   QStringLiteral("www.quillbrook.example/pairlings")});
    return values;
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contents) == contents.size();
}

// What one read gives: a value, or the message of the store's error.
struct Outcome {
    QVariant value;
    QString error;
    friend bool operator==(const Outcome &, const Outcome &) = default;
    QString toString() const
    {
        return error.isNull() ? QStringLiteral("'%1'").arg(value.toString())
                              : QStringLiteral("error \"%1\"").arg(error);
    }
};

template <typename Read> Outcome attempt(Read &&read)
{
    try {
        return {QVariant::fromValue(read()), QString()};
    } catch (const PlatformError &error) {
        return {QVariant(), error.message()};
    }
}

// A number as the store reads it: blanks first, a sign, then decimal digits or hexadecimal ones
// after "$", "x" or "0x", within 32 signed bits.
std::optional<qint32> numberIn(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^[ \\t]*([+-]?)(?:(\\$|0[xX]|[xX])([0-9A-Fa-f]+)|([0-9]+))\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hex = m.capturedLength(2) > 0;
    QString digits = hex ? m.captured(3) : m.captured(4);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.size() > 12)
        return std::nullopt;
    const qint64 magnitude = digits.toLongLong(nullptr, hex ? 16 : 10);
    const qint64 value = m.captured(1) == u"-" ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return qint32(value);
}

QString wrongType(const Value &v)
{
    return QStringLiteral("Invalid data type for '%1'").arg(v.name);
}

// Checks the three reads of one value against each other, and against what the value's form
// reads as when that is fixed (`expected`); a description of what is wrong, or an empty string.
QString checkReads(const QString &file, const Value &v, const std::optional<Outcome> &expected)
{
    const RegIni ini(file);
    const QString fallback = QStringLiteral("(default)");
    constexpr qint32 FallbackNumber = -77777;

    const Outcome text = attempt([&] { return ini.ReadText(v.key(), v.name, fallback); });
    const Outcome number = attempt([&] { return ini.ReadNumber(v.key(), v.name, FallbackNumber); });
    const Outcome flag = attempt([&] { return ini.ReadFlag(v.key(), v.name, true); });

    Outcome expectedNumber{QVariant(FallbackNumber), QString()};
    Outcome expectedFlag{QVariant(true), QString()};
    if (!text.error.isNull()) {
        expectedNumber = expectedFlag = {QVariant(), wrongType(v)};
    } else if (const std::optional<qint32> n = numberIn(text.value.toString())) {
        expectedNumber.value = *n;
        expectedFlag.value = *n != 0;
    }
    QString problem;
    if (expected && !(text == *expected))
        problem +=
            QStringLiteral(" ReadText gave %1, not %2.").arg(text.toString(), expected->toString());
    if (!text.error.isNull() && text.error != wrongType(v))
        problem += QStringLiteral(" ReadText gave %1.").arg(text.toString());
    if (!(number == expectedNumber))
        problem += QStringLiteral(" ReadNumber gave %1, not %2.")
                       .arg(number.toString(), expectedNumber.toString());
    if (!(flag == expectedFlag))
        problem += QStringLiteral(" ReadFlag gave %1, not %2.")
                       .arg(flag.toString(), expectedFlag.toString());
    return problem.isEmpty() ? problem : v.path() + u':' + problem;
}

Outcome readText(const QString &file, const Value &v)
{
    const RegIni ini(file);
    return attempt([&] { return ini.ReadText(v.key(), v.name, QStringLiteral("(default)")); });
}

// Damages the file a valid store left. Local damage changes one value's text in place and
// leaves every other line as it was; other damage may change what the rest of the file means.
class Damage {
public:
    explicit Damage(quint32 seed) : m_rng(seed) {}

    struct Case {
        QByteArray file;
        QString how;
        // The values whose lines were changed, with what each now reads as where the form fixes
        // it; meaningless when global.
        QMap<QString, std::optional<Outcome>> touched;
        bool global = false;
    };

    Case make(const QByteArray &valid, const QList<Value> &values)
    {
        Case c;
        const int kind = between(0, 99);
        if (kind < 8) {
            c.file = randomBytes(between(0, 2048));
            c.how = QStringLiteral("random bytes");
            c.global = true;
            return c;
        }
        if (kind < 20) {
            c.file = tokenSoup();
            c.how = QStringLiteral("token soup");
            c.global = true;
            return c;
        }
        c.file = valid;
        for (int n = between(1, 3); n > 0; --n) {
            if (chance(45)) {
                const Value &v = values.at(between(0, int(values.size()) - 1));
                const auto [text, reads] = valueForm(v);
                if (replaceValue(c.file, v.name, text)) {
                    c.touched.insert(v.name, reads);
                    c.how += QStringLiteral(" %1=%2;").arg(v.name, printable(text));
                }
            } else {
                c.how += u' ' + damageAnywhere(c.file) + u';';
                c.global = true;
            }
        }
        return c;
    }

private:
    bool chance(int percent) { return m_rng.bounded(100) < percent; }
    int between(int low, int high) { return m_rng.bounded(low, high + 1); }
    qsizetype at(const QByteArray &file)
    {
        return file.isEmpty() ? 0 : between(0, int(file.size()));
    }
    // Mostly where a line starts, so that what is inserted stays a line of its own.
    qsizetype lineStart(const QByteArray &file)
    {
        const qsizetype anywhere = at(file);
        if (chance(25))
            return anywhere;
        const qsizetype newline = file.indexOf('\n', anywhere);
        return newline < 0 ? file.size() : newline + 1;
    }

    QByteArray randomBytes(int n)
    {
        QByteArray bytes(n, '\0');
        for (char &b : bytes)
            b = char(m_rng.bounded(256));
        return bytes;
    }

    static QString printable(const QByteArray &bytes)
    {
        QString out;
        for (char c : bytes.left(40)) {
            if (c >= 32 && c < 127)
                out += QChar(c);
            else
                out += QStringLiteral("\\x%1").arg(uchar(c), 2, 16, QChar(u'0'));
        }
        return bytes.size() > 40 ? out + QStringLiteral("...(%1 bytes)").arg(bytes.size()) : out;
    }

    // What a person or a tool might put after the '=' of one line, and what it reads as where
    // the form fixes that: the forms the game and Qt write, and the plain texts a person types.
    std::pair<QByteArray, std::optional<Outcome>> valueForm(const Value &v)
    {
        const std::optional<Outcome> open;
        const Outcome otherKind{QVariant(), wrongType(v)};
        const auto text = [](const QString &t) { return Outcome{t, QString()}; };
        const std::pair<const char *, std::optional<Outcome>> forms[] = {
            {"@ByteArray(400)", otherKind},
            {"@ByteArray()", otherKind},
            {"@Point(1 2)", otherKind},
            {"@Rect(1 2 3 4)", otherKind},
            {"@Size(3 4)", otherKind},
            {"@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", otherKind},
            {"@Variant(junk)", otherKind},
            // Lists and strings that claim billions of items.
            {"@Variant(\\0\\0\\0\\v\\xff\\xff\\xff\\xff)", otherKind},
            {"@Variant(\\0\\0\\0\\n\\0\\xff\\xff\\xff\\xf0)", otherKind},
            {"@Variant(\\0\\0\\0\\b\\x7f\\xff\\xff\\xff)", otherKind},
            {"@Variant(\\0\\0\\0\\f\\xff\\xff\\xff\\xfe)", otherKind},
            {"@Variant()", otherKind},
            {"@Invalid()", otherKind},
            {"@String(Ann)", text("Ann")},
            {"@@Ann", text("@Ann")},
            {"@Foo(1)", text("@Foo(1)")},
            {"@", text("@")},
            {"@ByteArray(", text("@ByteArray(")},
            {"a,b", text("a,b")},
            {"a, b, c", text("a, b, c")},
            {",", text(",")},
            {"\"a,b\"", text("a,b")},
            {"\"\"", text("")},
            {"99999999999999999999", text("99999999999999999999")},
            {"2147483648", text("2147483648")},
            {"-2147483649", text("-2147483649")},
            {"2147483647", text("2147483647")},
            {"-2147483648", text("-2147483648")},
            {"$FFFFFFFF", text("$FFFFFFFF")},
            {"$7fffffff", text("$7fffffff")},
            {"-$80000000", text("-$80000000")},
            {"0x7FFFFFFF", text("0x7FFFFFFF")},
            {"x10", text("x10")},
            {"0x", text("0x")},
            {"$", text("$")},
            {"+5", text("+5")},
            {"-0", text("-0")},
            {"  12", text("12")},
            {"\t12", text("12")},
            {"12  ", text("12")},
            {"12abc", text("12abc")},
            {"1e3", text("1e3")},
            {"0000000000000000000001", text("0000000000000000000001")},
            {"", text("")},
            {" ", text("")},
            {"\\x41\\x263a", text(QStringLiteral("A\u263a"))},
            {"\\xzz", open},
            {"\\u00e9", open},
            {"\\0", text(QString(QChar(0)))},
            {"%U0041", text("%U0041")},
            {"%", text("%")},
            {"\"\\n\"", text("\n")},
            {"\xff\xfe\x80", open},
            {"\xc3", open},
            {"caf\xc3\xa9", text(QStringLiteral("caf\u00e9"))},
            {"tab\there", text("tab\there")},
            {"#hash", text("#hash")},
            {"a;comment", open}};
        const int pick = between(0, int(std::size(forms)));
        if (pick == int(std::size(forms))) {
            const QByteArray many(between(1000, 200000), 'A');
            return {many, text(QString::fromLatin1(many))};
        }
        return {QByteArray(forms[pick].first), forms[pick].second};
    }

    // Replaces the text after "name=" on the value's own line.
    static bool replaceValue(QByteArray &file, const QString &name, const QByteArray &text)
    {
        const QByteArray head = name.toLatin1() + '=';
        qsizetype line = file.startsWith(head) ? 0 : file.indexOf('\n' + head);
        if (line < 0)
            return false;
        if (file.at(line) == '\n')
            ++line;
        const qsizetype start = line + head.size();
        qsizetype end = file.indexOf('\n', start);
        if (end < 0)
            end = file.size();
        file.replace(start, end - start, text);
        return true;
    }

    QString damageAnywhere(QByteArray &file)
    {
        switch (between(0, 12)) {
        case 0: {
            const qsizetype cut = at(file);
            file.truncate(cut);
            return QStringLiteral("cut at %1").arg(cut);
        }
        case 1:
            file.insert(at(file), '"');
            return QStringLiteral("stray quote");
        case 2: {
            const qsizetype bracket = file.indexOf(']', at(file));
            if (bracket >= 0)
                file.remove(bracket, 1);
            return QStringLiteral("a ']' missing");
        }
        case 3: {
            static const char *const strays[] = {
                "=", "\n=\n", "\n=value\n", "\nnoequals\n", "\n[\n", "\n[]\n", "\n[HighScores\n"};
            file.insert(lineStart(file), strays[between(0, int(std::size(strays)) - 1)]);
            return QStringLiteral("stray '=' or '['");
        }
        case 4: {
            const char *const ends[] = {"\r\n", "\r", "\n\r", "\n\n"};
            const char *end = ends[between(0, 3)];
            QByteArray out;
            for (char c : file) {
                if (c == '\n')
                    out += chance(70) ? QByteArray(end) : QByteArray(1, '\n');
                else
                    out += c;
            }
            file = out;
            return QStringLiteral("line ends %1")
                .arg(QLatin1String(end == ends[0]   ? "CRLF"
                                   : end == ends[1] ? "CR"
                                   : end == ends[2] ? "LFCR"
                                                    : "LFLF"));
        }
        case 5: {
            const char *const boms[] = {"\xef\xbb\xbf", "\xff\xfe", "\xfe\xff", "\xef\xbb"};
            file.prepend(boms[between(0, 3)]);
            return QStringLiteral("byte-order mark");
        }
        case 6: {
            // A line again, later: a duplicated key or section.
            const qsizetype from = file.lastIndexOf('\n', at(file));
            const qsizetype to = file.indexOf('\n', from + 1);
            const QByteArray line = file.mid(from + 1, to < 0 ? -1 : to - from - 1);
            file.insert(lineStart(file),
                        '\n' + line + (chance(50) ? QByteArray("9") : QByteArray()) + '\n');
            return QStringLiteral("duplicated line");
        }
        case 7:
            for (int n = between(1, 5); n > 0 && !file.isEmpty(); --n)
                file[between(0, int(file.size()) - 1)] = char(m_rng.bounded(256));
            return QStringLiteral("bytes changed");
        case 8:
            file.insert(at(file), randomBytes(between(1, 64)));
            return QStringLiteral("bytes inserted");
        case 9:
            file.insert(lineStart(file), "\nnev3=" + QByteArray(between(1000, 300000), 'z') + '\n');
            return QStringLiteral("very long line");
        case 10: {
            QList<QByteArray> lines = file.split('\n');
            std::shuffle(lines.begin(), lines.end(), m_rng);
            file = lines.join('\n');
            return QStringLiteral("lines shuffled");
        }
        case 11: {
            static const char *const odd[] = {"\\", "\\\n", ";",   "#",    "\0",
                                              "%",  "%U00", "\\x", "\\u12"};
            const int pick = between(0, int(std::size(odd)) - 1);
            file.insert(at(file), pick == 4 ? QByteArray(1, '\0') : QByteArray(odd[pick]));
            return QStringLiteral("escape or comment");
        }
        default: {
            static const char *const groups[] = {"\n[General]\n",        "\n[%General]\n",
                                                 "\n[highscores]\n",     "\n[Settings]\n",
                                                 "\n[HighScores/Sub]\n", "\n[a/b\\c]\n"};
            file.insert(lineStart(file), groups[between(0, int(std::size(groups)) - 1)]);
            return QStringLiteral("section inserted");
        }
        }
    }

    // Pieces of INI syntax in random order: what random bytes rarely hit.
    QByteArray tokenSoup()
    {
        static const char *const tokens[] = {"[",           "]",
                                             "HighScores",  "Settings",
                                             "nev1",        "pont3",
                                             "Sound",       "Lastuser",
                                             "=",           "\"",
                                             "\\",          ",",
                                             "@ByteArray(", "@Point(",
                                             "@Variant(",   ")",
                                             " ",           "\t",
                                             "\r",          "\n",
                                             "\r\n",        ";",
                                             "#",           "%",
                                             "0",           "9",
                                             "$",           "x",
                                             "-",           "@",
                                             "/",           "\xff",
                                             "\xc3",        "\xef\xbb\xbf",
                                             "General"};
        QByteArray soup;
        for (int n = between(0, 200); n > 0; --n)
            soup += tokens[between(0, int(std::size(tokens)) - 1)];
        return soup;
    }

    QRandomGenerator m_rng;
};

// A start-up over the file: the board, the table and the one note about unreadable values.
QString checkStartUp(const QByteArray &contents, const QList<Value> &values)
{
    testing::VirtualWorld world;
    const QTemporaryDir dir;
    const QString iniFile = dir.filePath(QStringLiteral("Pairlings.ini"));
    world.openStore = [&] { return std::make_unique<RegIni>(iniFile); };
    if (!writeFile(iniFile, contents))
        return QStringLiteral("cannot write the start-up's file");
    world.game.InitGame();
    const game::Board &board = world.game.board();
    if (!board.isCreated() || board.CardsLeft != 48)
        return QStringLiteral("start-up dealt no board");
    QMap<qint32, int> pairs;
    for (int i = 1; i <= game::Board::CardCount; ++i) {
        const game::TKartya &card = board.card(i);
        if (!card.hasParent() || !card.Visible() || card.FaceUp)
            return QStringLiteral("card %1 is not placed face down").arg(i);
        ++pairs[card.Tag()];
    }
    if (pairs.size() != 24 || std::any_of(pairs.begin(), pairs.end(), [](int n) { return n != 2; }))
        return QStringLiteral("the deal is not 24 pairs");

    // The table holds what the reads give, a default in the place of each unreadable value.
    const RegIni ini(iniFile);
    QList<game::TRekord> expected;
    QStringList unreadable;
    for (int rank = 1; rank <= 10; ++rank) {
        game::TRekord record{QStringLiteral("Quillbrook"), 40 * rank};
        const Value name = values.at(2 * (rank - 1));
        const Value score = values.at(2 * (rank - 1) + 1);
        try {
            record.Score = ini.ReadNumber(score.key(), score.name, record.Score);
        } catch (const PlatformError &error) {
            unreadable << error.message();
        }
        try {
            record.Name = ini.ReadText(name.key(), name.name, record.Name);
        } catch (const PlatformError &error) {
            unreadable << error.message();
        }
        expected << record;
    }
    bool soundOn = true;
    try {
        soundOn = ini.ReadFlag(game::SettingsKey, QStringLiteral("Sound"), true);
    } catch (const PlatformError &error) {
        unreadable << error.message();
    }
    const QList<game::TRekord> &table = world.game.HighScoreList().records();
    if (table.size() != 10)
        return QStringLiteral("the table has %1 records").arg(table.size());
    for (qsizetype i = 1; i < table.size(); ++i) {
        if (table.at(i - 1).Score < table.at(i).Score)
            return QStringLiteral("the table is not sorted");
    }
    if (testing::asSet(table) != testing::asSet(expected))
        return QStringLiteral("the table is not what the store holds");
    if (world.game.SoundOn() != soundOn)
        return QStringLiteral("the sound switch is not what the store holds");
    const QString note = unreadable.isEmpty() ? QString() : unreadable.join(u'\n');
    const QStringList reported = world.errors.messages;
    if (reported.size() > 1 || reported.value(0) != (note.isEmpty() ? QString() : note)) {
        return QStringLiteral("start-up reported [%1], not [%2]").arg(reported.join(u'|'), note);
    }
    if (!world.timer.isOn())
        return QStringLiteral("the countdown does not run");
    return {};
}

} // namespace

class TestStoreFuzz : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void damagedFiles();

private:
    QTemporaryDir m_dir;
    QByteArray m_valid;
    QList<Value> m_values;
};

void TestStoreFuzz::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_values = gameValues();
    // The file a store in good health holds, as the game itself writes it.
    const QString file = m_dir.filePath(QStringLiteral("valid.ini"));
    RegIni ini(file);
    for (const Value &v : m_values)
        ini.WriteText(v.key(), v.name, v.text);
    m_valid = fileContents(file);
    for (const Value &v : m_values)
        QCOMPARE(readText(file, v), (Outcome{v.text, QString()}));
    // Byte for byte the file that earlier versions of the game wrote through QSettings.
    const QString theirs = m_dir.filePath(QStringLiteral("qsettings.ini"));
    {
        QSettings settings(theirs, QSettings::IniFormat);
        for (const Value &v : m_values)
            settings.setValue(v.path(), v.text);
    }
    QCOMPARE(fileContents(theirs), m_valid);
    QFile::remove(theirs);
}

void TestStoreFuzz::damagedFiles()
{
    const auto seed = quint32(testing::numberFromEnvironment("PAIRLINGS_STOREFUZZ_SEED", 20240611));
    const qint64 cases = testing::numberFromEnvironment("PAIRLINGS_STOREFUZZ_CASES", 500);
    qInfo("seed %u, %lld files (PAIRLINGS_STOREFUZZ_SEED, PAIRLINGS_STOREFUZZ_CASES)", seed, cases);
    testing::Watchdog hang(std::chrono::seconds(20),
                           "seed " + std::to_string(seed) + " (PAIRLINGS_STOREFUZZ_SEED)");
    Damage damage(seed);
    QRandomGenerator pick(seed ^ 0x5eedu);
    int refused = 0;
    int copied = 0;

    for (qint64 n = 1; n <= cases; ++n) {
        const Damage::Case c = damage.make(m_valid, m_values);
        // A file of its own per case: Qt's cache of parsed files goes by name, size and time.
        const QString file = m_dir.filePath(QStringLiteral("case%1.ini").arg(n));
        QVERIFY(writeFile(file, c.file));
        const QString where = QStringLiteral("PAIRLINGS_STOREFUZZ_SEED=%1, file %2 (%3):")
                                  .arg(seed)
                                  .arg(n)
                                  .arg(c.how);
        hang.pet(n);
        auto tidy = qScopeGuard([&] {
            if (QTest::currentTestFailed())
                writeFile(QDir::current().filePath(QStringLiteral("storefuzz-failed.ini")), c.file);
            QFile::remove(file);
        });

        QList<Outcome> before;
        for (const Value &v : m_values) {
            const QString problem =
                checkReads(file, v, c.global ? std::nullopt : c.touched.value(v.name));
            QVERIFY2(problem.isEmpty(), qPrintable(where + u' ' + problem));
            before << readText(file, v);
            // Damage to other lines leaves a value alone.
            if (!c.global && !c.touched.contains(v.name))
                QVERIFY2(before.last() == (Outcome{v.text, QString()}),
                         qPrintable(
                             where +
                             QStringLiteral(" %1 reads %2").arg(v.name, before.last().toString())));
        }

        const QString startUp = checkStartUp(c.file, m_values);
        QVERIFY2(startUp.isEmpty(), qPrintable(where + u' ' + startUp));

        // A write refuses, leaving the file as it was, or keeps every value it did not write.
        // Where Qt's rewrite would lose part of the file, the file as it was is kept in a copy
        // beside it first, and the player is told once where it is.
        const qsizetype target = pick.bounded(int(m_values.size()));
        const Value &written = m_values.at(target);
        const QString text = QStringLiteral("Fuzz %1").arg(n);
        const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files);
        RegIni ini(file);
        QStringList notices;
        ini.setNoticeHandler([&](const QString &notice) { notices << notice; });
        const Outcome write = attempt([&] {
            ini.WriteText(written.key(), written.name, text);
            return true;
        });
        QStringList copies = QDir(m_dir.path()).entryList(QDir::Files);
        for (const QString &name : filesBefore)
            copies.removeOne(name);
        auto removeCopies = qScopeGuard([&] {
            for (const QString &copy : copies)
                QFile::remove(m_dir.filePath(copy));
        });
        // Only damage that Qt would not read back whole stops a write.
        QVERIFY2(c.global || write.error.isNull(),
                 qPrintable(where +
                            QStringLiteral(" a whole file refused a write: %1").arg(write.error)));
        if (!write.error.isNull()) {
            ++refused;
            QVERIFY2(
                write.error == QStringLiteral("Failed to set data for '%1'").arg(written.name) ||
                    write.error == QStringLiteral("Failed to create key %1").arg(written.key()),
                qPrintable(where +
                           QStringLiteral(" the write failed with \"%1\"").arg(write.error)));
            QVERIFY2(fileContents(file) == c.file,
                     qPrintable(where + " a refused write changed the file"));
            QVERIFY2(copies.isEmpty() && notices.isEmpty(),
                     qPrintable(where + " a refused write left a copy"));
            continue;
        }
        QVERIFY2(
            copies.size() == notices.size() && copies.size() <= 1,
            qPrintable(
                where +
                QStringLiteral(" %1 copies, %2 notices").arg(copies.size()).arg(notices.size())));
        const bool kept = !copies.isEmpty();
        if (kept) {
            ++copied;
            const QString copy = m_dir.filePath(copies.first());
            QVERIFY2(fileContents(copy) == c.file,
                     qPrintable(where + " the copy is not the file as it was"));
            QVERIFY2(notices.first().contains(QDir::toNativeSeparators(copy)),
                     qPrintable(where + u' ' + notices.first()));
        }
        for (qsizetype i = 0; i < m_values.size(); ++i) {
            const Outcome after = readText(file, m_values.at(i));
            const Outcome expected = i == target ? Outcome{text, QString()} : before.at(i);
            // A value that was not text may read otherwise after Qt's rewrite; the copy has it.
            if (kept && !before.at(i).error.isNull() && i != target)
                continue;
            QVERIFY2(after == expected,
                     qPrintable(where + QStringLiteral(" after writing %1, %2 reads %3, not %4")
                                            .arg(written.name, m_values.at(i).name,
                                                 after.toString(), expected.toString())));
        }
    }
    qInfo("%d of %lld writes refused on a damaged file, %d kept a copy first", refused, cases,
          copied);
}

QTEST_GUILESS_MAIN(TestStoreFuzz)
#include "tst_storefuzz.moc"
