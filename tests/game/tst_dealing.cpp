// Dealing and the board: the generator, the deal's invariants, a pinned deal, and the grid.
#include "tests/game/virtualplatform.h"

#include <QTest>

class TestDealing : public QObject {
    Q_OBJECT
private slots:
    void drawBelow_data();
    void drawBelow();
    void everyDealHasTheUnicornInPlaceOfOnePair();
    void constantClockDealIsPinned();
    void tickCountSeedsWithoutACounter();
    void gridCorners_data();
    void gridCorners();
    void newCardsAreFaceDownBacks();
    void turnsRemoveAndLocks();
};

void TestDealing::drawBelow_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint32>("n");
    QTest::addColumn<quint32>("state");
    QTest::addColumn<qint32>("result");
    QTest::newRow("seed 0, 48") << 0u << 48 << 1u << 0;
    QTest::newRow("seed 0, 24") << 0u << 24 << 1u << 0;
    QTest::newRow("seed 12345, 48") << 12345u << 48 << 1655067934u << 18;
    QTest::newRow("seed 12345, 24") << 12345u << 24 << 1655067934u << 9;
    QTest::newRow("seed 1, 48") << 1u << 48 << 134775814u << 1;
    QTest::newRow("seed 1, 24") << 1u << 24 << 134775814u << 0;
    QTest::newRow("wraps past 2^32") << 0xffffffffu << 48 << (0xffffffffu * 134775813u + 1u)
                                     << qint32((quint64(0xffffffffu * 134775813u + 1u) * 48) >> 32);
}

void TestDealing::drawBelow()
{
    QFETCH(quint32, seed);
    QFETCH(qint32, n);
    QFETCH(quint32, state);
    QFETCH(qint32, result);
    testing::VirtualClock clock;
    game::Dealing dealing(clock);
    dealing.ShuffleSeed = seed;
    QCOMPARE(dealing.DrawBelow(n), result);
    QCOMPARE(dealing.ShuffleSeed, state);
}

void TestDealing::everyDealHasTheUnicornInPlaceOfOnePair()
{
    testing::VirtualWorld world;
    world.game.InitGame();
    QSet<qint32> replaced;
    for (int deal = 0; deal < 300; ++deal) {
        world.clock.counter = quint64(deal) * 7919u + 3;
        world.game.dealing().DealCards(world.game.board());
        const auto pairs = world.pairs();
        QCOMPARE(pairs.value(0).size(), 2);
        QCOMPARE(pairs.size(), 24);
        qint32 missing = 0;
        for (qint32 p = 1; p <= 24; ++p) {
            const auto n = pairs.value(p).size();
            QVERIFY2(n == 0 || n == 2, qPrintable(QString::number(p)));
            if (n == 0)
                missing = p;
        }
        QVERIFY(missing != 0);
        replaced.insert(missing);
        for (int i = 1; i <= 48; ++i) {
            const game::TKartya &card = world.game.board().card(i);
            QCOMPARE(card.FaceImage, game::kepek(card.Tag()));
            QCOMPARE(card.Picture(), game::hatlapok(2));
        }
    }
    // Reseeding before every draw still lets every pair be the one replaced.
    QCOMPARE(replaced.size(), 24);
}

// With one clock value at every reseed, every draw starts at the same slot s0: pairs 1 to 24
// fill s0 onwards, wrapping, then the second pass fills the rest the same way.
void TestDealing::constantClockDealIsPinned()
{
    testing::VirtualWorld world;
    world.clock.counterFollowsTime = false;
    world.clock.counter = 12345; // u = 9 + 1, s0 = 18 + 1
    world.game.InitGame();
    QList<qint32> expected(49, -2);
    for (int k = 0; k < 24; ++k)
        expected[19 + k] = k + 1;
    for (int k = 0; k < 6; ++k)
        expected[43 + k] = k + 1;
    for (int k = 0; k < 18; ++k)
        expected[1 + k] = k + 7;
    for (int i = 1; i <= 48; ++i)
        if (expected[i] == 10)
            expected[i] = 0;
    for (int i = 1; i <= 48; ++i)
        QCOMPARE(world.game.board().card(i).Tag(), expected[i]);
    QCOMPARE(world.game.board().card(28).Tag(), 0);
    QCOMPARE(world.game.board().card(4).Tag(), 0);
}

void TestDealing::tickCountSeedsWithoutACounter()
{
    testing::VirtualClock clock;
    clock.now = 4242;
    game::Dealing dealing(clock);
    dealing.SeedFromClock();
    QCOMPARE(dealing.ShuffleSeed, 4242u);
    clock.counter = (quint64(7) << 32) | 99u;
    dealing.SeedFromClock();
    QCOMPARE(dealing.ShuffleSeed, 99u + 4242u);
}

void TestDealing::gridCorners_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("1 top left") << 1 << 14 << 14;
    QTest::newRow("8 top right") << 8 << 560 << 14;
    QTest::newRow("41 bottom left") << 41 << 14 << 464;
    QTest::newRow("48 bottom right") << 48 << 560 << 464;
    QTest::newRow("10 second row") << 10 << 92 << 104;
}

void TestDealing::gridCorners()
{
    QFETCH(int, index);
    QFETCH(int, left);
    QFETCH(int, top);
    testing::VirtualWorld world;
    world.game.InitGame();
    const game::TKartya &card = world.game.board().card(index);
    QCOMPARE(card.Left(), left);
    QCOMPARE(card.Top(), top);
    QVERIFY(card.hasParent());
}

void TestDealing::newCardsAreFaceDownBacks()
{
    testing::VirtualWorld world;
    game::TKartya card(&world.game);
    QCOMPARE(card.Width(), 74);
    QCOMPARE(card.Height(), 86);
    QVERIFY(!card.FaceUp);
    QVERIFY(card.Clickable);
    QCOMPARE(card.Picture(), game::hatlapok(2));
    QCOMPARE(card.BackImage, game::hatlapok(2));
    QCOMPARE(card.Tag(), 0);
    QVERIFY(card.FaceImage.isNull());
    QVERIFY(!card.hasParent());
}

void TestDealing::turnsRemoveAndLocks()
{
    testing::VirtualWorld world;
    world.game.InitGame();
    game::Board &board = world.game.board();
    game::TKartya &a = board.card(1), &b = board.card(2);
    board.TurnUp(a);
    QCOMPARE(board.PrevCard, nullptr);
    QCOMPARE(board.LastCard, &a);
    board.TurnUp(b);
    QCOMPARE(board.PrevCard, &a);
    QCOMPARE(board.LastCard, &b);
    QCOMPARE(board.OpenCount, quint8(2));
    QCOMPARE(b.Picture(), b.FaceImage);
    board.Remove(a);
    QVERIFY(!a.Visible());
    QVERIFY(a.FaceUp);
    QCOMPARE(a.Picture(), a.FaceImage);
    QCOMPARE(board.OpenCount, quint8(1));
    QCOMPARE(board.CardsLeft, 47);
    board.TurnDown(b);
    QCOMPARE(b.Picture(), b.BackImage);
    QCOMPARE(board.LastCard, &b);
    board.LockCards();
    board.UnlockCards();
    for (int i = 1; i <= 48; ++i)
        QVERIFY(board.card(i).Clickable);
}

QTEST_GUILESS_MAIN(TestDealing)
#include "tst_dealing.moc"
