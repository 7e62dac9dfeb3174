// The program's event loop: the clock, the waits, modal showing, the error box and a clean end.
#include "ui/platform/eventloop.h"

#include "ui/controls/skin.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace ui {

MonotonicClock::MonotonicClock()
{
    m_clock.start();
}

quint32 MonotonicClock::tickCount() const
{
    return quint32(quint64(m_clock.elapsed()));
}

std::optional<quint64> MonotonicClock::performanceCounter() const
{
    return quint64(std::chrono::steady_clock::now().time_since_epoch().count());
}

namespace {
// How often a wait held by a drag past its time looks whether the drag has ended.
constexpr qint64 DragPoll = 50;
} // namespace

EventLoop::EventLoop(QObject *parent)
    : QObject(parent), m_endProgram([] { QCoreApplication::exit(0); })
{
}

EventLoop::EventLoop(const game::Clock &clock, QObject *parent) : EventLoop(parent)
{
    m_time = &clock;
}

void EventLoop::enterNested()
{
    ++m_nestedLoops;
}

void EventLoop::leaveNested()
{
    --m_nestedLoops;
    // Quitting from inside a nested loop would end every loop at once, the waits included; so the
    // end waits until the outermost nested loop is done.
    if (m_nestedLoops == 0 && m_quitRequested)
        m_endProgram();
}

void EventLoop::holdWaitsWhileDragged(Skin &skin)
{
    m_dragged.emplace_back(&skin);
}

bool EventLoop::dragging()
{
    return std::any_of(m_dragged.begin(), m_dragged.end(),
                       [](const QPointer<Skin> &skin) { return skin && skin->isDragging(); });
}

void EventLoop::Delay(qint32 ms)
{
    enterNested();
    const quint32 start = m_time->tickCount();
    // Differences of the wrapping millisecond count stay right across its wrap.
    auto left = [&] { return qint64(ms) - qint64(quint32(m_time->tickCount() - start)); };
    // A timer at the deadline wakes the blocking wait below; in between the processor sleeps
    // until an event arrives. The deadline is measured, so neither an early wake-up nor a dialog
    // opened meanwhile can end the wait before its time.
    // The timer is armed again whenever it has fired short of the deadline, since nothing else
    // may come to wake the wait before the next bonus tick a second later. Past the deadline, a
    // drag in progress holds the wait; the timer then looks again every little while, since a
    // move run by the system may end without an event.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (qint64 remaining = left(); remaining > 0 || dragging(); remaining = left()) {
        if (!wake.isActive())
            wake.start(int(std::max<qint64>(remaining, DragPoll)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    leaveNested();
}

game::DialogResult EventLoop::execModal(QDialog &dialog)
{
    if (m_quitRequested)
        return game::DialogResult::Cancel;
    enterNested();
    QDialog *outer = m_openDialog;
    m_openDialog = &dialog;
    QWidget *owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QPointer<QWidget> back = owner ? owner->focusWidget() : nullptr;
    const int result = dialog.exec();
    m_openDialog = outer;
    leaveNested();
    // The keyboard goes back to the control that opened the dialog. Without a window manager
    // nobody else would give it back: the closed dialog leaves it to the root window.
    if (owner && owner->isVisible() && !owner->isMinimized() && !m_quitRequested) {
        owner->activateWindow();
        if (back && back->isVisible() && back->window() == owner)
            back->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result == QDialog::Accepted && !m_quitRequested ? game::DialogResult::Ok
                                                           : game::DialogResult::Cancel;
}

void EventLoop::reportError(const QString &message)
{
    showMessage(Message::Error, message);
}

void EventLoop::reportNotice(const QString &message)
{
    showMessage(Message::Notice, message);
}

void EventLoop::showMessage(Message kind, const QString &message)
{
    if (m_quitRequested)
        return;
    if (m_holdMessages) {
        m_heldMessages.append({kind, message});
        return;
    }
    enterNested();
    // Over the window the player looks at: the active one, or else any that is on the screen
    // (without a window manager nothing may be active).
    QWidget *over = QApplication::activeWindow();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!over && w->isVisible() && !w->isMinimized())
            over = w;
    QMessageBox box(kind == Message::Notice ? QMessageBox::Information : QMessageBox::Critical,
                    QStringLiteral("Pairlings"), message, QMessageBox::Ok, over);
    box.exec();
    leaveNested();
}

void EventLoop::showHeldMessages()
{
    m_holdMessages = false;
    for (const auto &[kind, message] : std::exchange(m_heldMessages, {}))
        showMessage(kind, message);
}

void EventLoop::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const game::PlatformError &error) {
        reportError(error.message());
    } catch (const std::exception &error) {
        reportError(QString::fromUtf8(error.what()));
    }
}

void EventLoop::requestQuit()
{
    m_quitRequested = true;
    if (m_openDialog)
        m_openDialog->reject();
    if (m_nestedLoops == 0)
        m_endProgram();
}

} // namespace ui
