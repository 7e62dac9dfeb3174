// The rules' services in virtual time: a clock that moves only when told, the one-second
// timer on that clock, waits that advance it, dialogs that answer from a script, and recorders
// for sound, desktop and errors. A whole game plays in milliseconds.
#pragma once

#include "game/game.h"
#include "tests/support/memorystore.h"
#include "tests/support/sound.h"

#include <QMap>
#include <QStringList>

#include <deque>
#include <functional>

namespace testing {

class VirtualClock : public game::Clock {
public:
    quint32 now = 0;
    // The high-resolution counter; empty to act as a machine without one.
    std::optional<quint64> counter;
    // When set, the counter reads this constant: every reseed of a deal then sees one value.
    bool counterFollowsTime = true;

    quint32 tickCount() const override { return now; }
    std::optional<quint64> performanceCounter() const override
    {
        if (!counter)
            return std::nullopt;
        return counterFollowsTime ? *counter + now : *counter;
    }
};

class VirtualTimer : public game::Timer {
public:
    explicit VirtualTimer(VirtualClock &clock) : m_clock(clock) {}

    bool isOn() const override { return m_on; }
    void switchOn() override
    {
        if (m_on)
            return;
        m_on = true;
        dueAt = m_clock.now + 1000;
        ++switchedOn;
    }
    void switchOff() override
    {
        m_on = false;
        ++switchedOff;
    }

    quint32 dueAt = 0;
    int switchedOn = 0;
    int switchedOff = 0;

private:
    VirtualClock &m_clock;
    bool m_on = true; // on from the main window's creation
};

struct ScriptedDialogs : game::Dialogs {
    // Every dialog shown, by name, in order.
    QStringList shown;
    // Results to give, per dialog; Ok when the script runs dry.
    QMap<QString, std::deque<game::DialogResult>> results;
    // Runs while a dialog is open, before it answers (to check state behind it).
    std::function<void(const QString &)> whileOpen;
    QString nameToType;
    bool typeName = false;
    QString nameOffered;
    QList<game::TRekord> tableShown;
    qint32 bonusShown = -1;
    qint32 scoreShown = -1;

    game::DialogResult answer(const QString &dialog)
    {
        shown.append(dialog);
        if (whileOpen)
            whileOpen(dialog);
        auto &queue = results[dialog];
        if (queue.empty())
            return game::DialogResult::Ok;
        const game::DialogResult r = queue.front();
        queue.pop_front();
        return r;
    }
    game::DialogResult showPause() override { return answer(QStringLiteral("pause")); }
    game::DialogResult showHighScores(const QList<game::TRekord> &table) override
    {
        tableShown = table;
        return answer(QStringLiteral("highscores"));
    }
    game::DialogResult showNameEntry(qint32 score, QString &name) override
    {
        scoreShown = score;
        nameOffered = name;
        if (typeName)
            name = nameToType;
        return answer(QStringLiteral("nameentry"));
    }
    game::DialogResult showUnicornBonus(qint32 bonus) override
    {
        bonusShown = bonus;
        return answer(QStringLiteral("unicorn"));
    }
    game::DialogResult showGameWon(qint32 score) override
    {
        scoreShown = score;
        return answer(QStringLiteral("gamewon"));
    }
    game::DialogResult showAbout() override { return answer(QStringLiteral("about")); }
    game::DialogResult showNewGame() override { return answer(QStringLiteral("newgame")); }
    // The board chooser picks boardToPick.
    qint32 boardToPick = 24;
    qint32 boardOffered = -1;
    game::DialogResult showBoardSize(qint32 &pairs) override
    {
        boardOffered = pairs;
        pairs = boardToPick;
        return answer(QStringLiteral("board"));
    }
};

struct RecordingDesktop : game::Desktop {
    int homePageOpened = 0;
    bool terminated = false;
    void openHomePage() override { ++homePageOpened; }
    void terminate() override { terminated = true; }
};

struct RecordingErrors : game::ErrorReporter {
    QStringList messages;
    QStringList notices;
    void reportError(const QString &message) override { messages.append(message); }
    void reportNotice(const QString &message) override { notices.append(message); }
};

// The whole world of one game, with its settings in a store of its own in memory.
class VirtualWorld : public game::Waiter {
public:
    VirtualWorld();

    // Lets virtual time pass, delivering the timer's ticks as they fall due.
    void advance(qint64 ms);
    void Delay(qint32 ms) override;

    // Cards by pair: the two card indices of each pair number.
    QMap<qint32, QList<int>> pairs() const;
    void click(int index) { game.board().card(index).Click(); }
    // Two different cards of two different pairs, both face down.
    std::pair<int, int> mismatch() const;
    // Finds every pair, the unicorn at the given turn (-1: wherever it falls in pair order).
    void playPerfectly(int unicornAt = -1);

    VirtualClock clock;
    VirtualTimer timer;
    ScriptedDialogs dialogs;
    RecordingSound sound;
    RecordingDesktop desktop;
    RecordingErrors errors;
    QList<qint32> waits;
    std::function<void(qint32)> duringWait;
    MemoryStore store;
    // Whether the game finds a screen reader running.
    bool screenReader = false;
    // Opens the game's store at start-up: `store`, unless a test puts another in its place first.
    std::function<std::unique_ptr<game::SettingsStore>()> openStore;

    game::Game game;
};

} // namespace testing
