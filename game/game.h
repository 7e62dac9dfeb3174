// The game: the board, the deal, the counters and the course of a game from start-up to its end,
// with the side panel's actions and their rules for the one-second timer. One object owns all of
// the game's state; the main window owns the game and wires its signals to the widgets.
#pragma once

#include "game/board.h"
#include "game/counters.h"
#include "game/dealing.h"
#include "game/highscores.h"
#include "game/platform.h"
#include "game/settingsstore.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace game {

// Everything the game reaches outside itself. The store is created by the game's start-up.
struct Services {
    const Clock &clock;
    Waiter &waiter;
    Timer &timer1;
    WaveOutput &sound;
    Dialogs &dialogs;
    Desktop &desktop;
    ErrorReporter &errors;
    // Makes the settings store; the program opens the per-user store, a test a file of its own.
    std::function<std::unique_ptr<SettingsStore>()> openStore;
    // Whether a screen reader is running now; none: never.
    std::function<bool()> screenReaderRunning = {};
};

class Game : public QObject {
    Q_OBJECT
public:
    explicit Game(Services services, QObject *parent = nullptr);
    ~Game() override;

    // The board the next start-up deals, for this run only (a desktop shortcut's board): the
    // remembered choice is neither read nor changed. A number of pairs the game has no board for
    // is ignored.
    void setStartPairs(int pairs);
    // Start-up, once, while the main window is being created.
    void InitGame();
    // The main window being shown at start-up: the countdown's first second starts now.
    void FormShow();

    // A click on a card, from its control.
    void cardClicked(TKartya &card);

    // The side panel and the timer. The handlers keep the names they have always had, which
    // match their controls only in part: Image1Click serves High scores, Image2Click Pause and
    // Image5Click Visit homepage.
    void newClick();
    void Timer1Timer();
    void Image1Click();
    void Image3Click();
    // The voice switch.
    void voiceClick();
    // A screen reader came or went: the voice switch shows again what it now means.
    void screenReaderChanged();
    void Image2Click();
    void LMDMMButton1Click();
    void Image5Click();
    // The board chooser: a new game on the board the player picks, remembered for the next run.
    // Like New game, refused while a pair is judged.
    void boardClick();

    // The high-score table, from the High scores button and from the end of a game.
    void ShowHighScores();

    void PlaySound(int n);

    const Board &board() const { return m_board; }
    Board &board() { return m_board; }
    const Counters &counters() const { return m_counters; }
    Counters &counters() { return m_counters; }
    Dealing &dealing() { return m_dealing; }
    // The table of the board in play.
    const game::HighScoreList &HighScoreList() const { return highScores(m_board.size().pairs); }
    // The table of a board, by its pairs (one the game has).
    const game::HighScoreList &highScores(int pairs) const;
    bool SoundOn() const { return m_soundOn; }
    // Whether the cards' names are said (while the sound is on too): the parent's choice, or
    // while there is none, on unless a screen reader is running.
    bool VoiceOn() const;
    // The New game gate: 1 while a new-game request is served, 0 while a pair is judged.
    qint32 newTag() const { return m_newTag; }
    // The bonus the unicorn dialog shows.
    qint32 form5Tag() const { return m_form5Tag; }

signals:
    void soundSwitchShown(bool on);
    void voiceSwitchShown(bool on);
    // A card's name is to be said (a card turned face up), or its pair's letter and then the
    // name (a pair found; the unicorn's pair says its name alone). Only while sound and voice
    // are on; each replaces the one still being said.
    void nameSaid(qint32 pair, bool withLetter);
    // The course of play as it is told to a player who cannot see the board: the verdict on a
    // pair once the score has changed, the unicorn's bonus once it is in the score, and the end
    // of a game before its dialog opens.
    void pairJudged(bool pair);
    void bonusConverted(qint32 bonus);
    void gameEnded(qint32 score);
    // A new board is dealt, after the new-game question or at the end of a game.
    void boardDealt();
    // Another board is laid out: its cards are at their new rows and columns, face down.
    void boardLaidOut();

private:
    void EvaluatePair();
    void ResetBoard();
    void EndOfGame();
    void StoreHighScore(const QString &name, qint32 score);
    void useBoard(const BoardSize &size);
    game::HighScoreList &highScores(int pairs);
    void say(qint32 pair, bool withLetter);

    Services m_services;
    std::unique_ptr<SettingsStore> m_regIni;
    // One table for each board, in the order of BoardSizes.
    std::array<game::HighScoreList, std::size(BoardSizes)> m_highScores;
    const BoardSize *m_startBoard = nullptr;
    Board m_board;
    Dealing m_dealing;
    Counters m_counters;
    bool m_soundOn = true;
    // The parent's choice of voice, when they have made one.
    std::optional<bool> m_voiceChosen;
    qint32 m_newTag = 1;
    qint32 m_form5Tag = 0;
};

} // namespace game
