// The application object's opening of its platform. When Qt cannot open it (a display that goes
// away between the program's own check and Qt's connection, a plugin that fails to start), it
// ends the process in an abort, after a page of advice about reinstalling that helps nobody.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace ui {

// While it lives, Qt's messages are held back; if Qt gives up on the platform, the program
// prints failureLine instead, alone, and ends with status 1. opened() ends the watch once the
// application object is made: with a screen to show windows on, the held messages go on as they
// came and it returns true; with none (a framebuffer that would not start), it prints
// failureLine alone in their place and returns false, for the program to end with status 1.
class PlatformOpening {
public:
    explicit PlatformOpening(QString failureLine);
    ~PlatformOpening();
    PlatformOpening(const PlatformOpening &) = delete;
    PlatformOpening &operator=(const PlatformOpening &) = delete;

    bool opened();
};

// The one line that refuses a scale the screen cannot hold a window of this size at (in the
// window's own units), or empty when it can. Qt takes any number in QT_SCALE_FACTOR, and at 0,
// -1, nan or 1e30 the screen has no size in the window's units (at 1e-9 one larger than any
// window can be), while at 50 or 100 a window the size of the game's would take gigabytes of
// pixels and fail in the middle of drawing. A window may be larger than its screen (a scale of
// 1.5 on a small laptop), but not twice as large.
// ratio: the screen's device pixel ratio; geometry: its size in the window's units.
QString unfitScaleLine(qreal ratio, QRect geometry, QSize window);
// The same for the primary screen, once the application object is made.
QString unfitScaleLine(QSize window);

} // namespace ui
