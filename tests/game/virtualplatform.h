// A platform for the rules in virtual time: a clock that moves only when told, the one-second
// timer on that clock, waits that advance it, dialogs that answer from a script, and recorders
// for sound, desktop and errors. A whole game plays in milliseconds.
#pragma once

#include "game/game.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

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
    QList<store::TRekord> tableShown;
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
    game::DialogResult showHighScores(const QList<store::TRekord> &table) override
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
};

struct RecordingSound : game::WaveOutput {
    QList<int> played;
    bool refuse = false;
    void PlayWave(int sound) override
    {
        if (refuse)
            throw store::PlatformError(QStringLiteral("Cannot play the sound"));
        played.append(sound);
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
    void reportError(const QString &message) override { messages.append(message); }
};

// The whole world of one game, with its store in a file of its own.
class VirtualWorld : public game::Waiter {
public:
    VirtualWorld()
        : timer(clock),
          game(game::Platform{clock, *this, timer, sound, dialogs, desktop, errors,
                              [this] { return std::make_unique<store::RegIni>(iniFile()); }})
    {
        clock.counter = 12345;
    }

    QString iniFile() const { return dir.filePath(QStringLiteral("Pairlings.ini")); }

    // Lets virtual time pass, delivering the timer's ticks as they fall due.
    void advance(qint64 ms)
    {
        const quint32 end = clock.now + quint32(ms);
        while (timer.isOn() && qint64(timer.dueAt - clock.now) <= qint64(end - clock.now)) {
            clock.now = timer.dueAt;
            timer.dueAt += 1000;
            game.Timer1Timer();
        }
        clock.now = end;
    }

    void Delay(qint32 ms) override
    {
        waits.append(ms);
        if (duringWait)
            duringWait(ms);
        advance(ms);
    }

    // Cards by pair: the two card indices of each pair number.
    QMap<qint32, QList<int>> pairs() const
    {
        QMap<qint32, QList<int>> byPair;
        for (int i = 1; i <= game::Board::CardCount; ++i)
            byPair[game.board().card(i).Tag()].append(i);
        return byPair;
    }
    void click(int index) { game.board().card(index).Click(); }
    // Two different cards of two different pairs, both face down.
    std::pair<int, int> mismatch() const
    {
        const auto byPair = pairs();
        int first = 0;
        for (auto it = byPair.begin(); it != byPair.end(); ++it) {
            for (int i : it.value()) {
                if (!game.board().card(i).Visible())
                    continue;
                if (!first)
                    first = i;
                else if (game.board().card(first).Tag() != game.board().card(i).Tag())
                    return {first, i};
            }
        }
        return {0, 0};
    }
    // Finds every pair, the unicorn at the given turn (-1: wherever it falls in pair order).
    void playPerfectly(int unicornAt = -1)
    {
        auto byPair = pairs();
        QList<qint32> order = byPair.keys();
        if (unicornAt >= 0) {
            order.removeAll(0);
            order.insert(unicornAt, 0);
        }
        for (qint32 pair : order) {
            advance(1500);
            click(byPair[pair][0]);
            click(byPair[pair][1]);
        }
    }

    QTemporaryDir dir;
    VirtualClock clock;
    VirtualTimer timer;
    ScriptedDialogs dialogs;
    RecordingSound sound;
    RecordingDesktop desktop;
    RecordingErrors errors;
    QList<qint32> waits;
    std::function<void(qint32)> duringWait;
    game::Game game;
};

} // namespace testing
