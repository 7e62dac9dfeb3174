// The rules in virtual time: turns and pair judging, the counters, the course of a game and the
// one-second timer's rules, played through the real game object with scripted dialogs.
#include "game/settings.h"
#include "tests/support/virtualworld.h"

#include <QSignalSpy>
#include <QTest>

using game::DialogResult;
using testing::VirtualWorld;

class TestGame : public QObject {
    Q_OBJECT
private slots:
    void everyBoardPlaysToItsOwnTable_data();
    void everyBoardPlaysToItsOwnTable();
    void boardChosenInTheGameIsRemembered();
    void storedBoardStarts_data();
    void storedBoardStarts();
    void boardChosenThoughTheStoreFails();
    void startUpState();
    void counterClampAndDigits_data();
    void counterClampAndDigits();
    void countdownReachesZeroAndStays();
    void clickOnTheOpenCardDoesNothing();
    void mismatchCostsAPointAfterTheScoreShows();
    void animalPairScoresBeforeTheWait();
    void unicornConvertsTheBonusAfterTheWait();
    void unicornWithNoBonusLeft();
    void clicksDuringAWaitChangeNothing();
    void newGameDuringAWaitIsRefused();
    void pauseDuringAWaitKeepsTheCardsUp();
    void refusedSoundLeavesTheBoardPlayable();
    void soundSwitchSilencesAndIsStored();
    void soundSwitchTellsTheStoresNoticeOnce();
    void voiceSaysEachTurnAndEachPair();
    void voiceSwitch_data();
    void voiceSwitch();
    void wholeGameQualifiesAndIsSaved();
    void wholeGameNotQualifyingEndsInGameWon_data();
    void wholeGameNotQualifyingEndsInGameWon();
    void unicornAsTheLastPair();
    void nameEntryCancelledStillShowsTheTable();
    void newGameResetsAndDeals();
    void timerTable_data();
    void timerTable();
    void storeErrorAtTheEndKeepsTheRecord();
    void unreadableValuesAtStartUpStillDealTheBoard();
};

void TestGame::startUpState()
{
    VirtualWorld w;
    QSignalSpy score(&w.game.counters(), &game::Counters::scoreDigits);
    QSignalSpy bonus(&w.game.counters(), &game::Counters::bonusDigits);
    w.game.InitGame();
    QCOMPARE(w.game.board().CardsLeft, 48);
    QCOMPARE(w.game.board().OpenCount, quint8(0));
    QCOMPARE(w.game.counters().Score(), 0);
    QCOMPARE(w.game.counters().Bonus(), 300);
    QCOMPARE(bonus.takeFirst(), (QVariantList{3, 0, 0}));
    QCOMPARE(score.takeFirst(), (QVariantList{0, 0, 0}));
    QCOMPARE(w.game.newTag(), 1);
    QVERIFY(w.game.SoundOn());
    QVERIFY(w.timer.isOn());
    QCOMPARE(w.timer.switchedOn, 0); // already on from the window's creation
    QVERIFY(w.store.isEmpty());      // reading creates nothing
    QCOMPARE(w.game.HighScoreList().records().size(), 10);
    QCOMPARE(w.game.HighScoreList().lowestScore(), 40);
}

// A value is held within 0 to 999 and then split into three digits, hundreds first, with leading
// zeros kept: 42 gives 0, 4, 2.
void TestGame::counterClampAndDigits_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("stored");
    QTest::addColumn<QVariantList>("digits");
    QTest::newRow("negative") << -1 << 0 << QVariantList{0, 0, 0};
    QTest::newRow("too large") << 1000 << 999 << QVariantList{9, 9, 9};
    QTest::newRow("two digits") << 42 << 42 << QVariantList{0, 4, 2};
    QTest::newRow("one digit") << 7 << 7 << QVariantList{0, 0, 7};
    QTest::newRow("start bonus") << 300 << 300 << QVariantList{3, 0, 0};
    // 990 + 250 is 1240, as when a large bonus is added to a high score. It has to stop at 999,
    // since a fourth digit has no place to be shown.
    QTest::newRow("sum above 999") << 990 + 250 << 999 << QVariantList{9, 9, 9};
    QTest::newRow("most negative")
        << std::numeric_limits<qint32>::min() << 0 << QVariantList{0, 0, 0};
}

// Works on a bare Counters object without a game. Score and bonus get the same value, so both
// setters must clamp alike, and both must send their digits even when the stored value ends up as
// 0.
void TestGame::counterClampAndDigits()
{
    QFETCH(qint32, value);
    QFETCH(qint32, stored);
    QFETCH(QVariantList, digits);
    game::Counters counters;
    QSignalSpy score(&counters, &game::Counters::scoreDigits);
    QSignalSpy bonus(&counters, &game::Counters::bonusDigits);
    counters.SetScore(value);
    counters.SetBonus(value);
    QCOMPARE(counters.Score(), stored);
    QCOMPARE(counters.Bonus(), stored);
    QCOMPARE(score.takeFirst(), digits);
    QCOMPARE(bonus.takeFirst(), digits);
}

// The bonus starts at 300 and loses one per tick, the first tick coming a full second after
// FormShow. At 299,999 ms 299 ticks have passed and 1 is left; one more millisecond brings the
// 300th tick.
void TestGame::countdownReachesZeroAndStays()
{
    VirtualWorld w;
    w.game.InitGame();
    w.game.FormShow();
    // Connected after InitGame, so the digits sent while setting the bonus to 300 are not counted
    // and the total is one signal per tick.
    QSignalSpy bonus(&w.game.counters(), &game::Counters::bonusDigits);
    w.advance(299'999);
    QCOMPARE(w.game.counters().Bonus(), 1);
    w.advance(1);
    QCOMPARE(w.game.counters().Bonus(), 0);
    QCOMPARE(bonus.size(), 300);
    w.advance(60'000);
    QCOMPARE(w.game.counters().Bonus(), 0);
    QCOMPARE(bonus.size(), 300); // later ticks do not even redraw
}

// A second click on the same card must not count as the second card of a turn, or a card would be
// judged against itself. One sound, one open card and no wait show that the click was dropped.
void TestGame::clickOnTheOpenCardDoesNothing()
{
    VirtualWorld w;
    w.game.InitGame();
    w.click(5);
    w.click(5);
    QCOMPARE(w.sound.played, (QList<int>{0}));
    QCOMPARE(w.game.board().OpenCount, quint8(1));
    QVERIFY(w.waits.isEmpty());
}

// The point is taken before the one-second wait, and the cards turn back after it. The checks
// inside the wait see the first half, those after the clicks the second.
void TestGame::mismatchCostsAPointAfterTheScoreShows()
{
    VirtualWorld w;
    w.game.InitGame();
    w.game.counters().SetScore(5);
    const auto [a, b] = w.mismatch();
    // This runs inside the second click, while the game is waiting. A failing QCOMPARE or QVERIFY
    // returns from the lambda alone: the failure is recorded, but the test function carries on.
    w.duringWait = [&](qint32) {
        QCOMPARE(w.game.counters().Score(), 4);
        QVERIFY(w.game.board().card(a).FaceUp && w.game.board().card(b).FaceUp);
        QCOMPARE(w.game.newTag(), 0);
        QVERIFY(!w.game.board().card(a).Clickable);
    };
    w.click(a);
    w.click(b);
    QCOMPARE(w.waits, (QList<qint32>{1000}));
    QVERIFY(!w.game.board().card(a).FaceUp && !w.game.board().card(b).FaceUp);
    QCOMPARE(w.game.board().OpenCount, quint8(0));
    QCOMPARE(w.sound.played, (QList<int>{0, 0})); // no sound for a mismatch
    QCOMPARE(w.game.newTag(), 1);
    QVERIFY(w.game.board().card(a).Clickable);
    // At 0 a mismatch leaves 0.
    w.game.counters().SetScore(0);
    // The hook has to go before the next turn, because it still expects a score of 4 and would
    // fail once the score is set to 0.
    w.duringWait = {};
    const auto [c, d] = w.mismatch();
    w.click(c);
    w.click(d);
    QCOMPARE(w.game.counters().Score(), 0);
}

// The ten points are there while both cards are still visible; the cards leave the board after the
// 500 ms wait. The pair's own sound, 1, follows the two card sounds, 0.
void TestGame::animalPairScoresBeforeTheWait()
{
    VirtualWorld w;
    w.game.InitGame();
    // QMap keeps its keys sorted and the unicorn pair is number 0, so the last key is sure to be
    // an animal pair.
    const auto pair = w.pairs().value(w.pairs().lastKey());
    w.duringWait = [&](qint32) {
        QCOMPARE(w.game.counters().Score(), 10);
        QVERIFY(w.game.board().card(pair[0]).Visible());
    };
    w.click(pair[0]);
    w.click(pair[1]);
    QCOMPARE(w.waits, (QList<qint32>{500}));
    QCOMPARE(w.sound.played, (QList<int>{0, 0, 1}));
    QVERIFY(!w.game.board().card(pair[0]).Visible());
    QVERIFY(!w.game.board().card(pair[1]).Visible());
    QCOMPARE(w.game.board().CardsLeft, 46);
    QCOMPARE(w.game.board().OpenCount, quint8(0));
}

// The bonus is read after the wait, not when the pair is found, so a tick that falls within the
// wait still costs a point. The unicorn brings no ten points of its own: the score goes from 30 to
// 319, exactly the 289 converted.
void TestGame::unicornConvertsTheBonusAfterTheWait()
{
    VirtualWorld w;
    w.game.InitGame();
    w.game.FormShow();
    w.advance(10'600); // ten ticks: bonus 290, the next tick 400 ms away
    w.game.counters().SetScore(30);
    const auto unicorn = w.pairs().value(0);
    // By the time the dialog opens, the cards are gone and the bonus counter is already 0. The
    // amount shown therefore has to be handed to the dialog, as it can no longer be read from the
    // counter.
    w.dialogs.whileOpen = [&](const QString &) {
        QVERIFY(!w.game.board().card(unicorn[0]).Visible());
        QCOMPARE(w.game.counters().Bonus(), 0);
    };
    w.click(unicorn[0]);
    w.click(unicorn[1]); // the 500 ms wait crosses a tick: 289 is converted
    QCOMPARE(w.sound.played, (QList<int>{0, 0, 2}));
    QCOMPARE(w.dialogs.shown, QStringList{QStringLiteral("unicorn")});
    QCOMPARE(w.dialogs.bonusShown, 289);
    QCOMPARE(w.game.form5Tag(), 289);
    QCOMPARE(w.game.counters().Score(), 30 + 289);
    QCOMPARE(w.game.counters().Bonus(), 0);
    // Five seconds would bring ticks if the timer is running; the emptied bonus must not go below
    // 0 or start again.
    w.advance(5000);
    QCOMPARE(w.game.counters().Bonus(), 0);
}

// The dialog appears even when there is nothing to convert. Starting from 998 also shows that no
// pair points are added: ten more would be clamped to 999, not left at 998.
void TestGame::unicornWithNoBonusLeft()
{
    VirtualWorld w;
    w.game.InitGame();
    w.game.counters().SetBonus(0);
    w.game.counters().SetScore(998);
    const auto unicorn = w.pairs().value(0);
    w.click(unicorn[0]);
    w.click(unicorn[1]);
    QCOMPARE(w.dialogs.bonusShown, 0);
    QCOMPARE(w.game.counters().Score(), 998);
}

// The clicks come from inside the wait, where two cards are already open. If one were accepted, a
// third card would turn while the first two are still being judged.
void TestGame::clicksDuringAWaitChangeNothing()
{
    VirtualWorld w;
    w.game.InitGame();
    const auto [a, b] = w.mismatch();
    // Finds a card outside the turn. With cards 1 and 2 in play it stops at 3, so it cannot run
    // past the board.
    int other = 1;
    while (other == a || other == b)
        ++other;
    w.duringWait = [&](qint32) {
        w.click(other);
        w.click(a);
    };
    w.click(a);
    w.click(b);
    QVERIFY(!w.game.board().card(other).FaceUp);
    QCOMPARE(w.sound.played.size(), 2);
    QCOMPARE(w.game.board().OpenCount, quint8(0));
}

// A new deal in the middle of a wait would pull the cards away from the turn that is still to
// finish, so the click must do nothing until the wait is over.
void TestGame::newGameDuringAWaitIsRefused()
{
    VirtualWorld w;
    w.game.InitGame();
    const auto [a, b] = w.mismatch();
    // The count of switch-offs is compared, not isOn(), because a timer switched off and on again
    // would look untouched.
    const int offBefore = w.timer.switchedOff;
    w.duringWait = [&](qint32) { w.game.newClick(); };
    w.click(a);
    w.click(b);
    QVERIFY(w.dialogs.shown.isEmpty());
    QCOMPARE(w.timer.switchedOff, offBefore);
    w.duringWait = {};
    // The same call outside the wait opens the dialog, which shows that the wait was what held it
    // back before.
    w.game.newClick();
    QCOMPARE(w.dialogs.shown, QStringList{QStringLiteral("newgame")});
}

// Unlike a new game, a pause is allowed during the wait. The dialog is nested inside the wait, so
// the turn cannot finish until it closes, even though 5000 ms pass and the wait itself is 1000.
void TestGame::pauseDuringAWaitKeepsTheCardsUp()
{
    VirtualWorld w;
    w.game.InitGame();
    const auto [a, b] = w.mismatch();
    w.dialogs.whileOpen = [&](const QString &) {
        // The player looks at the paused game for a while: the cards stay up.
        w.advance(5000);
        QVERIFY(w.game.board().card(a).FaceUp && w.game.board().card(b).FaceUp);
    };
    w.duringWait = [&](qint32) { w.game.Image2Click(); };
    w.click(a);
    w.click(b);
    QCOMPARE(w.dialogs.shown, QStringList{QStringLiteral("pause")});
    QVERIFY(!w.game.board().card(a).FaceUp);
}

// Each refused sound throws, and the error must be caught and reported without cutting the turn
// short. Three messages belong to the two cards turned and the pair found; the pair still leaves
// the board and clicks are accepted again.
void TestGame::refusedSoundLeavesTheBoardPlayable()
{
    VirtualWorld w;
    w.game.InitGame();
    w.sound.refuse = true;
    const auto pair = w.pairs().value(3);
    w.click(pair[0]);
    w.click(pair[1]);
    QCOMPARE(w.errors.messages.size(), 3);
    QVERIFY(!w.game.board().card(pair[0]).Visible());
    QCOMPARE(w.game.newTag(), 1);
    QVERIFY(w.game.board().card(1).Clickable);
}

void TestGame::soundSwitchSilencesAndIsStored()
{
    VirtualWorld w;
    w.game.InitGame();
    QSignalSpy shown(&w.game, &game::Game::soundSwitchShown);
    w.game.Image3Click();
    QCOMPARE(shown.takeFirst().at(0).toBool(), false);
    const game::SettingsStore &ini = w.store;
    QCOMPARE(ini.ReadText(game::SettingsKey, QStringLiteral("Sound"), QStringLiteral("?")),
             QStringLiteral("0"));
    w.click(1);
    QVERIFY(w.sound.played.isEmpty());
    w.game.Image3Click();
    QCOMPARE(shown.takeFirst().at(0).toBool(), true);
    QCOMPARE(ini.ReadText(game::SettingsKey, QStringLiteral("Sound"), QStringLiteral("?")),
             QStringLiteral("1"));
    QVERIFY(w.timer.isOn()); // the switch leaves the countdown alone

    VirtualWorld next;
    next.store.WriteFlag(game::SettingsKey, QStringLiteral("Sound"), false);
    QSignalSpy nextShown(&next.game, &game::Game::soundSwitchShown);
    next.game.InitGame();
    QVERIFY(!next.game.SoundOn());
    QCOMPARE(nextShown.takeFirst().at(0).toBool(), false);
}

// A store that could not keep what it held (a hand edit it cannot read back) keeps a copy and
// says where after the write: the player reads that once, as a notice and not as an error.
void TestGame::soundSwitchTellsTheStoresNoticeOnce()
{
    VirtualWorld w;
    w.store.WriteText(game::HighScoreKey, QStringLiteral("nev1"), QStringLiteral("Zoe"));
    w.store.WriteNumber(game::HighScoreKey, QStringLiteral("pont1"), 990);
    const QString kept = QStringLiteral("the file as it was is kept in Pairlings-as-found-1.ini");
    w.store.setNoticeAtNextWrite(kept);
    w.game.InitGame();
    QVERIFY(w.errors.messages.isEmpty());
    w.game.Image3Click();
    w.game.Image3Click();
    QCOMPARE(w.store.ReadText(game::SettingsKey, QStringLiteral("Sound"), QStringLiteral("?")),
             QStringLiteral("1"));
    QCOMPARE(w.store.ReadText(game::HighScoreKey, QStringLiteral("nev1"), QString()),
             QStringLiteral("Zoe"));
    QCOMPARE(w.game.HighScoreList().records().first(), (game::TRekord{QStringLiteral("Zoe"), 990}));
    QVERIFY(w.errors.messages.isEmpty());
    QCOMPARE(w.errors.notices, QStringList{kept});
}

void TestGame::everyBoardPlaysToItsOwnTable_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("startBonus");
    QTest::addColumn<int>("lowestDefault");
    QTest::addColumn<QString>("section");
    QTest::newRow("3 pairs") << 3 << 37 << 5 << "HighScores3";
    QTest::newRow("6 pairs") << 6 << 75 << 10 << "HighScores6";
    QTest::newRow("10 pairs") << 10 << 125 << 16 << "HighScores10";
    QTest::newRow("24 pairs") << 24 << 300 << 40 << "HighScores";
}

// A whole game on each board in virtual time: its countdown, the unicorn's bonus, its own table
// entered and stored under its own key; no other table touched, and the board of a shortcut not
// remembered.
void TestGame::everyBoardPlaysToItsOwnTable()
{
    QFETCH(int, pairs);
    QFETCH(int, startBonus);
    QFETCH(int, lowestDefault);
    QFETCH(QString, section);
    VirtualWorld w;
    w.game.setStartPairs(pairs);
    w.game.InitGame();
    w.game.FormShow();
    QCOMPARE(w.game.board().cardCount(), 2 * pairs);
    QCOMPARE(w.game.board().CardsLeft, 2 * pairs);
    QCOMPARE(w.game.counters().Bonus(), startBonus);
    QCOMPARE(w.game.HighScoreList().lowestScore(), lowestDefault);
    QCOMPARE(w.game.HighScoreList().pairs(), pairs);
    w.dialogs.typeName = true;
    w.dialogs.nameToType = QStringLiteral("Ada");
    // The unicorn first, 1.5 s into the game: its bonus, then ten points an animal pair.
    w.playPerfectly(0);
    const int expected = startBonus - 2 + 10 * (pairs - 1);
    QCOMPARE(w.dialogs.scoreShown, expected);
    QVERIFY(w.dialogs.shown.contains(QStringLiteral("nameentry")));
    QCOMPARE(w.dialogs.tableShown.first(), (game::TRekord{QStringLiteral("Ada"), expected}));
    // A fresh deal of the same board follows.
    QCOMPARE(w.game.board().CardsLeft, 2 * pairs);
    QCOMPARE(w.game.counters().Bonus(), startBonus);

    const QString key = game::settings::highScoreKey(pairs);
    QCOMPARE(w.store.ReadText(key, QStringLiteral("nev1"), {}), QStringLiteral("Ada"));
    QCOMPARE(w.store.ReadNumber(key, QStringLiteral("pont1"), -1), expected);
    QCOMPARE(w.store.ReadNumber(key, QStringLiteral("pont10"), -1),
             game::settings::defaultHighScore(2, pairs));
    // Under its own key: the section of that name in the settings file.
    QCOMPARE(key.section(QLatin1Char('\\'), -1), section);
    // One table stored: the board's own; and the board of a shortcut is not remembered.
    for (const game::BoardSize &other : game::BoardSizes)
        if (other.pairs != pairs)
            QCOMPARE(w.store.ReadText(game::settings::highScoreKey(other.pairs),
                                      QStringLiteral("nev1"), QStringLiteral("-")),
                     QStringLiteral("-"));
    QCOMPARE(w.store.ReadText(game::SettingsKey, QStringLiteral("Pairs"), QStringLiteral("-")),
             QStringLiteral("-"));
}

// The board chooser: refused while a pair is judged like New game; a board picked is a new game
// on it, remembered for the next start; Resume keeps the game.
void TestGame::boardChosenInTheGameIsRemembered()
{
    VirtualWorld w;
    w.game.InitGame();
    w.game.FormShow();
    w.dialogs.boardToPick = 6;
    w.dialogs.results[QStringLiteral("board")] = {game::DialogResult::Cancel};
    w.click(1);
    w.game.boardClick();
    QCOMPARE(w.dialogs.boardOffered, 24);
    QCOMPARE(w.game.board().cardCount(), 48);
    QVERIFY(w.game.board().card(1).FaceUp);
    QVERIFY(w.timer.isOn());

    w.game.boardClick();
    QCOMPARE(w.game.board().cardCount(), 12);
    QCOMPARE(w.game.board().CardsLeft, 12);
    QCOMPARE(w.game.board().OpenCount, quint8(0));
    QVERIFY(!w.game.board().card(1).FaceUp);
    QVERIFY(!w.game.board().card(13).hasParent());
    QCOMPARE(w.game.counters().Bonus(), 75);
    QVERIFY(w.timer.isOn());
    QCOMPARE(w.store.ReadNumber(game::SettingsKey, QStringLiteral("Pairs"), 0), 6);

    VirtualWorld next;
    next.openStore = [&w] { return w.store.share(); };
    next.game.InitGame();
    QCOMPARE(next.game.board().cardCount(), 12);
    // Back to the large board: every card of it face down and on the board again.
    next.dialogs.boardToPick = 24;
    next.click(1);
    next.click(2);
    next.game.boardClick();
    QCOMPARE(next.game.board().cardCount(), 48);
    for (int i = 1; i <= 48; ++i) {
        QVERIFY(next.game.board().card(i).hasParent());
        QVERIFY(next.game.board().card(i).Visible());
        QVERIFY(!next.game.board().card(i).FaceUp);
    }
}

void TestGame::storedBoardStarts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("shortcut"); // 0: none
    QTest::addColumn<int>("cards");
    QTest::newRow("nothing stored") << QString() << 0 << 48;
    QTest::newRow("10 pairs") << "10" << 0 << 20;
    QTest::newRow("3 pairs, a blank before") << " 3" << 0 << 6;
    QTest::newRow("a board there is not") << "5" << 0 << 48;
    QTest::newRow("no number") << "many" << 0 << 48;
    QTest::newRow("a shortcut's board first") << "10" << 6 << 12;
    QTest::newRow("a shortcut's board there is not") << "10" << 7 << 20;
}

// The board a start deals: the shortcut's, else the one stored, else the board of 48 cards.
void TestGame::storedBoardStarts()
{
    QFETCH(QString, stored);
    QFETCH(int, shortcut);
    QFETCH(int, cards);
    VirtualWorld w;
    if (!stored.isNull())
        w.store.WriteText(game::SettingsKey, QStringLiteral("Pairs"), stored);
    if (shortcut)
        w.game.setStartPairs(shortcut);
    w.game.InitGame();
    QCOMPARE(w.game.board().cardCount(), cards);
    QCOMPARE(w.game.board().CardsLeft, cards);
    QCOMPARE(w.pairs().size(), cards / 2);
    QVERIFY(w.errors.messages.isEmpty());
    // Reading wrote nothing.
    QCOMPARE(w.store.ReadText(game::SettingsKey, QStringLiteral("Pairs"), QStringLiteral("-")),
             stored.isNull() ? QStringLiteral("-") : stored);
}

// A store that cannot be written must not cost the player the board picked: the game goes on on
// it, and says why it will not be remembered.
void TestGame::boardChosenThoughTheStoreFails()
{
    VirtualWorld w;
    w.game.InitGame();
    w.store.setWritesFail(true);
    w.dialogs.boardToPick = 10;
    w.game.boardClick();
    QCOMPARE(w.game.board().cardCount(), 20);
    QCOMPARE(w.errors.messages.size(), 1);
    QVERIFY(w.timer.isOn());
    w.store.setWritesFail(false);
    QCOMPARE(w.store.ReadText(game::SettingsKey, QStringLiteral("Pairs"), QStringLiteral("-")),
             QStringLiteral("-"));
}

// The voice is asked for each card's name as it turns up, after its click, and for a pair's
// letter and name once the pair sound plays (the unicorn's pair: its name alone); a mismatch
// asks for nothing more, and with the sound off nothing is said.
void TestGame::voiceSaysEachTurnAndEachPair()
{
    VirtualWorld w;
    w.game.InitGame();
    using Said = QList<QVariantList>;
    Said said;
    connect(&w.game, &game::Game::nameSaid, this, [&](qint32 pair, bool withLetter) {
        said.append({pair, withLetter, w.sound.played.size()});
    });
    const auto [a, b] = w.mismatch();
    const qint32 tagA = w.game.board().card(a).Tag(), tagB = w.game.board().card(b).Tag();
    w.click(a);
    w.click(b);
    QCOMPARE(said, (Said{{tagA, false, 1}, {tagB, false, 2}}));

    said.clear();
    const auto pairs = w.pairs();
    const qint32 animal = pairs.lastKey();
    w.click(pairs.value(animal)[0]);
    w.click(pairs.value(animal)[1]);
    // Counted in sounds played: each name follows its card's click, the pair's the pair sound.
    QCOMPARE(said, (Said{{animal, false, 3}, {animal, false, 4}, {animal, true, 5}}));

    said.clear();
    w.click(pairs.value(0)[0]);
    w.click(pairs.value(0)[1]);
    QCOMPARE(said, (Said{{0, false, 6}, {0, false, 7}, {0, false, 8}}));

    said.clear();
    w.game.Image3Click();
    const auto left = w.pairs();
    w.click(left.first()[0]);
    QVERIFY(said.isEmpty());
}

void TestGame::voiceSwitch_data()
{
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::addColumn<bool>("screenReader");
    QTest::addColumn<bool>("on");
    QTest::newRow("first run") << QString() << false << true;
    QTest::newRow("first run with a screen reader") << QString() << true << false;
    QTest::newRow("turned on with a screen reader") << QStringLiteral("1") << true << true;
    QTest::newRow("turned off") << QStringLiteral("0") << false << false;
}

// Nothing stored: on, unless a screen reader speaks the cards already. A click turns it the
// other way, at once, and stores the choice under its own name, leaving the sound's alone.
void TestGame::voiceSwitch()
{
    QFETCH(QString, stored);
    QFETCH(bool, screenReader);
    QFETCH(bool, on);
    VirtualWorld w;
    w.screenReader = screenReader;
    if (!stored.isEmpty())
        w.store.WriteText(game::SettingsKey, QStringLiteral("Voice"), stored);
    QSignalSpy shown(&w.game, &game::Game::voiceSwitchShown);
    QSignalSpy said(&w.game, &game::Game::nameSaid);
    w.game.InitGame();
    QCOMPARE(shown.takeFirst().at(0).toBool(), on);
    QCOMPARE(w.game.VoiceOn(), on);
    w.click(1);
    QCOMPARE(said.size(), on ? 1 : 0);

    w.game.voiceClick();
    QCOMPARE(shown.takeFirst().at(0).toBool(), !on);
    QCOMPARE(w.store.ReadText(game::SettingsKey, QStringLiteral("Voice"), QStringLiteral("?")),
             on ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(w.store.ReadText(game::SettingsKey, QStringLiteral("Sound"), QStringLiteral("?")),
             QStringLiteral("?"));
    // A screen reader that comes or goes later changes nothing the parent chose.
    w.screenReader = !screenReader;
    w.game.screenReaderChanged();
    QCOMPARE(shown.takeFirst().at(0).toBool(), !on);
}

void TestGame::wholeGameQualifiesAndIsSaved()
{
    VirtualWorld w;
    w.game.InitGame();
    w.game.FormShow();
    w.dialogs.typeName = true;
    w.dialogs.nameToType = QStringLiteral("  Mia & Leo ");
    w.playPerfectly();
    QCOMPARE(w.dialogs.shown.first(), QStringLiteral("unicorn"));
    QCOMPARE(w.dialogs.shown.mid(1),
             (QStringList{QStringLiteral("nameentry"), QStringLiteral("highscores")}));
    QCOMPARE(w.dialogs.nameOffered, QStringLiteral("Anonymous"));
    const qint32 score = w.dialogs.scoreShown;
    QVERIFY(score >= 230);
    QCOMPARE(w.sound.played.last(), 3);
    const game::SettingsStore &ini = w.store;
    QCOMPARE(ini.ReadText(game::SettingsKey, QStringLiteral("Lastuser"), {}),
             QStringLiteral("  Mia & Leo "));
    bool found = false;
    for (int n = 1; n <= 10; ++n)
        if (ini.ReadText(game::HighScoreKey, QStringLiteral("nev%1").arg(n), {}) ==
            QStringLiteral("  Mia & Leo "))
            found =
                ini.ReadNumber(game::HighScoreKey, QStringLiteral("pont%1").arg(n), -1) == score;
    QVERIFY(found);
    QCOMPARE(w.dialogs.tableShown, w.game.HighScoreList().records());
    // A fresh deal on the same window.
    QCOMPARE(w.game.board().CardsLeft, 48);
    QCOMPARE(w.game.counters().Score(), 0);
    QCOMPARE(w.game.counters().Bonus(), 300);
    for (int i = 1; i <= 48; ++i)
        QVERIFY(w.game.board().card(i).Visible() && !w.game.board().card(i).FaceUp);
    // The next qualifying game offers the name confirmed last.
    w.dialogs.typeName = false;
    w.playPerfectly();
    QCOMPARE(w.dialogs.nameOffered, QStringLiteral("  Mia & Leo "));
}

void TestGame::wholeGameNotQualifyingEndsInGameWon_data()
{
    QTest::addColumn<DialogResult>("answer");
    QTest::newRow("play again") << DialogResult::Ok;
    QTest::newRow("quit") << DialogResult::Cancel;
}

void TestGame::wholeGameNotQualifyingEndsInGameWon()
{
    QFETCH(DialogResult, answer);
    VirtualWorld w;
    // A table whose lowest score no game of 23 pairs without bonus can reach.
    for (int n = 1; n <= 10; ++n)
        w.store.WriteNumber(game::HighScoreKey, QStringLiteral("pont%1").arg(n), 900);
    w.game.InitGame();
    w.game.counters().SetBonus(0);
    w.dialogs.results[QStringLiteral("gamewon")] = {answer};
    w.timer.switchOff();
    w.playPerfectly();
    QCOMPARE(w.dialogs.shown.last(), QStringLiteral("gamewon"));
    QCOMPARE(w.dialogs.scoreShown, 230);
    QCOMPARE(w.sound.played.last(), 1); // no high-score sound
    if (answer == DialogResult::Ok) {
        QVERIFY(!w.desktop.terminated);
        QVERIFY(w.timer.isOn());
        QCOMPARE(w.game.board().CardsLeft, 48);
        QCOMPARE(w.game.counters().Bonus(), 300);
    } else {
        QVERIFY(w.desktop.terminated);
        QCOMPARE(w.game.board().CardsLeft, 0); // nothing more of the game runs
    }
}

// Turn numbers start at 0, so 23 puts the unicorn after the 23 animal pairs. Its bonus dialog must
// close before the end of the game is handled, or the converted points would be missing from the
// final score.
void TestGame::unicornAsTheLastPair()
{
    VirtualWorld w;
    w.game.InitGame();
    w.playPerfectly(23);
    QCOMPARE(w.dialogs.shown, (QStringList{QStringLiteral("unicorn"), QStringLiteral("nameentry"),
                                           QStringLiteral("highscores")}));
}

void TestGame::nameEntryCancelledStillShowsTheTable()
{
    VirtualWorld w;
    w.game.InitGame();
    w.dialogs.results[QStringLiteral("nameentry")] = {DialogResult::Cancel};
    w.dialogs.results[QStringLiteral("highscores")] = {DialogResult::Cancel};
    const auto before = w.game.HighScoreList().records();
    w.playPerfectly();
    QCOMPARE(w.game.HighScoreList().records(), before);
    QVERIFY(w.store.isEmpty());
    QCOMPARE(w.sound.played.last(), 3);
    QCOMPARE(w.dialogs.shown.last(), QStringLiteral("highscores"));
    // The table closed without its button: the countdown stays at 300 until something starts it.
    QVERIFY(!w.timer.isOn());
    w.advance(5000);
    QCOMPARE(w.game.counters().Bonus(), 300);
}

// Builds a game in progress, with one pair gone and one card open, so that a reset has something
// to undo.
void TestGame::newGameResetsAndDeals()
{
    VirtualWorld w;
    w.game.InitGame();
    const auto pair = w.pairs().value(5);
    w.click(pair[0]);
    w.click(pair[1]);
    w.click(w.mismatch().first);
    // The answers are used up in order: the first newClick gets Cancel and must leave 46 cards,
    // the second gets Ok and deals all 48.
    w.dialogs.results[QStringLiteral("newgame")] = {DialogResult::Cancel, DialogResult::Ok};
    w.game.newClick(); // Resume changes nothing
    QCOMPARE(w.game.board().CardsLeft, 46);
    QCOMPARE(w.game.board().OpenCount, quint8(1));
    w.game.newClick();
    QCOMPARE(w.game.board().CardsLeft, 48);
    QCOMPARE(w.game.board().OpenCount, quint8(0));
    QCOMPARE(w.game.counters().Score(), 0);
    QCOMPARE(w.game.counters().Bonus(), 300);
    for (int i = 1; i <= 48; ++i) {
        const game::TKartya &c = w.game.board().card(i);
        QVERIFY(c.Visible() && !c.FaceUp);
        // Each card must also show the same picture again, as resetting FaceUp alone would leave
        // an opened card's picture in place.
        QCOMPARE(c.Picture(), game::hatlapok(2));
    }
}

// Each action that switches the timer: how it leaves the timer for each ending of its dialog,
// and when the next tick falls.
void TestGame::timerTable_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<DialogResult>("answer");
    QTest::addColumn<bool>("onAfter");
    for (const char *action : {"pause", "homepage", "about", "highscores", "newgame"}) {
        // QByteArray compares the text; == between two const char pointers would compare
        // addresses. These two actions restart the timer on either answer, the other three on Ok
        // only.
        const bool always = QByteArray(action) == "about" || QByteArray(action) == "newgame";
        QTest::addRow("%s ok", action) << QString::fromLatin1(action) << DialogResult::Ok << true;
        QTest::addRow("%s cancel", action)
            << QString::fromLatin1(action) << DialogResult::Cancel << always;
    }
}

// The timer must be off while the dialog is open, and a restart must begin a whole new second. The
// 400 ms already run are dropped: if they were kept, the next tick would come after 600 ms and
// fail the check at 999.
void TestGame::timerTable()
{
    QFETCH(QString, action);
    QFETCH(DialogResult, answer);
    QFETCH(bool, onAfter);
    VirtualWorld w;
    w.game.InitGame();
    w.game.FormShow();
    w.advance(2400); // bonus 298, 400 ms into the third second
    // The homepage action opens the page and shows the pause dialog, so its answer has to be
    // scripted under that name.
    const QString dialog = action == QStringLiteral("homepage") ? QStringLiteral("pause") : action;
    w.dialogs.results[dialog] = {answer};
    w.dialogs.whileOpen = [&](const QString &) {
        QVERIFY(!w.timer.isOn());
        w.advance(3000); // stopped: no ticks while the dialog is open
    };
    if (action == QStringLiteral("pause"))
        w.game.Image2Click();
    else if (action == QStringLiteral("homepage"))
        w.game.Image5Click();
    else if (action == QStringLiteral("about"))
        w.game.LMDMMButton1Click();
    else if (action == QStringLiteral("highscores"))
        w.game.Image1Click();
    else
        w.game.newClick();
    QCOMPARE(w.dialogs.shown, QStringList{dialog});
    QCOMPARE(w.desktop.homePageOpened, action == QStringLiteral("homepage") ? 1 : 0);
    QCOMPARE(w.timer.isOn(), onAfter);
    // Just a confirmed new game resets the bonus. After "pause ok" it goes from 298 to 297 at the
    // full second, after "newgame ok" from 300 to 299, and after "pause cancel" it stays at 298.
    const qint32 expected =
        action == QStringLiteral("newgame") && answer == DialogResult::Ok ? 300 : 298;
    QCOMPARE(w.game.counters().Bonus(), expected);
    // Switched on again, the countdown starts a full second: nothing at 999 ms, a tick at 1000.
    w.advance(999);
    QCOMPARE(w.game.counters().Bonus(), expected);
    w.advance(1);
    QCOMPARE(w.game.counters().Bonus(), onAfter ? expected - 1 : expected);
}

void TestGame::storeErrorAtTheEndKeepsTheRecord()
{
    VirtualWorld w;
    // Nothing can be written (the settings file's folder is a plain file, say).
    w.store.setWritesFail(true);
    w.game.InitGame();
    w.dialogs.typeName = true;
    w.dialogs.nameToType = QStringLiteral("Zoe");
    w.playPerfectly();

    // The player reads what went wrong, once, and still sees the record in this run's table.
    QCOMPARE(w.errors.messages,
             QStringList{QStringLiteral("Failed to create key %1\nFailed to create key %2")
                             .arg(game::SettingsKey, game::HighScoreKey)});
    QCOMPARE(w.dialogs.shown.mid(w.dialogs.shown.size() - 2),
             (QStringList{QStringLiteral("nameentry"), QStringLiteral("highscores")}));
    const qint32 first = w.dialogs.scoreShown;
    QVERIFY(w.dialogs.tableShown.contains(game::TRekord{QStringLiteral("Zoe"), first}));
    QCOMPARE(w.game.board().CardsLeft, 48);
    QCOMPARE(w.game.newTag(), 1);
    w.game.newClick();
    QCOMPARE(w.dialogs.shown.last(), QStringLiteral("newgame"));

    // The next save that works stores it too.
    w.store.setWritesFail(false);
    w.dialogs.nameToType = QStringLiteral("Ann");
    w.playPerfectly();
    QCOMPARE(w.errors.messages.size(), 1);
    const game::SettingsStore &ini = w.store;
    QStringList stored;
    for (int rank = 1; rank <= 10; ++rank)
        stored << ini.ReadText(game::HighScoreKey, QStringLiteral("nev%1").arg(rank), {});
    QVERIFY2(stored.contains(QStringLiteral("Zoe")) && stored.contains(QStringLiteral("Ann")),
             qPrintable(stored.join(u',')));
}

void TestGame::unreadableValuesAtStartUpStillDealTheBoard()
{
    VirtualWorld w;
    // Values of other types than text: what "pont1=@ByteArray(x)" or "Sound=@Point(1 2)" read as
    // from the settings file.
    w.store.putNotText(game::HighScoreKey, QStringLiteral("pont1"));
    w.store.WriteText(game::HighScoreKey, QStringLiteral("nev1"), QStringLiteral("Zoe"));
    w.store.WriteNumber(game::HighScoreKey, QStringLiteral("pont2"), 390);
    w.store.putNotText(game::SettingsKey, QStringLiteral("Sound"));
    w.game.InitGame();
    QCOMPARE(w.errors.messages.size(), 1); // reported once
    QVERIFY(w.errors.messages.first().contains(QStringLiteral("pont1")));
    QCOMPARE(w.game.board().CardsLeft, 48);
    QVERIFY(w.game.board().card(48).hasParent());
    QVERIFY(w.game.SoundOn());
    QCOMPARE(w.game.HighScoreList().records().size(), 10);
    QCOMPARE(w.game.HighScoreList().records().first().Score, 400);
    QCOMPARE(w.game.HighScoreList().records().at(1).Score, 390);
}

// Runs on a QCoreApplication without a display, which is enough because the dialogs are scripted.
// The moc include below is needed since the Q_OBJECT class is defined in this source file, not in
// a header.
QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
