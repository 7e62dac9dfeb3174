// The program's event loop: the one clock, the waits that keep the user interface alive, modal
// showing, the error box, and ending the program cleanly even when the end is asked for in the
// middle of a pair judgement.
#pragma once

#include "game/platform.h"
#include "ui/platform/destroyeddialogs.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace ui {

class Skin;

// Milliseconds and the high-resolution count from one monotonic clock.
class MonotonicClock : public game::Clock {
public:
    MonotonicClock();
    quint32 tickCount() const override;
    std::optional<quint64> performanceCounter() const override;

private:
    QElapsedTimer m_clock;
};

class EventLoop : public QObject, public game::Waiter, public game::ErrorReporter {
    Q_OBJECT
public:
    explicit EventLoop(QObject *parent = nullptr);
    // An event loop whose waits measure their time on another clock: a test's, on which time passes
    // only when the test says so.
    explicit EventLoop(const game::Clock &clock, QObject *parent = nullptr);

    // The program's clock: behind the deals, and what the waits measure their time by.
    const game::Clock &clock() const { return *m_time; }

    // Waits on the event loop until ms have passed: timers, paints, clicks and dialogs are
    // served meanwhile, and the processor sleeps between events.
    void Delay(qint32 ms) override;
    // A drag of the window by this skin, begun during a wait, runs to its end inside the wait, as
    // it would inside the system's own move loop: the cards of a judgement stay in view while the
    // window moves, and the wait returns once the skin is let go and its time has passed.
    void holdWaitsWhileDragged(Skin &skin);

    // Shows a dialog modally and returns its result; after the end of the program was asked for,
    // returns Cancel without showing it.
    game::DialogResult execModal(QDialog &dialog);

    // The error box: captioned with the program's title; the program goes on afterwards.
    void reportError(const QString &message) override;
    // The same box with the information icon: nothing went wrong that the player must mend.
    void reportNotice(const QString &message) override;
    // Before the main window is on the screen there is nothing for an error box to stand over:
    // errors raised meanwhile (a value the store could not read at start-up) are kept, and shown
    // once the window is up.
    void holdMessages() { m_holdMessages = true; }
    void showHeldMessages();

    // Runs an event handler of the game; an error it raises ends the handler and is shown.
    // No exception crosses the toolkit's event dispatch.
    void guarded(const std::function<void()> &handler);

    // Ends the program once control is back in the main event loop. A wait in progress runs
    // out and a judgement completes first; dialogs shown from now on close at once.
    void requestQuit();
    bool quitRequested() const { return m_quitRequested; }

    // What ending the program does once no nested loop runs: by default it ends the main event
    // loop. A test that starts the program many times in one process records the end instead.
    void setEnding(std::function<void()> end) { m_endProgram = std::move(end); }

    // Nested loops running now (waits, modal dialogs, message boxes).
    int nestingDepth() const { return m_nestedLoops; }

    // Held by a wait of the game's that runs outside the event loop (a test's wait in virtual
    // time), so that an end asked for meanwhile waits until it is done, as for the event loop's own
    // waits.
    class NestedLoop {
    public:
        explicit NestedLoop(EventLoop &eventLoop) : m_eventLoop(eventLoop)
        {
            m_eventLoop.enterNested();
        }
        ~NestedLoop() { m_eventLoop.leaveNested(); }
        NestedLoop(const NestedLoop &) = delete;
        NestedLoop &operator=(const NestedLoop &) = delete;

    private:
        EventLoop &m_eventLoop;
    };

private:
    void enterNested();
    void leaveNested();
    enum class Message { Error, Notice };
    void showMessage(Message kind, const QString &message);

    MonotonicClock m_clock;
    const game::Clock *m_time = &m_clock;
    bool dragging();

    std::vector<QPointer<Skin>> m_dragged;
    int m_nestedLoops = 0;
    bool m_quitRequested = false;
    QDialog *m_openDialog = nullptr;
    bool m_holdMessages = false;
    QList<std::pair<Message, QString>> m_heldMessages;
    std::function<void()> m_endProgram;
    // A modal dialog whose window another program destroys ends as if closed, and the game goes
    // on.
    DestroyedDialogs m_destroyedDialogs;
};

} // namespace ui
