// The application object's opening of its platform. When Qt cannot open it (a display that goes
// away between the program's own check and Qt's connection, a plugin that fails to start), it
// ends the process in an abort, after a page of advice about reinstalling that helps nobody.
#pragma once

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

} // namespace ui
