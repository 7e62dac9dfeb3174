// The game: the course of a game from start-up to its end, the judging of pairs, and the side
// panel's actions with their rules for the one-second timer.
#include "game/game.h"

#include "game/catalogueplaces.h"
#include "game/platformerror.h"
#include "game/settings.h"

namespace game {

using game::settings::Lastuser;
using game::settings::Pairs;
using game::settings::Sound;
using game::settings::Voice;

Game::Game(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_highScores{game::HighScoreList(BoardSizes[0].pairs),
                   game::HighScoreList(BoardSizes[1].pairs),
                   game::HighScoreList(BoardSizes[2].pairs),
                   game::HighScoreList(BoardSizes[3].pairs)},
      m_dealing(m_services.clock)
{
    static_assert(std::size(BoardSizes) == 4, "a table for each board");
}

game::HighScoreList &Game::highScores(int pairs)
{
    for (game::HighScoreList &table : m_highScores)
        if (table.pairs() == pairs)
            return table;
    return m_highScores.back();
}

const game::HighScoreList &Game::highScores(int pairs) const
{
    return const_cast<Game *>(this)->highScores(pairs);
}

void Game::setStartPairs(int pairs)
{
    m_startBoard = boardWithPairs(pairs);
}

Game::~Game() = default;

void Game::InitGame()
{
    // A value the store cannot read must not cost the player the board: it counts as absent,
    // start-up goes on, and the player hears about it once.
    QStringList problems;
    auto note = [&](const PlatformError &error) {
        if (!problems.contains(error.message()))
            problems.append(error.message());
    };

    m_regIni = m_services.openStore();
    // A write that had to keep a copy of a damaged settings file says where, once it is done.
    m_regIni->setNoticeHandler(
        [this](const QString &notice) { m_services.errors.reportNotice(notice); });
    for (game::HighScoreList &table : m_highScores)
        table.LoadHighScores(*m_regIni, note);
    try {
        m_soundOn = m_regIni->ReadFlag(Sound.key, Sound.name, Sound.defaultValue);
    } catch (const PlatformError &error) {
        note(error);
        m_soundOn = Sound.defaultValue;
    }
    emit soundSwitchShown(m_soundOn);
    try {
        if (!m_regIni->ReadText(Voice.key, Voice.name, QString()).isEmpty())
            m_voiceChosen = m_regIni->ReadFlag(Voice.key, Voice.name, Voice.defaultValue);
    } catch (const PlatformError &error) {
        note(error);
    }
    emit voiceSwitchShown(VoiceOn());
    // The board of a desktop shortcut, else the one chosen last; a number the game has no board
    // for is the default board.
    const BoardSize *board = m_startBoard;
    if (!board) {
        try {
            board = boardWithPairs(m_regIni->ReadNumber(Pairs.key, Pairs.name, Pairs.defaultValue));
        } catch (const PlatformError &error) {
            note(error);
        }
    }
    m_board.setSize(board ? *board : DefaultBoard);

    for (int i = 1; i <= Board::CardCount; ++i)
        m_board.setCard(i, new TKartya(this));
    m_board.CardsLeft = m_board.cardCount();
    m_counters.SetBonus(Counters::startBonus(m_board.size().pairs));
    m_counters.SetScore(0);
    m_dealing.LayoutBoard(m_board);
    m_services.timer1.switchOn();

    if (!problems.isEmpty())
        m_services.errors.reportError(problems.join(QLatin1Char('\n')));
}

void Game::FormShow()
{
    // A screen reader may have made itself known since start-up.
    emit voiceSwitchShown(VoiceOn());
    m_services.timer1.switchOff();
    m_services.timer1.switchOn();
}

void Game::cardClicked(TKartya &card)
{
    if (!card.Clickable)
        return;
    if (!card.FaceUp) {
        PlaySound(places::hangok::Turn);
        m_board.TurnUp(card);
        say(card.Tag(), false);
    }
    // Also reached for a click on the card already open; one card open is no pair.
    if (m_board.OpenCount == 2)
        EvaluatePair();
}

// The waits keep serving events, so the board is locked and the New game gate shut for the whole
// judgement: clicks and requests that arrive meanwhile find them closed.
void Game::EvaluatePair()
{
    m_board.LockCards();
    m_newTag = 0;
    TKartya &prev = *m_board.PrevCard;
    TKartya &last = *m_board.LastCard;
    const qint32 p = prev.Tag();
    if (p == last.Tag()) {
        if (p != Dealing::UnicornPair)
            m_counters.SetScore(m_counters.Score() + 10);
        emit pairJudged(true);
        PlaySound(p != Dealing::UnicornPair ? places::hangok::Pair : places::hangok::Unicorn);
        say(p, p != Dealing::UnicornPair);
        m_services.waiter.Delay(500);
        m_board.Remove(prev);
        m_board.Remove(last);
        if (p == Dealing::UnicornPair) {
            // The bonus is taken after the wait: the countdown went on during it.
            m_counters.SetScore(m_counters.Score() + m_counters.Bonus());
            m_form5Tag = m_counters.Bonus();
            m_counters.SetBonus(0);
            emit bonusConverted(m_form5Tag);
            m_services.dialogs.showUnicornBonus(m_form5Tag);
        }
    } else {
        m_counters.SetScore(m_counters.Score() - 1);
        emit pairJudged(false);
        m_services.waiter.Delay(1000);
        m_board.TurnDown(prev);
        m_board.TurnDown(last);
    }
    m_board.UnlockCards();
    m_newTag = 1;
    if (m_board.CardsLeft == 0)
        EndOfGame();
}

void Game::ResetBoard()
{
    for (int i = 1; i <= m_board.cardCount(); ++i) {
        TKartya &card = m_board.card(i);
        // Removed cards kept FaceUp, so this turns them down too.
        if (card.FaceUp)
            m_board.TurnDown(card);
        if (!card.Visible())
            card.setVisible(true);
    }
    m_newTag = 1;
    m_board.OpenCount = 0;
    m_board.CardsLeft = m_board.cardCount();
    m_counters.SetBonus(Counters::startBonus(m_board.size().pairs));
    m_counters.SetScore(0);
}

// Between games only. Every card of the old board is turned face down and back on the board
// before the new size counts, so a card a smaller board leaves out is ready for a larger one;
// then the new board's counters start, and its cards take their rows, columns and pairs.
void Game::useBoard(const BoardSize &size)
{
    ResetBoard();
    m_board.setSize(size);
    ResetBoard();
    m_dealing.LayoutBoard(m_board);
    emit boardLaidOut();
}

void Game::boardClick()
{
    if (m_newTag != 1)
        return;
    m_services.timer1.switchOff();
    qint32 pairs = m_board.size().pairs;
    if (m_services.dialogs.showBoardSize(pairs) == DialogResult::Ok) {
        if (const BoardSize *size = boardWithPairs(pairs)) {
            // Like a new game: the abandoned game's score is dropped.
            useBoard(*size);
            // The game goes on on the new board even if the choice cannot be remembered.
            try {
                m_regIni->WriteNumber(Pairs.key, Pairs.name, pairs);
            } catch (const PlatformError &error) {
                m_services.errors.reportError(error.message());
            }
        }
    }
    m_services.timer1.switchOn();
}

void Game::newClick()
{
    if (m_newTag != 1)
        return;
    m_services.timer1.switchOff();
    if (m_services.dialogs.showNewGame() == DialogResult::Ok) {
        // The abandoned game's score is dropped, not compared with the table.
        ResetBoard();
        m_dealing.DealCards(m_board);
        emit boardDealt();
    }
    m_services.timer1.switchOn();
}

// The countdown is not stopped here: it runs on behind the name entry and the game-won notice
// until the board is reset.
void Game::EndOfGame()
{
    const qint32 s = m_counters.Score();
    emit gameEnded(s);
    if (!HighScoreList().qualifies(s)) {
        if (m_services.dialogs.showGameWon(s) == DialogResult::Ok) {
            m_services.timer1.switchOn();
            ResetBoard();
            m_dealing.DealCards(m_board);
            emit boardDealt();
        } else {
            m_services.desktop.terminate();
        }
        return;
    }
    QString name = m_regIni->ReadText(Lastuser.key, Lastuser.name, Lastuser.defaultValue);
    if (m_services.dialogs.showNameEntry(s, name) == DialogResult::Ok)
        StoreHighScore(name, s);
    PlaySound(places::hangok::HighScore);
    ShowHighScores();
    ResetBoard();
    m_dealing.DealCards(m_board);
    emit boardDealt();
}

// Stored exactly as typed: not trimmed, and it may be empty. A store that fails must not cost the
// player the record: the table of this run holds it all the same (the next save that works
// stores it too), the player reads what went wrong, and the game goes on to show the table.
void Game::StoreHighScore(const QString &name, qint32 score)
{
    QStringList problems;
    try {
        m_regIni->WriteText(Lastuser.key, Lastuser.name, name);
    } catch (const PlatformError &error) {
        problems.append(error.message());
    }
    try {
        highScores(m_board.size().pairs).InsertHighScore(name, score, *m_regIni);
    } catch (const PlatformError &error) {
        if (!problems.contains(error.message()))
            problems.append(error.message());
    }
    if (!problems.isEmpty())
        m_services.errors.reportError(problems.join(QLatin1Char('\n')));
}

void Game::Timer1Timer()
{
    if (m_counters.Bonus() > 0)
        m_counters.SetBonus(m_counters.Bonus() - 1);
}

void Game::Image1Click()
{
    ShowHighScores();
}

void Game::ShowHighScores()
{
    m_services.timer1.switchOff();
    if (m_services.dialogs.showHighScores(HighScoreList().records()) == DialogResult::Ok)
        m_services.timer1.switchOn();
}

// The switch takes effect for this run before it is stored, so a store that cannot be written
// still silences the game.
void Game::Image3Click()
{
    m_soundOn = !m_soundOn;
    emit soundSwitchShown(m_soundOn);
    m_regIni->WriteFlag(Sound.key, Sound.name, m_soundOn);
}

bool Game::VoiceOn() const
{
    if (m_voiceChosen)
        return *m_voiceChosen;
    return !(m_services.screenReaderRunning && m_services.screenReaderRunning());
}

// As the sound switch: in effect at once, stored after.
void Game::voiceClick()
{
    m_voiceChosen = !VoiceOn();
    emit voiceSwitchShown(*m_voiceChosen);
    m_regIni->WriteFlag(Voice.key, Voice.name, *m_voiceChosen);
}

void Game::screenReaderChanged()
{
    emit voiceSwitchShown(VoiceOn());
}

void Game::say(qint32 pair, bool withLetter)
{
    if (m_soundOn && VoiceOn())
        emit nameSaid(pair, withLetter);
}

void Game::Image2Click()
{
    m_services.timer1.switchOff();
    if (m_services.dialogs.showPause() == DialogResult::Ok)
        m_services.timer1.switchOn();
}

void Game::LMDMMButton1Click()
{
    m_services.timer1.switchOff();
    m_services.dialogs.showAbout();
    m_services.timer1.switchOn();
}

void Game::Image5Click()
{
    m_services.timer1.switchOff();
    m_services.desktop.openHomePage();
    if (m_services.dialogs.showPause() == DialogResult::Ok)
        m_services.timer1.switchOn();
}

// A sound the output refuses is reported, and the step that asked for it goes on: a pair judged
// with a broken sound card must still leave the board unlocked.
void Game::PlaySound(int n)
{
    if (!m_soundOn)
        return;
    try {
        m_services.sound.PlayWave(n);
    } catch (const PlatformError &error) {
        m_services.errors.reportError(error.message());
    }
}

} // namespace game
