// The game as it ships, with scripted input on its standard input: what the end-to-end tests on
// Wayland drive, since nothing outside a Wayland program can move its pointer. Built only with
// the tests; the game itself has no such door.
#include "tests/e2e/scripted/scriptedinput.h"
#include "ui/app/rungame.h"

int main(int argc, char **argv)
{
    return ui::runGame(argc, argv, testing::listenForScriptedInput);
}
