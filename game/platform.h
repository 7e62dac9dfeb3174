// What the rules need from the world around them: time, waiting, the one-second timer, sound,
// dialogs, the desktop and error reporting. The program implements these on Qt; tests implement
// them on a virtual clock with scripted dialog results, so a whole game plays in milliseconds.
#pragma once

#include "game/platformerror.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace game {

struct TRekord;

// A dialog ends with OK or Cancel; callers test for OK only.
enum class DialogResult { Ok = 1, Cancel = 2 };

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some start; wraps to 0 after 2^32 ms.
    virtual quint32 tickCount() const = 0;
    // A high-resolution counter, when the machine has one.
    virtual std::optional<quint64> performanceCounter() const = 0;
};

// Waits while the user interface goes on serving its events (timer ticks, paints, clicks,
// dialogs). Returns only once at least ms milliseconds have passed.
class Waiter {
public:
    virtual ~Waiter() = default;
    virtual void Delay(qint32 ms) = 0;
};

// The one-second timer that drives the bonus countdown. Switching it on while it runs changes
// nothing; switching it on while it is off starts a full new second.
class Timer {
public:
    virtual ~Timer() = default;
    virtual bool isOn() const = 0;
    virtual void switchOn() = 0;
    virtual void switchOff() = 0;
};

// Hands one sound of the sound list to the output, asynchronously, replacing the program's sound
// still playing. Does nothing without an output device; throws game::PlatformError when the output
// refuses to start it.
class WaveOutput {
public:
    virtual ~WaveOutput() = default;
    virtual void PlayWave(int sound) = 0;
};

// The dialogs, each shown modally; the caller reads the result.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual DialogResult showPause() = 0;
    virtual DialogResult showHighScores(const QList<game::TRekord> &table) = 0;
    // name holds the last name on the way in and what the player typed on the way out.
    virtual DialogResult showNameEntry(qint32 score, QString &name) = 0;
    virtual DialogResult showUnicornBonus(qint32 bonus) = 0;
    virtual DialogResult showGameWon(qint32 score) = 0;
    virtual DialogResult showAbout() = 0;
    virtual DialogResult showNewGame() = 0;
    // The board chooser: pairs holds the board in play on the way in and the board picked on the
    // way out, when the result is OK.
    virtual DialogResult showBoardSize(qint32 &pairs)
    {
        Q_UNUSED(pairs);
        return DialogResult::Cancel;
    }
};

// What the game asks of the desktop session.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens the maker's home page in the user's browser; failures are not reported.
    virtual void openHomePage() = 0;
    // Ends the program once control is back in the main event loop.
    virtual void terminate() = 0;
};

// Shows a message to the player (a message box captioned with the program's title): an error, or
// a notice of something done that went well (where a damaged settings file was kept).
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;
    virtual void reportError(const QString &message) = 0;
    virtual void reportNotice(const QString &message) = 0;
};

} // namespace game
