// The game from its command line to its end: what the program's entry runs, and with it the test
// build's scripted program, which only adds its input.
#pragma once

#include <functional>

namespace ui {

// Answers the command line, opens the application, builds the program and shows it, then runs
// it to its end; returns the exit status. shown runs once, right after the main window is shown.
int runGame(int argc, char **argv, const std::function<void()> &shown = {});

} // namespace ui
