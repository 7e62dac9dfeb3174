// Work that the player does not see yet waits until the main window's first frame is on the
// screen: a task given here runs once, right after the first time a widget has been painted (and
// so handed to the window system).
#pragma once

#include <QWidget>

#include <functional>

namespace ui {

void afterFirstPaint(QWidget *widget, std::function<void()> task);

} // namespace ui
