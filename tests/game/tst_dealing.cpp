// Dealing and the board: the generator, the deal's invariants, a pinned deal, and the grid.
#include "tests/support/virtualworld.h"

#include <QTest>

namespace {

// A clock read afresh at every reseed of a deal: each reading of the counter (or, without one, of
// the millisecond count) moves it on by step, as a real counter moves between reseeds.
class SteppingClock : public game::Clock {
public:
    // One step serves both readings: with step 0 the clock stands still and every reseed gives the
    // same seed, with step 1 each reseed gets the next number.
    SteppingClock(std::optional<quint64> counter, quint32 ms, quint32 step)
        : m_counter(counter), m_ms(ms), m_step(step)
    {
    }
    // std::exchange returns the value before the step, so the first reading is the constructor's
    // own number. The sum is unsigned 32-bit and wraps: 0xffffffff with step 1 is followed by 0.
    quint32 tickCount() const override { return std::exchange(m_ms, m_ms + m_step); }
    std::optional<quint64> performanceCounter() const override
    {
        // An empty counter stays empty for the clock's whole life, which sends the generator to
        // tickCount() for its seed.
        if (!m_counter)
            return std::nullopt;
        return std::exchange(*m_counter, *m_counter + m_step);
    }

private:
    // Mutable because the interface's readings are const, and the tests hold the clock as const,
    // yet each reading has to move it on.
    mutable std::optional<quint64> m_counter;
    mutable quint32 m_ms;
    const quint32 m_step;
};

} // namespace

// Qt Test runs the private slots in turn and feeds a slot from the one of the same name ending in
// _data, so the two must be renamed together. Each test builds its own world or clock, so none
// depends on another having run.
class TestDealing : public QObject {
    Q_OBJECT
private slots:
    void drawBelow_data();
    void drawBelow();
    void everyDealHasTheUnicornInPlaceOfOnePair();
    void dealIsPinned_data();
    void dealIsPinned();
    void tickCountSeedsWithoutACounter();
    void gridCorners_data();
    void gridCorners();
    void everyBoardDealsItsPairs_data();
    void everyBoardDealsItsPairs();
    void newCardsAreFaceDownBacks();
    void turnsAndRemoves();
    void lockingStopsClicks();
};

void TestDealing::drawBelow_data()
{
    // Qt Test checks the type of each value streamed into a row against its column, so the
    // literals matter: 0u for a quint32, plain 48 for a qint32.
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<qint32>("n");
    QTest::addColumn<quint32>("state");
    QTest::addColumn<qint32>("result");
    QTest::newRow("seed 0, 48") << 0u << 48 << 1u << 0;
    QTest::newRow("seed 0, 24") << 0u << 24 << 1u << 0;
    // The rows fit state = seed * 134775813 + 1 modulo 2^32 and result = state * n / 2^32, rounded
    // down. Here 1655067934 is about 0.385 of 2^32, which gives 18 of 48 and, in the next row, 9
    // of 24. The state does not depend on n.
    QTest::newRow("seed 12345, 48") << 12345u << 48 << 1655067934u << 18;
    QTest::newRow("seed 12345, 24") << 12345u << 24 << 1655067934u << 9;
    QTest::newRow("seed 1, 48") << 1u << 48 << 134775814u << 1;
    QTest::newRow("seed 1, 24") << 1u << 24 << 134775814u << 0;
    QTest::newRow("wraps past 2^32") << 0xffffffffu << 48 << 4160191484u << 46;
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
    // The new state is checked besides the result because many states share one result: a wrong
    // step could still give the right number once and go astray at the next draw.
    QCOMPARE(dealing.ShuffleSeed, state);
}

void TestDealing::everyDealHasTheUnicornInPlaceOfOnePair()
{
    testing::VirtualWorld world;
    world.game.InitGame();
    QSet<qint32> replaced;
    for (int deal = 0; deal < 300; ++deal) {
        // A new counter value for each deal varies the replaced pair; the check after the loop
        // needs all 24 animals to have had their turn.
        world.clock.counter = quint64(deal) * 7919u + 3;
        world.game.dealing().DealCards(world.game.board());
        const auto pairs = world.pairs();
        QCOMPARE(pairs.value(0).size(), 2);
        // The unicorn's 0 and 23 of the 24 animals. With the loop below, which allows an animal no
        // cards or two, this leaves exactly one animal missing, so missing cannot hide a second
        // one.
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

void TestDealing::dealIsPinned_data()
{
    QTest::addColumn<std::optional<quint64>>("counter");
    QTest::addColumn<quint32>("ms");
    QTest::addColumn<quint32>("step");
    QTest::addColumn<QList<qint32>>("pairs");
    // A typed empty optional, since std::nullopt itself has another type than the column and would
    // not be accepted in a row.
    const std::optional<quint64> none;
    // A standing clock repeats one draw. Seed 12345 gives 9 of 24, so pair 10 turns into 0, and 18
    // of 48, so the first card goes to place 19. Each later card finds that place taken and moves
    // to the next free one, going on from 48 to 1: the list is one run starting at its 19th entry.
    QTest::newRow("counter standing at 12345")
        << std::optional<quint64>(12345) << 0u << 0u
        << QList<qint32>{7,  8,  9,  0,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,
                         23, 24, 1,  2,  3,  4,  5,  6,  7,  8,  9,  0,  11, 12, 13, 14,
                         15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 1,  2,  3,  4,  5,  6};
    // Seed 0 draws 0 both times: pair 1 is the one replaced and the run starts at the first card,
    // so the list stands in order.
    QTest::newRow("counter standing at 0")
        << std::optional<quint64>(0) << 0u << 0u
        << QList<qint32>{0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                         17, 18, 19, 20, 21, 22, 23, 24, 0,  2,  3,  4,  5,  6,  7,  8,
                         9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    // Seed 1000 picks the replaced pair, 10; seed 1001 then puts the first card at place 20 and
    // seed 1002 the next at place 22. The row breaks if a reseed is added, dropped or moved.
    QTest::newRow("counter moving by 1")
        << std::optional<quint64>(1000) << 0u << 1u
        << QList<qint32>{20, 21, 19, 22, 23, 20, 24, 1,  21, 2,  3,  22, 4,  5,  23, 6,
                         7,  24, 8,  1,  9,  2,  3,  0,  4,  5,  11, 6,  7,  12, 8,  9,
                         13, 0,  11, 14, 12, 13, 15, 14, 15, 16, 16, 17, 17, 18, 19, 18};
    // The third reading has passed 2^32: 0xffff0000 is 65536 short of it and two steps make 96542,
    // so its low half is 31006.
    QTest::newRow("counter moving by 48271 across 2^32")
        << std::optional<quint64>(0xffff0000u) << 0u << 48271u
        << QList<qint32>{1,  17, 21, 17, 20, 13, 16, 9,  0,  5,  1,  4,  24, 8,  20, 23,
                         16, 19, 0,  8,  11, 4,  7,  3,  15, 23, 24, 19, 15, 18, 11, 14,
                         7,  3,  6,  10, 2,  22, 22, 18, 21, 14, 10, 13, 6,  9,  2,  5};
    QTest::newRow("counter above 2^32: its low half seeds")
        << std::optional<quint64>((quint64(5) << 32) | 777u) << 0u << 3u
        << QList<qint32>{4,  7,  15, 18, 22, 5,  8,  16, 19, 6,  23, 9,  20, 17, 7,  0,
                         18, 21, 8,  24, 11, 22, 1,  9,  12, 19, 23, 2,  0,  13, 24, 3,
                         11, 14, 20, 1,  4,  12, 15, 2,  5,  13, 16, 21, 3,  6,  14, 17};
    // Seed 4242 draws 2 of 24 and 5 of 48: pair 3 is replaced and the first card lies at place 6.
    QTest::newRow("no counter, millisecond count standing at 4242")
        << none << 4242u << 0u
        << QList<qint32>{20, 21, 22, 23, 24, 1,  2,  0,  4,  5,  6,  7,  8,  9,  10, 11,
                         12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 1,  2,  0,
                         4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    // The first 16 readings run from 0xfffffff0 to 0xffffffff and the 17th is 0, so the wrap falls
    // in the middle of the deal.
    QTest::newRow("no counter, millisecond count moving across its wrap")
        << none << 0xfffffff0u << 1u
        << QList<qint32>{16, 17, 17, 18, 19, 18, 20, 21, 19, 22, 23, 20, 24, 1,  21, 2,
                         3,  22, 4,  5,  23, 6,  7,  24, 8,  1,  2,  9,  3,  4,  10, 5,
                         6,  11, 7,  8,  0,  9,  10, 13, 11, 0,  14, 13, 14, 15, 15, 16};
}

void TestDealing::dealIsPinned()
{
    QFETCH(std::optional<quint64>, counter);
    QFETCH(quint32, ms);
    QFETCH(quint32, step);
    QFETCH(QList<qint32>, pairs);
    testing::VirtualWorld world;
    world.game.InitGame();
    const SteppingClock clock(counter, ms, step);
    // InitGame has already dealt from the world's own clock; this deal replaces it completely, so
    // only the stepping clock decides the order compared.
    game::Dealing(clock).DealCards(world.game.board());
    QList<qint32> dealt;
    for (int i = 1; i <= game::Board::CardCount; ++i)
        dealt.append(world.game.board().card(i).Tag());
    QCOMPARE(dealt, pairs);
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
    // The 7 above bit 32 drops out. The 4242 is the virtual time, which still stands there, and
    // not the earlier seed carried on: changing clock.now changes this number too.
    QCOMPARE(dealing.ShuffleSeed, 99u + 4242u);
}

void TestDealing::gridCorners_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Cards count from 1, rows and columns from 0: row = (index - 1) / columns and column = (index
    // - 1) % columns. The boards are 8, 5, 4 and 3 columns wide for 24, 10, 6 and 3 pairs, so card
    // 41 of the large one is at 40 / 8 = 5, 40 % 8 = 0.
    QTest::newRow("24: 1 top left") << 24 << 1 << 0 << 0;
    QTest::newRow("24: 8 top right") << 24 << 8 << 0 << 7;
    QTest::newRow("24: 41 bottom left") << 24 << 41 << 5 << 0;
    QTest::newRow("24: 48 bottom right") << 24 << 48 << 5 << 7;
    QTest::newRow("24: 10 second row") << 24 << 10 << 1 << 1;
    QTest::newRow("10: 5 top right") << 10 << 5 << 0 << 4;
    QTest::newRow("10: 20 bottom right") << 10 << 20 << 3 << 4;
    QTest::newRow("6: 5 second row") << 6 << 5 << 1 << 0;
    QTest::newRow("6: 12 bottom right") << 6 << 12 << 2 << 3;
    QTest::newRow("3: 3 top right") << 3 << 3 << 0 << 2;
    QTest::newRow("3: 6 bottom right") << 3 << 6 << 1 << 2;
}

// The rules place each card of the board at its row and column, row by row from the top left,
// and leave the cards a smaller board does not use off the board.
void TestDealing::gridCorners()
{
    QFETCH(int, pairs);
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    testing::VirtualWorld world;
    // The size has to be set before InitGame, which is what lays out and deals the board.
    world.game.setStartPairs(pairs);
    world.game.InitGame();
    const game::Board &board = world.game.board();
    QCOMPARE(board.cardCount(), 2 * pairs);
    const game::TKartya &card = board.card(index);
    QCOMPARE(card.Row(), row);
    QCOMPARE(card.Column(), column);
    QVERIFY(card.hasParent());
    // Goes over all 48 cards, not just the board's, so that a card left over on a smaller board is
    // noticed.
    for (int i = 1; i <= game::Board::CardCount; ++i)
        QCOMPARE(board.card(i).hasParent(), i <= 2 * pairs);
}

void TestDealing::everyBoardDealsItsPairs_data()
{
    QTest::addColumn<int>("pairs");
    // Rows come from the table of boards itself, so a size added there is tested without a change
    // here.
    for (const game::BoardSize &size : game::BoardSizes)
        QTest::addRow("%d pairs", size.pairs) << size.pairs;
}

// Every deal of every board: the unicorn pair and pairs - 1 different animals of the deck, each
// on exactly two of the board's cards; over many deals every animal of the deck comes up, so the
// animals are drawn from all of them.
void TestDealing::everyBoardDealsItsPairs()
{
    QFETCH(int, pairs);
    testing::VirtualWorld world;
    world.game.setStartPairs(pairs);
    world.game.InitGame();
    game::Board &board = world.game.board();
    QSet<qint32> seen;
    for (quint32 deal = 0; deal < 200; ++deal) {
        // Both the start and the step change from deal to deal, and the step is at least 1, so no
        // deal here runs on a standing clock.
        const SteppingClock clock(std::nullopt, deal * 7919u, deal + 1);
        game::Dealing(clock).DealCards(board);
        QMap<qint32, int> count;
        for (int i = 1; i <= board.cardCount(); ++i)
            ++count[board.card(i).Tag()];
        // The number of different pairs and the count of two for each are both needed: either
        // alone would pass a board with an animal too many or too few.
        QCOMPARE(count.size(), pairs);
        QCOMPARE(count.value(game::Dealing::UnicornPair), 2);
        for (auto it = count.begin(); it != count.end(); ++it) {
            QCOMPARE(it.value(), 2);
            QVERIFY(it.key() >= 0 && it.key() <= game::Dealing::AnimalPairs);
            seen.insert(it.key());
        }
    }
    // The one added is the unicorn's pair. The smallest board shows only two animals a deal, so it
    // takes many deals to see the whole deck.
    QCOMPARE(seen.size(), game::Dealing::AnimalPairs + 1);
}

void TestDealing::newCardsAreFaceDownBacks()
{
    testing::VirtualWorld world;
    game::TKartya card(&world.game);
    QVERIFY(!card.FaceUp);
    QVERIFY(card.Clickable);
    QCOMPARE(card.Picture(), game::hatlapok(2));
    QCOMPARE(card.BackImage, game::hatlapok(2));
    // 0 is also the unicorn's number, so the tag alone does not tell a new card from a dealt
    // unicorn; the null face image does.
    QCOMPARE(card.Tag(), 0);
    QVERIFY(card.FaceImage.isNull());
    QVERIFY(!card.hasParent());
}

void TestDealing::turnsAndRemoves()
{
    testing::VirtualWorld world;
    world.game.InitGame();
    game::Board &board = world.game.board();
    game::TKartya &a = board.card(1), &b = board.card(2);
    // Turned through the board directly, without the rules of a click, so the two cards need not
    // match and nothing judges them.
    board.TurnUp(a);
    // Turning a card up moves LastCard to PrevCard and then takes its place: after the first turn
    // there is no previous card yet, after the second it is a.
    QCOMPARE(board.PrevCard, nullptr);
    QCOMPARE(board.LastCard, &a);
    board.TurnUp(b);
    QCOMPARE(board.PrevCard, &a);
    QCOMPARE(board.LastCard, &b);
    QCOMPARE(board.OpenCount, quint8(2));
    QCOMPARE(b.Picture(), b.FaceImage);
    // A removed card is hidden but keeps its face up. It leaves both counts: open cards go from 2
    // to 1, cards left from 48 to 47.
    board.Remove(a);
    QVERIFY(!a.Visible());
    QVERIFY(a.FaceUp);
    QCOMPARE(a.Picture(), a.FaceImage);
    QCOMPARE(board.OpenCount, quint8(1));
    QCOMPARE(board.CardsLeft, 47);
    board.TurnDown(b);
    QCOMPARE(b.Picture(), b.BackImage);
    // Turning a card down does not clear LastCard, so a pointer there does not mean that the card
    // is still open.
    QCOMPARE(board.LastCard, &b);
}

// Locked, no card answers a click, not even with the sound of a turn; unlocked, every card does.
void TestDealing::lockingStopsClicks()
{
    testing::VirtualWorld world;
    world.game.InitGame();
    game::Board &board = world.game.board();
    board.LockCards();
    for (int i = 1; i <= game::Board::CardCount; ++i) {
        QVERIFY(!board.card(i).Clickable);
        // Every card is face down after the deal, so the lock is the only thing that can keep this
        // click from turning it.
        world.click(i);
    }
    QCOMPARE(board.OpenCount, quint8(0));
    QVERIFY(world.sound.played.isEmpty());
    board.UnlockCards();
    for (int i = 1; i <= game::Board::CardCount; ++i)
        QVERIFY(board.card(i).Clickable);
    world.click(5);
    QVERIFY(board.card(5).FaceUp);
    // Exactly one sound in the list: the 48 locked clicks left none behind, and unlocking does not
    // replay them.
    QCOMPARE(world.sound.played, QList<int>{game::places::hangok::Turn});
}

// Runs the tests under QCoreApplication, without a window system. The moc include that follows is
// needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDealing)
#include "tst_dealing.moc"
