#!/usr/bin/python3
"""The real program as a screen reader meets it: on the X server the test suite starts, with a
private session bus and AT-SPI bus of its own, read through pyatspi. It dumps the tree, listens to
every announcement (each within 500 ms of the key that caused it), plays a whole game with the
keys alone to its name entry and table, and measures the focus ring on screenshots.

What it holds the announcements to is order, not time: a verdict reaches the bus before the cards
it judges leave the board or turn back, so it is never late for what follows it.

Usage: tst_accessibility.py PROGRAM. Exit status 77 when something it needs is missing."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
# The waits give up only after PATIENCE, which only a real fault reaches on a loaded machine.
PATIENCE = 30
# What a screen reader would read out of a spoken text at its usual punctuation level.
READ_OUT = set(':;()[]{}<>"|~`_\u00ab\u00bb\u201c\u201d\u201e\u2013')
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def skip(why):
    print("SKIP:", why)
    sys.exit(SKIP)


class Failure(Exception):
    pass


def role_of(accessible):
    """The role's name as Debian 12's AT-SPI (2.46) says it; 2.56 (Debian 13) says "button" for a
    push button, and no other name changed."""
    name = accessible.getRoleName()
    return "push button" if name == "button" else name


def check(condition, message):
    if not condition:
        raise Failure(message)


class Processes:
    """Every process the test starts, stopped by its PID in reverse order."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        p = subprocess.Popen(args, **kwargs)
        self.started.append(p)
        return p

    def stop(self):
        for p in reversed(self.started):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def wait_until(condition, seconds, pump=None):
    """Waits for a condition until a deadline, serving the listener's events meanwhile."""
    deadline = time.monotonic() + seconds
    while True:
        if pump:
            pump()
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            return None
        time.sleep(0.005)


def start_buses(tmp, procs):
    """A private session bus, and the AT-SPI bus launched on it. Returns both addresses."""
    socket = os.path.join(tmp, "session")
    env = dict(os.environ)
    env.pop("DISPLAY", None)  # the launcher would write its address onto the X root window
    procs.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                 "--address=unix:path=" + socket], env=env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait_until(lambda: os.path.exists(socket), PATIENCE), "the session bus did not start")
    session = "unix:path=" + socket
    env["DBUS_SESSION_BUS_ADDRESS"] = session
    procs.start([LAUNCHER, "--launch-immediately"], env=env,
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def address():
        r = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                            "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                           env=env, capture_output=True, text=True)
        return r.stdout.strip() if r.returncode == 0 and r.stdout.strip() else None

    a11y = wait_until(address, PATIENCE)
    check(a11y, "the AT-SPI bus did not start")
    return session, a11y


class Listener:
    """Every event of the program's, with the time it arrived and the source's name then."""

    TYPES = ["object:state-changed:showing", "object:state-changed:focused",
             "object:state-changed:checked", "object:property-change:accessible-name"]

    def __init__(self, pyatspi, GLib):
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        self.events = []
        for t in self.TYPES:
            pyatspi.Registry.registerEventListener(self.on_event, t)

    def on_event(self, e):
        try:
            role, name = role_of(e.source), e.source.name
        except Exception:  # the source went away meanwhile
            role, name = "", ""
        data = e.any_data if isinstance(e.any_data, str) else None
        if role == "notification" and e.type.endswith("showing") and e.detail1:
            # The announcement is the notification's one label, as braille reads it.
            try:
                data = e.source[0].name if e.source.childCount == 1 else None
            except Exception:
                data = None
        self.events.append((time.monotonic(), e.type, role, name, e.detail1, data))

    def pump(self):
        while self.context.iteration(False):
            pass

    def since(self, start):
        return [e for e in self.events if e[0] >= start]

    def announcements(self, start):
        """Every announcement shown since start: its arrival and its text."""
        return [(t, data) for t, kind, role, name, detail, data in self.since(start)
                if kind.endswith("showing") and role == "notification" and detail and data]

    def announcement(self, start):
        """The first announcement shown since start: its arrival and its text."""
        heard = self.announcements(start)
        return heard[0] if heard else None

    def heard(self, start, text):
        """The time text was announced since start, or None."""
        for t, said in self.announcements(start):
            if said.startswith(text):
                return t
        return None

    def was_focused(self, start, name):
        return any(e[1] == "object:state-changed:focused" and e[4] == 1 and e[3] == name
                   for e in self.since(start))

    def focused(self, start):
        names = [e[3] for e in self.since(start)
                 if e[1] == "object:state-changed:focused" and e[4] == 1]
        return names[-1] if names else None


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "0"] + list(keys), check=True)


def screenshot(path):
    from PIL import Image
    subprocess.run(["import", "-window", "root", path], check=True)
    return Image.open(path).convert("RGB")


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def inside(box, x, y):
    bx, by, bw, bh = box
    return bx <= x < bx + bw and by <= y < by + bh


def ring_of(before, after, box, counting):
    """The ring as the pixels that changed inside box, and its contrast against every unchanged
    pixel next to it. Returns (ring pixel count, depth at the middle of each side, worst
    contrast); fails if anything outside box changed, but for the counters, which count."""
    x0, y0, w, h = box
    bw, bh = before.size
    b, a = before.load(), after.load()
    changed = set()
    for y in range(bh):
        for x in range(bw):
            if b[x, y] != a[x, y] and not any(inside(c, x, y) for c in counting):
                check(inside(box, x, y),
                      "a pixel changed outside the focused control at %d,%d" % (x, y))
                # The ring runs along the control's edge, the boldest 9 pixels deep; inside, a
                # text cursor may blink.
                if not inside((x0 + 10, y0 + 10, w - 20, h - 20), x, y):
                    changed.add((x, y))
    # Each pixel next to the ring must stand out at least 3:1 against one of the ring's colours:
    # a ring of one colour against both its sides, a ring of two colours (at least 9:1 apart)
    # by whichever of them contrasts.
    share = {}
    for p in changed:
        share[a[p]] = share.get(a[p], 0) + 1
    # A text cursor that blinks near the edge is no part of the ring.
    colours = {c for c, n in share.items() if n * 50 >= len(changed)}
    changed = {p for p in changed if a[p] in colours}
    worst = 99.0
    for x, y in changed:
        for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if n not in changed and 0 <= n[0] < bw and 0 <= n[1] < bh:
                worst = min(worst, max(contrast(c, a[n]) for c in colours))
    if len(colours) > 1:
        check(len(colours) == 2 and contrast(*colours) >= 9,
              "the ring's colours %s are not two colours 9:1 apart" % colours)

    def depth(points):
        return sum(1 for p in points if p in changed)
    cx, cy = x0 + w // 2, y0 + h // 2
    sides = [depth([(cx, y0 + i) for i in range(6)]), depth([(cx, y0 + h - 1 - i) for i in range(6)]),
             depth([(x0 + i, cy) for i in range(6)]), depth([(x0 + w - 1 - i, cy) for i in range(6)])]
    return len(changed), min(sides), worst


class Game:
    """The program on the bus, seen and driven only as a blind player would."""

    def __init__(self, pyatspi, listener, pid):
        self.pyatspi = pyatspi
        self.listener = listener
        app = wait_until(lambda: self.find_app(pid), PATIENCE, listener.pump)
        check(app, "the program did not appear on the AT-SPI bus")
        self.app = app
        self.latencies = []
        self.frame = wait_until(lambda: self.window("Pairlings"), PATIENCE, listener.pump)
        check(self.frame, "no main window on the bus")
        self.cards = [c for c in self.frame if role_of(c) == "push button"
                      and c.name.startswith("Card ")]
        check(len(self.cards) == 48, "%d cards on the bus" % len(self.cards))

    def find_app(self, pid):
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    def window(self, name):
        for w in self.app:
            if w is not None and w.name == name and self.states(w) & {"showing"}:
                return w
        return None

    def states(self, o):
        return {self.pyatspi.stateToString(s) for s in o.getState().getStates()}

    def press(self, k, what, seconds=PATIENCE):
        """Presses a key and waits for what it must bring (a function of the events since)."""
        start = time.monotonic()
        key(k)
        result = wait_until(lambda: what(start), seconds, self.listener.pump)
        check(result, "after %s: nothing heard in %.1f s" % (k, seconds))
        return result

    def announced(self, k):
        start = time.monotonic()
        t, text = self.press(k, self.listener.announcement)
        self.latencies.append(t - start)
        return text

    def focus_to(self, k, name):
        return self.press(k, lambda s: self.listener.focused(s) == name)

    def extents(self, o):
        e = o.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height


def tree_dump(game):
    """Every element of the main window with its role, name and the states that matter."""
    lines = []
    for c in game.frame:
        st = sorted(game.states(c) & {"focusable", "focused", "checkable", "checked", "showing"})
        lines.append("%s | %s | %s" % (role_of(c), c.name, ",".join(st)))
    return lines


def check_tree(game):
    lines = tree_dump(game)
    print("\n".join(lines))
    roles = {}
    for line in lines:
        role, name, states = line.split(" | ")
        roles.setdefault(role, []).append((name, states))
        check(role != "filler" and (name or role == "status bar"), "a nameless element: " + line)
    buttons = {n for n, _ in roles["push button"]}
    for name in ["New game", "High scores", "Pause", "About...", "Visit homepage",
                 "Minimize", "Exit", "Card 1 of row 1, face down", "Card 8 of row 6, face down"]:
        check(name in buttons, "no button named " + name)
    labels = sorted(n for n, _ in roles["label"])
    check(len(labels) == 2 and labels[0] == "Total score 0" and labels[1].startswith("Unicorn bonus "),
          "the counters read %s" % labels)
    # The sound switch is a check box, whose checked state a screen reader reads.
    switch = [(n, st) for n, st in roles.get("check box", []) if n == "Sound on/off"]
    check(len(switch) == 1 and "checked" in switch[0][1], "the sound switch is %s" % switch)
    # A screen reader speaks the cards itself: with nothing stored, the voice is off, and its
    # switch reads as one.
    voice = [s for n, s in roles.get("check box", []) if n == "Voice on/off"]
    check(len(voice) == 1 and "checked" not in voice[0], "the voice switch is %s" % voice)
    # The announcements: a status bar holding nameless notifications, each with one label.
    bars = [c for c in game.frame if role_of(c) == "status bar"]
    check(len(bars) == 1 and bars[0].childCount >= 2, "one status bar with the notifications")
    for note in bars[0]:
        check(role_of(note) == "notification" and not note.name and note.childCount == 1 and
              role_of(note[0]) == "label", "a notification is %s %r with %d children" %
              (role_of(note), note.name, note.childCount))
    # The cards, the counters, side panel and voice disc, the board disc, minimize and exit, the
    # announcer's status bar.
    check(len(lines) == 48 + 9 + 3 + 1, "%d elements in the main window" % len(lines))
    card1 = [s for n, s in roles["push button"] if n == "Card 1 of row 1, face down"][0]
    check("focused" in card1, "the board has the keyboard from the start: " + card1)


def check_ring(game, tmp, before, control, label):
    """The ring now shown on control, against the screenshot before it."""
    after = screenshot(os.path.join(tmp, "ring.png"))
    counting = [game.extents(c) for c in game.frame if role_of(c) == "label"]
    count, depth, worst = ring_of(before, after, game.extents(control), counting)
    print("ring on %s: %d pixels, at least %d deep, contrast at least %.2f:1" %
          (label, count, depth, worst))
    check(depth >= 2, "the ring on %s is %d pixel(s) deep" % (label, depth))
    check(worst >= 3.0, "the ring on %s stands out only %.2f:1" % (label, worst))
    return after


# A sofa's distance: the window as seen at 30 % of its size.
AFAR = 0.3


def seen_from_afar(before, after, box, round_):
    """The ring as a player sees it from across a room: both screenshots shrunk to 30 %, the
    pixels where the ringed control differs at least 3:1 from the same control without it (the
    measure of a focus indicator's contrast between its two states). Returns their count and the
    control's perimeter at that size, in pixels: a ring a pixel wide all round at 30 %."""
    from PIL import Image
    w, h = before.size
    size = (round(w * AFAR), round(h * AFAR))
    b = before.resize(size, Image.BOX).load()
    a = after.resize(size, Image.BOX).load()
    x0, y0, bw, bh = box
    area = sum(1 for y in range(int(y0 * AFAR) - 1, int((y0 + bh) * AFAR) + 2)
               for x in range(int(x0 * AFAR) - 1, int((x0 + bw) * AFAR) + 2)
               if contrast(a[x, y], b[x, y]) >= 3.0)
    import math
    perimeter = (math.pi * bw if round_ else 2 * (bw + bh)) * AFAR
    return area, perimeter


def check_from_afar(game, before, after, control, label, round_):
    area, perimeter = seen_from_afar(before, after, game.extents(control), round_)
    print("ring on %s at 30 %%: %d pixels stand out 3:1, the perimeter is %.0f" %
          (label, area, perimeter))
    check(area >= perimeter, "the ring on %s is lost from afar: %d pixels at 30 %%, perimeter %.0f"
          % (label, area, perimeter))


def focused_element(game, window):
    for c in window:
        if "focused" in game.states(c):
            return c
    return None


def ring_in_dialog(game, tmp, name, label):
    """Measures the ring in the open dialog: the mouse takes it away, a Shift brings it back."""
    dialog = wait_until(lambda: game.window(name), PATIENCE, game.listener.pump)
    check(dialog, "no dialog named " + name)
    control = wait_until(lambda: focused_element(game, dialog), PATIENCE, game.listener.pump)
    check(control, "nothing has the focus in " + name)
    ringed = screenshot(os.path.join(tmp, "ringed.png"))
    x, y, w, h = game.extents(dialog)
    subprocess.run(["xdotool", "mousemove", str(x + 20), str(y + h - 20), "click", "3"],
                   check=True)
    plain = wait_until(lambda: differs(screenshot(os.path.join(tmp, "plain.png")), ringed), PATIENCE)
    check(plain, "the ring in %s stayed after a mouse press" % name)
    key("shift")
    wait_until(lambda: differs(screenshot(os.path.join(tmp, "probe.png")), plain), PATIENCE)
    check_ring(game, tmp, plain, control, label)
    return dialog


def same_but(image, other, boxes):
    """Whether two screenshots agree everywhere outside the boxes."""
    a, b = image.load(), other.load()
    w, h = image.size
    return all(a[x, y] == b[x, y] for y in range(h) for x in range(w)
               if not any(inside(c, x, y) for c in boxes))


def differs(image, other):
    return image if image.tobytes() != other.tobytes() else None


def card_index(name):
    """The board position of a card named by its place: "Card 3 of row 2, face down" is 11."""
    words = name.replace(",", "").split()
    return (int(words[4]) - 1) * 8 + int(words[1])


class Player:
    """Plays as a child who cannot see the board: moves with the arrows, turns with Space,
    remembers the names heard."""

    def __init__(self, game, tmp):
        self.game, self.tmp = game, tmp
        self.current = 1
        self.gone = set()
        self.names = {}  # card -> the animal heard when it was turned
        self.unicorn_seen = False
        self.open_told = False

    def move_to(self, target):
        while self.current != target:
            nxt = self.current
            while True:
                nxt = nxt % 48 + 1
                if nxt not in self.gone:
                    break
            row, col = (nxt - 1) // 8 + 1, (nxt - 1) % 8 + 1
            name = self.names.get(nxt, "Card %d of row %d, face down" % (col, row))
            self.game.focus_to("Right", "Card %d of row %d, face down" % (col, row))
            self.current = nxt

    def turn(self, card):
        """Turns a card; returns its animal and the announcement. The first card of a pair says
        its name and letter ("Fox, F"), the second the verdict first ("A pair! Fox.")."""
        self.move_to(card)
        self.turned_at = time.monotonic()
        text = self.game.announced("space")
        for verdict in ("A pair! ", "Not a pair. "):
            if text.startswith(verdict):
                animal = text[len(verdict):].split(".")[0]
                break
        else:
            check(text.count(", ") == 1 and text.split(", ")[0][0] == text.split(", ")[1][0],
                  "card %d announced as %r" % (card, text))
            animal = text.split(", ")[0]
        self.names[card] = animal
        return animal, text

    def after_pair(self, a, b, text, start):
        check(text.startswith("A pair! ") and "Total score " in text,
              "a pair announced as %r" % text)
        g = self.game
        # The verdict came before the pair left the board.
        left = wait_until(lambda: [e[0] for e in g.listener.since(start)
                                   if e[1].endswith("showing") and e[4] == 0 and
                                   e[2] == "push button"], PATIENCE, g.listener.pump)
        check(left and g.listener.heard(start, "A pair! ") < left[0],
              "the pair left the board before its verdict was announced")
        self.gone |= {a, b}
        for c in (a, b):
            self.names.pop(c, None)
        unicorn = text.startswith("A pair! Unicorn.")
        if len(self.gone) == 48:
            # The unicorn may be the last pair (one deal in 24): its dialog comes before the end.
            if unicorn:
                self.answer_unicorn(start, last=True)
            return
        # Half a second later both leave, and the keyboard's card moves on to the next card.
        nxt = self.current
        while nxt in self.gone:
            nxt = nxt % 48 + 1
        row, col = (nxt - 1) // 8 + 1, (nxt - 1) % 8 + 1
        expected = "Card %d of row %d, face down" % (col, row)
        check(wait_until(lambda: g.listener.was_focused(start, expected), PATIENCE, g.listener.pump),
              "the focus did not move on to %s" % expected)
        self.current = nxt
        if unicorn:
            self.answer_unicorn(start)

    def answer_unicorn(self, start, last=False):
        g = self.game
        heard = wait_until(lambda: [said for t, said in g.listener.announcements(start)
                                    if said.startswith("The unicorn brings ")], PATIENCE,
                           g.listener.pump)
        check(heard, "the unicorn's bonus was not announced: %s" % g.listener.announcements(start))
        bonus = heard[0].split()[3]
        check(bonus.isdigit() and "Total score " in heard[0], "the bonus announced as %r" % heard[0])
        dialog = ring_in_dialog(g, self.tmp, "Unicorn bonus", "the unicorn dialog's OK")
        read_with_number(g, dialog, bonus)
        self.unicorn_seen = True
        if last:  # the game ends next: the name entry, not a card, takes the keyboard
            g.press("Escape", lambda s: not g.window("Unicorn bonus"), PATIENCE)
            return
        g.press("Escape", lambda s: g.listener.focused(s) and g.listener.focused(s).startswith("Card"),
                PATIENCE)

    def play(self):
        while len(self.gone) < 48:
            known = [(c, d) for c in self.names for d in self.names
                     if c < d and self.names[c] == self.names[d]]
            if known:
                a, b = known[0]
                self.turn(a)
                _, text = self.turn(b)
                self.after_pair(a, b, text, self.turned_at)
                continue
            a = next(c for c in range(1, 49) if c not in self.gone and c not in self.names)
            name_a, text = self.turn(a)
            if not self.open_told:
                # A key on the open card says so, and turns nothing.
                check(self.game.announced("space") == "Already open.",
                      "a key on the open card is not told")
                self.open_told = True
            partner = [c for c, n in self.names.items() if n == name_a and c != a]
            if partner:
                _, text = self.turn(partner[0])
                self.after_pair(a, partner[0], text, self.turned_at)
                continue
            b = next(c for c in range(1, 49)
                     if c not in self.gone and c not in self.names)
            name_b, text = self.turn(b)
            if name_b == name_a:
                self.after_pair(a, b, text, self.turned_at)
                continue
            check(text.startswith("Not a pair. "), "a mismatch announced as %r" % text)
            g = self.game
            start = self.turned_at
            # Both turn face down again after a second: said once, after the verdict, and a
            # screen reader hears the cards' new names.
            check(wait_until(lambda: g.listener.heard(start, "Face down again."), PATIENCE,
                             g.listener.pump), "the return face down was not announced")
            check(g.listener.heard(start, "Not a pair. ") < g.listener.heard(start, "Face down"),
                  "the return face down came before the verdict")
            check(wait_until(lambda: len([e for e in g.listener.since(start)
                                          if e[1].endswith("accessible-name") and
                                          e[3].endswith("face down")]) >= 2, PATIENCE, g.listener.pump),
                  "the mismatched cards did not turn back")
        check(self.unicorn_seen, "no unicorn in a whole game")


def read_with_number(game, dialog, number):
    """What a screen reader reads when the dialog opens: its labels of three words or more,
    one of which holds the dialog's number."""
    said = [c.name for c in dialog if role_of(c) == "label" and len(c.name.split()) >= 3]
    check(any(number in re.findall(r"\d+", s) for s in said), "%s reads %s, without %s" %
          (dialog.name, said, number))
    check(not any(READ_OUT & set(s) for s in said), "%s reads punctuation: %s" % (dialog.name, said))


def end_of_game(game, tmp):
    """The name entry, by the keys alone, then the table as text; Escape continues playing on a
    new deal, from its first card."""
    dialog = wait_until(lambda: game.window("New high score"), PATIENCE, game.listener.pump)
    check(dialog, "no name entry after the last pair")
    end = [said for t, said in game.listener.announcements(0) if said.startswith("All pairs found!")]
    check(end and end[-1].startswith("All pairs found! Total score "), "the end announced as %s" % end)
    read_with_number(game, dialog, end[-1].split()[-1])
    edit = focused_element(game, dialog)
    check(edit and edit.name == "Your name" and role_of(edit) == "text",
          "the name box is %r" % ((role_of(edit), edit.name) if edit else None,))
    ring_in_dialog(game, tmp, "New high score", "the name box")
    key("ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "0", "Ada"], check=True)
    key("Escape")  # would lose the name: nothing happens
    check(game.window("New high score"), "Escape closed the name entry")
    table = game.press("Return", lambda s: game.window("High scores"), PATIENCE)
    rows = [c.name for c in table if role_of(c) == "label" and c.name[:1].isdigit()]
    print("table:", rows)
    check(len(rows) == 10 and any(". Ada, " in r and r.endswith(" points") for r in rows),
          "Ada is not in %s" % rows)
    check(not any(READ_OUT & set(r) for r in rows), "the table reads punctuation: %s" % rows)
    check(table.get_role_name() == "dialog", "the table is a %s" % table.get_role_name())
    ring_in_dialog(game, tmp, "High scores", "Continue playing")
    start = time.monotonic()
    key("Escape")
    back = wait_until(lambda: (lambda f: f if f and f.name == "Card 1 of row 1, face down" else None)(
        focused_element(game, game.frame)), PATIENCE, game.listener.pump)
    f = focused_element(game, game.frame)
    check(back, "after the table the focus is on %r; the main window is %s; events %s" %
          (f and f.name, game.states(game.frame), [e[1:4] for e in game.listener.since(start)][-12:]))
    names = [c.name for c in game.frame if role_of(c) == "push button" and c.name.startswith("Card ")]
    check(len(names) == 48 and all(n.endswith("face down") for n in names), "no fresh deal")
    check(wait_until(lambda: game.listener.heard(start, "New cards dealt."), PATIENCE,
                     game.listener.pump), "the new deal was not announced")


def more_keys(game):
    """The score key, the sound switch as a check box, and the exit button's question."""
    g = game
    said = g.announced("s")
    check(said.startswith("Total score 0. Unicorn bonus "), "the score key says %r" % said)
    for _ in range(2):
        key("Tab")
    g.focus_to("Tab", "Sound on/off")
    switch = [c for c in g.frame if c.name == "Sound on/off"][0]
    for checked in (0, 1):
        g.press("space", lambda s: [e for e in g.listener.since(s) if e[3] == "Sound on/off" and
                                    e[1].endswith("checked") and e[4] == checked])
        check(("checked" in g.states(switch)) == bool(checked), "the switch's state")
    for _ in range(2):
        key("shift+Tab")
    g.focus_to("shift+Tab", "Card 1 of row 1, face down")
    # Exit by a key asks first, on Resume; Escape goes back to the button.
    g.focus_to("shift+Tab", "Exit")
    question = g.press("space", lambda s: g.window("Quit the game?"), PATIENCE)
    check(wait_until(lambda: g.listener.focused(0) == "Resume", PATIENCE, g.listener.pump),
          "the quit question does not open on Resume")
    said = [c.name for c in question if role_of(c) == "label"]
    check(any("quit" in n for n in said), "the quit question reads %s" % said)
    g.press("Escape", lambda s: g.listener.focused(s) == "Exit", PATIENCE)
    g.focus_to("Tab", "Card 1 of row 1, face down")


def side_panel(game, tmp, before):
    """Tab to the side panel and back: the ring and its contrast, on the panel and the board;
    the mouse takes it away and leaves the window exactly as before any key."""
    g = game
    g.focus_to("Tab", "New game")
    new_game = [c for c in g.frame if c.name == "New game"][0]
    after = check_ring(g, tmp, before, new_game, "New game")
    check_from_afar(g, before, after, new_game, "New game", True)
    key("Tab")
    g.focus_to("Tab", "Sound on/off")
    switch = [c for c in g.frame if c.name == "Sound on/off"][0]
    after = check_ring(g, tmp, before, switch, "the sound switch")
    check_from_afar(g, before, after, switch, "the sound switch", True)
    key("shift+Tab")
    g.focus_to("shift+Tab", "New game")
    g.focus_to("shift+Tab", "Card 1 of row 1, face down")
    after = check_ring(g, tmp, before, g.cards[0], "the first card")
    check_from_afar(g, before, after, g.cards[0], "the first card", False)
    # Each dialog of the side panel by the keys, its ring, and Escape back to the button.
    for tabs, button, name, label in [
            (4, "Pause", "Game paused", "Resume"),
            (2, "High scores", "High scores", "Continue playing"),
            (5, "About...", "About Pairlings", "the About box's OK"),
            (1, "New game", "Start a new game?", "Resume")]:
        for _ in range(tabs - 1):
            key("Tab")
        g.focus_to("Tab", button)
        g.press("space", lambda s: g.window(name), PATIENCE)
        ring_in_dialog(g, tmp, name, label)
        if name == "About Pairlings":
            g.press("Tab", lambda s: g.listener.focused(s) is not None)
            ring_in_dialog(g, tmp, name, "the About text")
        if name == "Start a new game?":
            g.press("Right", lambda s: g.listener.focused(s) == "New game")
            ring_in_dialog(g, tmp, name, "New game")
        g.press("Escape", lambda s: not g.window(name), PATIENCE)
        # Back on the control that opened it, in the active main window.
        check(wait_until(lambda: "active" in g.states(g.frame), PATIENCE, g.listener.pump),
              "the main window is not active after %s" % name)
        focus = focused_element(g, g.frame)
        check(focus is not None and focus.name == button,
              "after %s the focus is on %r, not %r" % (name, focus and focus.name, button))
        for _ in range(tabs - 1):
            key("shift+Tab")
        g.focus_to("shift+Tab", "Card 1 of row 1, face down")



def private_desktop(tmp, procs):
    """A home in tmp and buses of the test's own, for this process (pyatspi) and for the program:
    the program's environment."""
    home = os.path.join(tmp, "home")
    os.makedirs(os.path.join(home, ".config"))
    # Never the user's home, for the test's own libraries either.
    os.environ["HOME"] = home
    session, a11y = start_buses(tmp, procs)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = session
    os.environ["AT_SPI_BUS_ADDRESS"] = a11y
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               PULSE_SERVER=os.path.join(home, "no-pulse"))
    # The program finds the accessibility bus as a desktop's programs do, through the session
    # bus; only pyatspi is told its address.
    env.pop("AT_SPI_BUS_ADDRESS")
    return env


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if not os.environ.get("DISPLAY"):
        skip("needs an X server (scripts/test starts one)")
    for tool in ["dbus-daemon", "dbus-send", "xdotool", "import", LAUNCHER]:
        if not shutil.which(tool):
            skip("%s is missing (scripts/test installs it)" % tool)
    tmp = tempfile.mkdtemp(prefix="pairlings-a11y-")
    procs = Processes()
    try:
        env = private_desktop(tmp, procs)
        try:
            import pyatspi
            from gi.repository import GLib
        except ImportError:
            skip("pyatspi is missing (scripts/test installs it)")
        listener = Listener(pyatspi, GLib)
        subprocess.run(["xdotool", "mousemove", "1", "1"], check=True)
        program = procs.start([sys.argv[1]], env=env)
        game = Game(pyatspi, listener, program.pid)
        wait_until(lambda: "Card 1 of row 1, face down" == listener.focused(0) or
                   "focused" in game.states(game.cards[0]), PATIENCE, listener.pump)
        before = screenshot(os.path.join(tmp, "before.png"))
        check_tree(game)
        side_panel(game, tmp, before)
        # After the keys and one mouse press the window is exactly as before any key.
        subprocess.run(["xdotool", "mousemove", "700", "600", "click", "3"], check=True)
        counting = [game.extents(c) for c in game.frame if role_of(c) == "label"]
        check(wait_until(lambda: same_but(screenshot(os.path.join(tmp, "again.png")), before,
                                          counting), PATIENCE),
              "the window differs from before any key")
        more_keys(game)
        player = Player(game, tmp)
        player.play()
        end_of_game(game, tmp)
        lat = sorted(game.latencies)
        print("announcements of a turn: %d, from the key to the event: median %.0f ms, "
              "slowest %.0f ms" % (len(lat), 1000 * lat[len(lat) // 2], 1000 * lat[-1]))
        check(program.poll() is None, "the program ended")
        print("PASS")
    except Failure as f:
        print("FAIL:", f)
        kept = tmp + "-kept"
        shutil.copytree(tmp, kept, ignore=lambda d, names: [n for n in names
                                                           if not n.endswith(".png")])
        print("screenshots kept in", kept)
        return 1
    finally:
        procs.stop()
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
