// Dialogs whose window another program destroys.
#include "ui/platform/destroyeddialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <xcb/xcb.h>
#define PAIRLINGS_XCB_EVENTS 1
#endif

namespace ui {

namespace {

// Closes the dialog as the system's close does, from the event loop rather than from inside
// the window system's event handling. Its native window is gone: Qt keeps the dead one's
// handle, so the next showing would map nothing. It is released here and made anew when the
// dialog is next shown.
void closeDestroyed(QDialog *dialog)
{
    QMetaObject::invokeMethod(
        dialog,
        [dialog = QPointer<QDialog>(dialog)] {
            if (!dialog)
                return;
            dialog->reject();
            if (QWindow *window = dialog->windowHandle())
                window->destroy();
        },
        Qt::QueuedConnection);
}

} // namespace

DestroyedDialogs::DestroyedDialogs()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installNativeEventFilter(this);
}

DestroyedDialogs::~DestroyedDialogs()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool DestroyedDialogs::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef PAIRLINGS_XCB_EVENTS
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t *>(event)->window;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(top);
        if (dialog && dialog->isVisible() && top->internalWinId() == WId(gone))
            closeDestroyed(dialog);
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // Qt's own handling of the event goes on as before.
    return false;
}

} // namespace ui
