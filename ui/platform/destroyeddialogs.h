// Dialogs whose window another program destroys (xdotool windowclose, a desktop tool that kills
// windows): the dialog would stay open with no window to answer it, and, modal, block the game
// for good.
#pragma once

#include <QAbstractNativeEventFilter>

namespace ui {

// While it lives, a shown dialog whose native window is destroyed from outside ends as the
// system's close ends it (rejected), and gets a new native window the next time it is shown.
// Only X11 lets another program destroy a window; elsewhere this does nothing.
class DestroyedDialogs : public QAbstractNativeEventFilter {
public:
    // Needs the application object, unless there is none yet (then it does nothing).
    DestroyedDialogs();
    ~DestroyedDialogs() override;
    DestroyedDialogs(const DestroyedDialogs &) = delete;
    DestroyedDialogs &operator=(const DestroyedDialogs &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
};

} // namespace ui
