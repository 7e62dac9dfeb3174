// The command line: what the program answers before it opens a window, so that --help and
// --version work without any display, and a display that cannot be opened is one clear line.
#pragma once

#include <QString>

#include <optional>

namespace ui {

// Runs first in main(), before the application object exists. Answers --help and --version and
// refuses what it does not know. Returns the exit status when the program is to end here;
// nothing when it is to go on and start the game.
// Qt's own options (-platform, -display, -style...) pass through untouched, for Qt to take.
// A board asked for with --pairs N, one the game has, goes to `pairs`; one it has not ends here
// with status 2.
std::optional<int> handleCommandLine(int argc, char **argv, std::optional<int> *pairs = nullptr);

// The one line for a start whose platform Qt cannot open (no display, a display nobody answers
// on or that hangs up, a platform Qt does not have): what was tried, in Qt's own order.
QString cannotOpenPlatformLine(int argc, char **argv);

} // namespace ui
