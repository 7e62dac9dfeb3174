// Scripted input for end-to-end tests on desktops where no outside program can move the pointer
// (Wayland): the scripted program listens from its start.
#pragma once

namespace testing {

// Reads commands from standard input, one a line, and answers each on standard output with "ok",
// "yes", "no" or "error: ..." once it is done:
//   move WINDOW/CONTROL [X Y]    the pointer onto the control (at X, Y in it; its centre if not)
//   click WINDOW/CONTROL [X Y]   the pointer there, then a left click
//   key KEY                      a key pressed and released in the active window (Return, Tab,
//                                Space, Escape)
//   visible WINDOW[/CONTROL]     yes or no
// WINDOW is a top-level window's object name (Form1, form2 ... form9, LMDShapeHint1). The input
// enters the program where the window system's would, so the pointer's rest, the hints, hover
// faces, modal blocking and the focus all behave as for a player.
void listenForScriptedInput();

} // namespace testing
