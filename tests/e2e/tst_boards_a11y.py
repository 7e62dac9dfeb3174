#!/usr/bin/python3
"""Each smaller board as a screen reader meets it: on the X server the test suite starts, with a
private session bus and AT-SPI bus of its own (the screen-reader test's), read through pyatspi.
The main window holds exactly the board's cards, each named by that board's grid and as large on
the screen as the board draws it; the board chooser is there, named.

Usage: tst_boards_a11y.py PROGRAM. Exit status 77 when something it needs is missing."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tst_accessibility import (LAUNCHER, PATIENCE, Failure, Processes, check,  # noqa: E402
                               private_desktop, role_of, skip, wait_until)

# The boards and the size of their cards on the screen: rows, columns, card width and height.
BOARDS = {3: (2, 3, 111, 129), 6: (3, 4, 111, 129), 10: (4, 5, 111, 129)}


def states(pyatspi, o):
    return {pyatspi.stateToString(s) for s in o.getState().getStates()}


def main_window(pyatspi, pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            for w in app:
                if w is not None and w.name == "Pairlings" and "showing" in states(pyatspi, w):
                    return w
    return None


def check_board(pyatspi, frame, pairs):
    rows, columns, width, height = BOARDS[pairs]
    cards = [c for c in frame if role_of(c) == "push button" and c.name.startswith("Card ")]
    names = sorted(c.name for c in cards)
    want = sorted("Card %d of row %d, face down" % (c + 1, r + 1)
                  for r in range(rows) for c in range(columns))
    check(names == want, "%d pairs: the cards on the bus are %s" % (pairs, names))
    for c in cards:
        e = c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        check((e.width, e.height) == (width, height),
              "%d pairs: %s is %d x %d on the screen" % (pairs, c.name, e.width, e.height))
    buttons = [c.name for c in frame if role_of(c) == "push button"]
    check("Board size" in buttons, "%d pairs: no board chooser among %s" % (pairs, buttons))
    # The cards, the counters, side panel and voice disc, the board disc, minimize and exit, the
    # announcer.
    check(len(list(frame)) == 2 * pairs + 9 + 3 + 1,
          "%d pairs: %d elements in the main window" % (pairs, len(list(frame))))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if not os.environ.get("DISPLAY"):
        skip("needs an X server (scripts/test starts one)")
    for tool in ["dbus-daemon", "dbus-send", LAUNCHER]:
        if not shutil.which(tool):
            skip("%s is missing (scripts/test installs it)" % tool)
    tmp = tempfile.mkdtemp(prefix="pairlings-boards-a11y-")
    procs = Processes()
    try:
        env = private_desktop(tmp, procs)
        try:
            import pyatspi
        except ImportError:
            skip("pyatspi is missing (scripts/test installs it)")
        for pairs in sorted(BOARDS):
            program = procs.start([sys.argv[1], "--pairs", str(pairs)], env=env)
            frame = wait_until(lambda: main_window(pyatspi, program.pid), PATIENCE)
            check(frame, "%d pairs: no main window on the bus" % pairs)
            # The cards are on the bus once the window is shown; give the tree its moment.
            wait_until(lambda: sum(1 for c in frame if c.name.startswith("Card ")) == 2 * pairs,
                       PATIENCE)
            check_board(pyatspi, frame, pairs)
            program.terminate()
            program.wait(PATIENCE)
        print("PASS")
    except Failure as f:
        print("FAIL:", f)
        return 1
    finally:
        procs.stop()
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
