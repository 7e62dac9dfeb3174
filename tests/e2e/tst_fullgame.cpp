// Whole games on the real program, played as a child plays: turn cards, remember the faces
// seen on the screen, find the pairs, enter a name for the high score. The test sees only
// screenshots and speaks only X input; it never looks into the game.
#include "tests/e2e/e2e.h"

#include "assets/catalogue.h"
#include "game/board.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QScreen>
#include <QSettings>

namespace {

constexpr QPoint Form5Ok(230 + 114 + 37, 192 + 131 + 12);
constexpr QPoint Form4Edit(230 + 57 + 90, 192 + 103 + 12);
constexpr QPoint Form4Ok(230 + 112 + 37, 192 + 138 + 12);
constexpr QPoint Form3Continue(230 + 102 + 50, 132 + 256 + 12);
constexpr QPoint Form6PlayAgain(230 + 178 + 37, 192 + 129 + 12);

QPoint cardTopLeft(int index)
{
    using game::Board;
    const int r = (index - 1) / Board::Columns, c = (index - 1) % Board::Columns;
    return {Board::cardLeft(c), Board::cardTop(r)};
}

// The picture inside a card's frame, as one value: two equal faces give equal values.
QByteArray faceOf(const QImage &shot, QPoint origin, int index)
{
    const QImage face = shot.copy(QRect(origin + cardTopLeft(index) + QPoint(8, 8), QSize(58, 70)));
    return QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char *>(face.constBits()), face.sizeInBytes()),
        QCryptographicHash::Md5);
}

QByteArray faceOfPicture(const QImage &picture)
{
    const QImage face = picture.convertToFormat(QImage::Format_RGB32).copy(QRect(8, 8, 58, 70));
    // Hashing raw bits: both sides are plain 32-bit RGB with the alpha byte set.
    return QCryptographicHash::hash(
        QByteArray(reinterpret_cast<const char *>(face.constBits()), face.sizeInBytes()),
        QCryptographicHash::Md5);
}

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

} // namespace

class TestFullGame : public QObject {
    Q_OBJECT
private slots:
    void playAWholeGame_data();
    void playAWholeGame();
};

void TestFullGame::playAWholeGame_data()
{
    QTest::addColumn<bool>("tableOutOfReach");
    QTest::newRow("to a high score") << false;
    QTest::newRow("to the game-won notice") << true;
}

void TestFullGame::playAWholeGame()
{
    QFETCH(bool, tableOutOfReach);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (scripts/test starts one)");
    auto backdrop = e2e::backdrop(QColor(40, 40, 60));
    e2e::Program program;
    if (tableOutOfReach) {
        // A table no game can reach: the end is the game-won notice.
        QSettings table(program.settingsFile(), QSettings::IniFormat);
        for (int n = 1; n <= 10; ++n) {
            table.setValue(QStringLiteral("HighScores/nev%1").arg(n), QStringLiteral("Champion"));
            table.setValue(QStringLiteral("HighScores/pont%1").arg(n), QStringLiteral("999"));
        }
    }
    QVERIFY(program.start());
    const QRect screen = QApplication::primaryScreen()->geometry();
    const QPoint origin((screen.width() - 760) / 2, (screen.height() - 564) / 2);
    const QByteArray back = faceOfPicture(assets::Catalogue::image(QStringLiteral("hatlapok"), 2));
    const QByteArray unicorn = faceOfPicture(assets::Catalogue::image(QStringLiteral("kepek"), 0));

    auto turn = [&](int index) {
        e2e::click(origin + cardTopLeft(index) + QPoint(37, 43));
        QTest::qWait(120);
        const QByteArray face = faceOf(e2e::screenshot(), origin, index);
        if (face == back)
            qWarning("card %d did not turn", index);
        return face;
    };
    QMap<QByteArray, int> seenOnce; // a face seen on one card whose pair is still unknown
    QSet<int> gone;
    int mismatches = 0, pairs = 0;
    auto found = [&](int a, int b, const QByteArray &face) {
        gone.insert(a);
        gone.insert(b);
        seenOnce.remove(face);
        ++pairs;
        QTest::qWait(700);
        if (face == unicorn) {
            QTest::qWait(300);
            e2e::click(origin + Form5Ok);
            QTest::qWait(300);
        }
    };

    for (int guard = 0; guard < 200 && gone.size() < 48; ++guard) {
        // Turn a card not seen yet; if its face was seen before, its partner makes the pair.
        int a = 0;
        for (int i = 1; i <= 48 && !a; ++i)
            if (!gone.contains(i) && !seenOnce.values().contains(i))
                a = i;
        QVERIFY(a);
        const QByteArray faceA = turn(a);
        if (seenOnce.contains(faceA)) {
            const int b = seenOnce.value(faceA);
            QCOMPARE(turn(b), faceA);
            found(a, b, faceA);
            continue;
        }
        int b = 0;
        for (int i = a + 1; i <= 48 && !b; ++i)
            if (!gone.contains(i) && !seenOnce.values().contains(i))
                b = i;
        QVERIFY(b);
        const QByteArray faceB = turn(b);
        if (faceA == faceB) {
            found(a, b, faceA);
            continue;
        }
        ++mismatches;
        QTest::qWait(1200);
        const bool bKnownBefore = seenOnce.contains(faceB);
        const int partnerOfB = seenOnce.value(faceB);
        seenOnce.insert(faceA, a);
        if (bKnownBefore) {
            // The second card matched one seen before: turn that pair now.
            QCOMPARE(turn(partnerOfB), faceB);
            QCOMPARE(turn(b), faceB);
            found(partnerOfB, b, faceB);
        } else {
            seenOnce.insert(faceB, b);
        }
    }
    QCOMPARE(pairs, 24);

    QTest::qWait(800);
    if (tableOutOfReach) {
        QFile stored(program.settingsFile());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray before = stored.readAll();
        stored.close();
        e2e::click(origin + Form6PlayAgain);
        QTest::qWait(500);
        const QImage fresh = e2e::screenshot();
        for (int i = 1; i <= 48; ++i)
            QCOMPARE(faceOf(fresh, origin, i), back);
        for (int x : {668, 693, 718})
            QCOMPARE(digitAt(fresh, origin + QPoint(x, 229)), 0);
        // The bonus starts again at 300; the countdown ran on behind the notice, so a tick may
        // already have fallen.
        int bonus = 0;
        for (int x : {668, 693, 718})
            bonus = bonus * 10 + digitAt(fresh, origin + QPoint(x, 145));
        QVERIFY2(bonus >= 298 && bonus <= 300, qPrintable(QString::number(bonus)));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), before); // nothing is stored for a game that did not qualify
        QCOMPARE(program.process().state(), QProcess::Running);
        return;
    }
    // Every default score reaches the table: the name entry is open now.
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
    QTest::qWait(800);
    e2e::click(origin + Form3Continue);
    QTest::qWait(500);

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
    // A fresh deal: every card shows its back again.
    const QImage fresh = e2e::screenshot();
    for (int i = 1; i <= 48; ++i)
        QCOMPARE(faceOf(fresh, origin, i), back);
    QCOMPARE(program.process().state(), QProcess::Running);
}

QTEST_MAIN(TestFullGame)
#include "tst_fullgame.moc"
