// The smaller boards on the real program: each board's cards on the screen, where the window lays
// them out and at their size; a whole game on each small board played by clicks to its own table,
// in keys of its own, the 48-card table untouched; the board chosen in the game remembered over a
// restart, and a desktop shortcut's board not. Seen only through screenshots, the window list and
// the settings file; driven only through X input.
#include "tests/e2e/e2e.h"

#include "assets/catalogue.h"
#include "game/board.h"
#include "ui/windows/boardlayout.h"

#include <QApplication>
#include <QSettings>

namespace {

// The board chooser's buttons, smallest board first, and the exit disc, in the main window.
QPoint boardButton(int index)
{
    return QPoint(230 + 17 + 68 * index + 31, 192 + 100 + 12);
}
constexpr QPoint BoardDisc(655 + 10, 16 + 10);
constexpr QPoint ExitDisc(721 + 10, 16 + 10);
constexpr QPoint Form5Ok(230 + 114 + 37, 192 + 131 + 12);
constexpr QPoint Form4Ok(230 + 112 + 37, 192 + 138 + 12);
constexpr QPoint Form3Continue(230 + 102 + 50, 132 + 256 + 12);

QImage opaque(const QImage &picture)
{
    return picture.convertToFormat(QImage::Format_RGB32);
}

// One board as the test expects to see it: its grid on the window and its pictures.
struct Board {
    explicit Board(int pairs, const assets::Catalogue &catalogue)
        : size(*game::boardWithPairs(pairs)),
          grid(ui::boardlayout::gridFor(size, catalogue.kepek(pairs).at(0).size())),
          back(opaque(catalogue.hatlapok(pairs).at(2).pixmap(1).toImage())),
          unicorn(opaque(catalogue.kepek(pairs).at(0).pixmap(1).toImage()))
    {
    }
    QRect card(int index) const
    {
        return grid.cardRect((index - 1) / size.columns, (index - 1) % size.columns);
    }
    // The picture inside a card's frame, clear of its corners.
    QImage inside(const QImage &shot, QPoint origin, int index) const
    {
        const QRect r = card(index);
        return shot.copy(r.translated(origin).adjusted(10, 10, -10, -10));
    }
    QImage insidePicture(const QImage &picture) const
    {
        return picture.copy(picture.rect().adjusted(10, 10, -10, -10));
    }
    bool showsBack(const QImage &shot, QPoint origin, int index) const
    {
        return inside(shot, origin, index) == insidePicture(back);
    }
    bool dealt(const QImage &shot, QPoint origin) const
    {
        for (int i = 1; i <= size.cards(); ++i)
            if (!showsBack(shot, origin, i))
                return false;
        return true;
    }

    game::BoardSize size;
    ui::boardlayout::Grid grid;
    QImage back, unicorn;
};

QVariant stored(const e2e::Program &program, const QString &key)
{
    return QSettings(program.settingsFile(), QSettings::IniFormat).value(key);
}

} // namespace

class TestBoards : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void eachBoardOnTheScreen_data();
    void eachBoardOnTheScreen();
    void wholeGameOnASmallBoard_data();
    void wholeGameOnASmallBoard();
    void boardChosenIsRemembered();

private:
    std::unique_ptr<assets::Catalogue> m_catalogue;
};

void TestBoards::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (scripts/test starts one)");
    m_catalogue = std::make_unique<assets::Catalogue>();
}

void TestBoards::eachBoardOnTheScreen_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QSize>("card");
    QTest::newRow("3 pairs") << 3 << QSize(111, 129);
    QTest::newRow("6 pairs") << 6 << QSize(111, 129);
    QTest::newRow("10 pairs") << 10 << QSize(111, 129);
    QTest::newRow("24 pairs") << 24 << QSize(74, 86);
}

// Every card of the board shows its back at its place, inside the board's area; the wood shows
// where a larger board would have a card and this one has none.
void TestBoards::eachBoardOnTheScreen()
{
    QFETCH(int, pairs);
    QFETCH(QSize, card);
    const Board board(pairs, *m_catalogue);
    QCOMPARE(board.grid.card, card);
    QCOMPARE(board.back.size(), card);
    e2e::Program program;
    QVERIFY(program.startMapped({QStringLiteral("--pairs"), QString::number(pairs)}));
    const QPoint origin = e2e::origin();
    QImage shot;
    QVERIFY(e2e::waitForScreen(
        "the board's cards", [&](const QImage &s) { return board.dealt(s, origin); }, &shot));
    const QRect area(ui::boardlayout::GridLeft, ui::boardlayout::GridTop,
                     ui::boardlayout::AreaWidth, ui::boardlayout::AreaHeight);
    for (int i = 1; i <= board.size.cards(); ++i)
        QVERIFY(area.contains(board.card(i)));
    // The board is centred in the area.
    const QRect first = board.card(1), last = board.card(board.size.cards());
    QVERIFY(qAbs((first.left() - area.left()) - (area.right() - last.right())) <= 1);
    QVERIFY(qAbs((first.top() - area.top()) - (area.bottom() - last.bottom())) <= 1);
    if (pairs != 24) {
        // The top-left card of the board of 48 is not there: wood, not a card's back.
        QVERIFY(e2e::faceOf(shot, origin, 1) != e2e::cardBack());
    }
}

void TestBoards::wholeGameOnASmallBoard_data()
{
    QTest::addColumn<int>("pairs");
    QTest::newRow("3 pairs") << 3;
    QTest::newRow("6 pairs") << 6;
    QTest::newRow("10 pairs") << 10;
}

// Turns every card once, remembering faces, finds every pair, closes the unicorn's notice, enters
// a name: the board's own table has it, the 48-card table and the remembered board are as they
// were.
void TestBoards::wholeGameOnASmallBoard()
{
    QFETCH(int, pairs);
    const Board board(pairs, *m_catalogue);
    e2e::Program program;
    QVERIFY(program.startMapped({QStringLiteral("--pairs"), QString::number(pairs)}));
    const QPoint origin = e2e::origin();
    QVERIFY(e2e::waitForScreen("the board's cards",
                               [&](const QImage &s) { return board.dealt(s, origin); }));

    auto turn = [&](int index) {
        const QRect r = board.card(index).translated(origin);
        e2e::click(r.center());
        QImage face;
        e2e::waitForScreen("a card turned", [&](const QImage &s) {
            face = board.inside(s, origin, index);
            return !board.showsBack(s, origin, index);
        });
        return face;
    };
    // Faces by card: turn the cards two by two in order; a face met before makes a pair at once.
    QList<std::pair<QImage, int>> seen;
    QSet<int> taken;
    const QImage unicorn = board.insidePicture(board.unicorn);
    auto takePair = [&](int a, int b, const QImage &face) {
        taken << a << b;
        // Both cards leave: the wood shows where their faces were.
        QVERIFY(e2e::waitForScreen("a pair leaving", [&](const QImage &s) {
            return board.inside(s, origin, a) != face && board.inside(s, origin, b) != face;
        }));
        if (face == unicorn) {
            QVERIFY(program.waitForWindows({QStringLiteral("Form5"), QStringLiteral("Pairlings")}));
            e2e::click(origin + Form5Ok);
            // The name entry may follow at once: the unicorn was the last pair.
            QVERIFY(QTest::qWaitFor(
                [&] { return !program.windowNames().contains(QStringLiteral("Form5")); },
                e2e::Patience));
        }
    };
    auto partner = [&](const QImage &face, int except) {
        for (const auto &[f, i] : seen)
            if (i != except && !taken.contains(i) && f == face)
                return i;
        return 0;
    };
    for (int a = 1; a <= board.size.cards(); ++a) {
        if (taken.contains(a))
            continue;
        const QImage faceA = turn(a);
        if (const int known = partner(faceA, a)) {
            QCOMPARE(turn(known), faceA);
            takePair(a, known, faceA);
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        seen.append({faceA, a});
        int b = a + 1;
        while (taken.contains(b))
            ++b;
        const QImage faceB = turn(b);
        seen.append({faceB, b});
        if (faceA == faceB) {
            takePair(a, b, faceA);
        } else {
            QVERIFY(e2e::waitForScreen("a mismatch turned back", [&](const QImage &s) {
                return board.showsBack(s, origin, a) && board.showsBack(s, origin, b);
            }));
        }
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(taken.size(), board.size.cards());

    // Every good game on a small board reaches its table: the name entry, then the table.
    QVERIFY(program.waitForWindows({QStringLiteral("Pairlings"), QStringLiteral("Pairlings")}));
    e2e::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")});
    e2e::run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Kim")});
    e2e::click(origin + Form4Ok);
    QVERIFY(program.waitForWindows({QStringLiteral("High Scores"), QStringLiteral("Pairlings")}));
    e2e::click(origin + Form3Continue);
    QVERIFY(program.waitForWindows({QStringLiteral("Pairlings")}));

    const QString section = QStringLiteral("HighScores%1/").arg(pairs);
    QCOMPARE(stored(program, section + QStringLiteral("nev1")).toString(), QStringLiteral("Kim"));
    QVERIFY(stored(program, section + QStringLiteral("pont1")).toInt() > 0);
    QSettings file(program.settingsFile(), QSettings::IniFormat);
    QVERIFY2(!file.childGroups().contains(QStringLiteral("HighScores")),
             "the 48-card table was written");
    QVERIFY(!file.contains(QStringLiteral("Settings/Pairs")));
    // And a fresh deal of the same board follows.
    QVERIFY(e2e::waitForScreen("a fresh deal",
                               [&](const QImage &s) { return board.dealt(s, origin); }));
}

// The chooser on the rail, by clicks: the board of 12 cards comes at once and is remembered; the
// next start has it; a shortcut's --pairs 10 starts on 20 cards and leaves it remembered.
void TestBoards::boardChosenIsRemembered()
{
    const Board twelve(6, *m_catalogue), twenty(10, *m_catalogue);
    e2e::Program program;
    QVERIFY(program.start());
    const QPoint origin = e2e::origin();
    e2e::click(origin + BoardDisc);
    QVERIFY(program.waitForWindows({QStringLiteral("Form8"), QStringLiteral("Pairlings")}));
    QVERIFY(e2e::waitForScreen("the board chooser", [&](const QImage &s) {
        return e2e::skinShown(s, QStringLiteral("form9"), origin + QPoint(230, 192));
    }));
    e2e::click(origin + boardButton(1));
    QVERIFY(program.waitForWindows({QStringLiteral("Pairlings")}));
    QVERIFY(e2e::waitForScreen("the board of 12 cards",
                               [&](const QImage &s) { return twelve.dealt(s, origin); }));
    QCOMPARE(stored(program, QStringLiteral("Settings/Pairs")).toString(), QStringLiteral("6"));
    e2e::click(origin + ExitDisc);
    QVERIFY(program.process().waitForFinished(e2e::Patience));

    QVERIFY(program.startMapped());
    QVERIFY(e2e::waitForScreen("the board of 12 cards again",
                               [&](const QImage &s) { return twelve.dealt(s, origin); }));
    e2e::click(origin + ExitDisc);
    QVERIFY(program.process().waitForFinished(e2e::Patience));

    QVERIFY(program.startMapped({QStringLiteral("--pairs"), QStringLiteral("10")}));
    QVERIFY(e2e::waitForScreen("the shortcut's board of 20 cards",
                               [&](const QImage &s) { return twenty.dealt(s, origin); }));
    e2e::click(origin + ExitDisc);
    QVERIFY(program.process().waitForFinished(e2e::Patience));
    QCOMPARE(stored(program, QStringLiteral("Settings/Pairs")).toString(), QStringLiteral("6"));
}

QTEST_MAIN(TestBoards)
#include "tst_boards.moc"
