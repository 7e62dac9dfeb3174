// A whole game on the real program, played as a child plays: turn cards, remember the faces
// seen on the screen, find the pairs, enter a name for the high score. The test sees only
// screenshots and the desktop's window list and speaks only X input; it never looks into the
// game. Every move waits until the screen shows its outcome, however long a busy machine takes.
// (The game that ends in the game-won notice is played in virtual time, tests/game.)
#include "tests/e2e/e2e.h"

#include "assets/catalogue.h"
#include "game/board.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>

namespace {

constexpr QPoint Form5Ok(230 + 114 + 37, 192 + 131 + 12);
constexpr QPoint Form4Edit(230 + 57 + 90, 192 + 103 + 12);
constexpr QPoint Form4Ok(230 + 112 + 37, 192 + 138 + 12);
constexpr QPoint Form3Continue(230 + 102 + 50, 132 + 256 + 12);

// The digit shown at one of the counter places, read by comparing with the digit glyphs pixel by
// pixel (a screenshot carries a colour space that a plain comparison of images would count).
int digitAt(const QImage &shot, QPoint at)
{
    for (int d = 0; d <= 9; ++d) {
        const QImage glyph = assets::Catalogue::image(QStringLiteral("szamjegyek"), d);
        bool same = true;
        for (int y = 0; y < glyph.height() && same; ++y)
            for (int x = 0; x < glyph.width() && same; ++x)
                same = (glyph.pixel(x, y) & 0xffffff) == (shot.pixel(at + QPoint(x, y)) & 0xffffff);
        if (same)
            return d;
    }
    return -1;
}

// Plays at the real program: clicks cards and waits, after each move, until the screen shows
// what the move did.
class Player {
public:
    explicit Player(e2e::Program &program)
        : m_program(program), m_origin(e2e::origin()), m_back(e2e::cardBack()),
          m_unicorn(e2e::faceOfPicture(assets::Catalogue::image(QStringLiteral("kepek"), 0)))
    {
    }
    QPoint origin() const { return m_origin; }

    // Clicks a card lying face down; the face it shows once turned, or empty if it did not turn.
    QByteArray turn(int index)
    {
        e2e::click(m_origin + e2e::cardTopLeft(index) + QPoint(37, 43));
        QByteArray face;
        const bool turned = e2e::waitForScreen("a card turned", [&](const QImage &shot) {
            face = e2e::faceOf(shot, m_origin, index);
            return face != m_back;
        });
        return turned ? face : QByteArray();
    }
    // Two equal faces: both cards leave the board; the unicorn's notice comes then, and is
    // closed with its button.
    bool pairTaken(int a, int b, const QByteArray &face)
    {
        if (!e2e::waitForScreen("a pair leaving the board", [&](const QImage &shot) {
                return e2e::faceOf(shot, m_origin, a) != face &&
                       e2e::faceOf(shot, m_origin, b) != face;
            }))
            return false;
        if (face != m_unicorn)
            return true;
        if (!dialogShown(QStringLiteral("form5"), QStringLiteral("Form5"), {230, 192}))
            return false;
        e2e::click(m_origin + Form5Ok);
        return QTest::qWaitFor(
            [&] { return !m_program.windowNames().contains(QStringLiteral("Form5")); },
            e2e::Patience);
    }
    // Two different faces: both cards turn back.
    bool turnedBack(int a, int b)
    {
        return e2e::waitForScreen("a mismatch turned back", [&](const QImage &shot) {
            return e2e::faceOf(shot, m_origin, a) == m_back &&
                   e2e::faceOf(shot, m_origin, b) == m_back;
        });
    }
    // A dialog of this title is among the program's windows, and its skin is drawn at `at` in
    // the main window.
    bool dialogShown(const QString &form, const QString &title, QPoint at)
    {
        return QTest::qWaitFor(
                   [&] { return m_program.windowNames().contains(title); }, e2e::Patience) &&
               e2e::waitForScreen(qPrintable(form), [&](const QImage &shot) {
                   return e2e::skinShown(shot, form, m_origin + at);
               });
    }

private:
    e2e::Program &m_program;
    QPoint m_origin;
    QByteArray m_back, m_unicorn;
};

} // namespace

class TestFullGame : public QObject {
    Q_OBJECT
private slots:
    void playAWholeGameToAHighScore();

private:
    // Finds all 24 pairs, remembering every face seen; returns the mismatches made, or -1.
    int findAllPairs(Player &player);
};

int TestFullGame::findAllPairs(Player &player)
{
    QMap<QByteArray, int> seenOnce; // a face seen on one card whose pair is still unknown
    QSet<int> gone;
    int mismatches = 0;
    auto unseen = [&](int from) {
        for (int i = from; i <= 48; ++i)
            if (!gone.contains(i) && !seenOnce.values().contains(i))
                return i;
        return 0;
    };
    auto take = [&](int a, int b, const QByteArray &face) {
        gone.insert(a);
        gone.insert(b);
        seenOnce.remove(face);
        return player.pairTaken(a, b, face);
    };
    while (gone.size() < 48) {
        // Turn a card not seen yet; if its face was seen before, its partner makes the pair.
        const int a = unseen(1);
        const QByteArray faceA = a ? player.turn(a) : QByteArray();
        if (faceA.isEmpty())
            return -1;
        if (seenOnce.contains(faceA)) {
            const int b = seenOnce.value(faceA);
            if (player.turn(b) != faceA || !take(a, b, faceA))
                return -1;
            continue;
        }
        const int b = unseen(a + 1);
        const QByteArray faceB = b ? player.turn(b) : QByteArray();
        if (faceB.isEmpty())
            return -1;
        if (faceA == faceB) {
            if (!take(a, b, faceA))
                return -1;
            continue;
        }
        ++mismatches;
        if (!player.turnedBack(a, b))
            return -1;
        const int c = seenOnce.value(faceB); // 0: the second face is new too
        seenOnce.insert(faceA, a);
        if (!c) {
            seenOnce.insert(faceB, b);
            continue;
        }
        // The second card matched one seen before: turn that pair now.
        if (player.turn(c) != faceB || player.turn(b) != faceB || !take(c, b, faceB))
            return -1;
    }
    return mismatches;
}

void TestFullGame::playAWholeGameToAHighScore()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (scripts/test starts one)");
    auto backdrop = e2e::backdrop(QColor(40, 40, 60));
    e2e::Program program;
    QVERIFY(program.start());
    Player player(program);
    const QPoint origin = player.origin();
    const int mismatches = findAllPairs(player);
    QVERIFY2(mismatches >= 0, "a move did not show on the screen (see the warning above)");

    // Every default score reaches the table: the name entry comes, a second window beside the
    // main one (both carry the program's name).
    QVERIFY(QTest::qWaitFor([&] { return program.windows().size() == 2; }, e2e::Patience));
    QVERIFY(player.dialogShown(QStringLiteral("form4"), QStringLiteral("Pairlings"), {230, 192}));
    const QImage atEnd = e2e::screenshot();
    int score = 0;
    for (int x : {668, 693, 718}) {
        const int d = digitAt(atEnd, origin + QPoint(x, 229));
        if (d < 0)
            atEnd.save(QDir::temp().filePath(QStringLiteral("pairlings-fullgame-end.png")));
        QVERIFY2(d >= 0, "score digit not readable (screenshot in the temporary folder)");
        score = score * 10 + d;
    }
    QVERIFY(score >= 230 - mismatches);
    e2e::click(origin + Form4Edit);
    e2e::run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+a")});
    e2e::run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("Ada Lin")});
    e2e::click(origin + Form4Ok);
    QVERIFY(player.dialogShown(QStringLiteral("form3"), QStringLiteral("High Scores"), {230, 132}));
    e2e::click(origin + Form3Continue);
    // A fresh deal: the table is gone and every card shows its back again.
    QVERIFY(program.waitForWindows({QStringLiteral("Pairlings")}));
    QVERIFY(e2e::waitForScreen("a fresh deal",
                               [&](const QImage &shot) { return e2e::boardDealt(shot, origin); }));

    QSettings stored(program.settingsFile(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("Settings/Lastuser")).toString(),
             QStringLiteral("Ada Lin"));
    bool inTable = false;
    for (int n = 1; n <= 10; ++n)
        if (stored.value(QStringLiteral("HighScores/nev%1").arg(n)).toString() ==
            QStringLiteral("Ada Lin"))
            inTable = stored.value(QStringLiteral("HighScores/pont%1").arg(n)).toString() ==
                      QString::number(score);
    QVERIFY(inTable);
    QCOMPARE(program.process().state(), QProcess::Running);
}

QTEST_MAIN(TestFullGame)
#include "tst_fullgame.moc"
