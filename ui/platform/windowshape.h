// What the window system does with a shaped window's pixels, and a shape in the screen's own
// pixels where the window system takes one.
#pragma once

#include <QRegion>

class QWidget;

namespace ui {

// Whether every pixel of a window reaches the screen through a compositor that blends it: any
// Wayland desktop, and an X11 desktop with a compositing manager. Then a window is shaped by its
// transparent pixels; without one (a plain X server) by its shape alone, and it can be painted
// opaque, which is much cheaper.
bool windowsAreComposited();

// Cuts a top-level window to a region given in the screen's device pixels, finer than the
// logical pixels QWidget::setMask() takes when the screen is scaled by a fraction. Only the X11
// window system has such a call; elsewhere, or before the window exists, nothing happens and
// false is returned. Qt's own mask, which also decides where the mouse is caught, stays as it
// was set.
bool setDeviceShape(QWidget *window, const QRegion &devicePixels);

} // namespace ui
