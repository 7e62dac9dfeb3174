#!/usr/bin/python3
"""The real program under a real screen reader: Orca, started for the test alone (its own HOME,
never with --replace, which would end every Orca of the user), speaking through a private
speech-dispatcher and espeak-ng into a PulseAudio null sink. An orca-customizations.py in that
HOME writes down what Orca hands to the synthesiser and how far the synthesiser got: Orca marks
the start of every word, and speech-dispatcher reports each mark as it is spoken.

A child plays by the keys alone, a key every 1.5 s (or later, when the game has not answered
yet). The test holds Orca's speech to what a blind child needs: the verdict's key word ("pair") reached
by the synthesiser in at least 9 of 10 verdicts, the sound switch read as a check box with its state when pressed and by Where
Am I, every dialog's number read when it opens, and every announcement in Orca's notification
history (which braille shows too), with no word "notification" before it.

Usage: tst_orca.py PROGRAM [VERDICTS]. With VERDICTS the game stops after that many verdicts:
CI plays 12, about a minute and a half; a whole game (the dialogs' numbers are checked only
there) takes five minutes or more and is run by hand. Exit status 77 when something it needs is
missing."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tst_accessibility as a11y  # noqa: E402
from tst_accessibility import PATIENCE, Failure, check, key, skip, wait_until  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SOUNDSERVER = os.path.join(HERE, "..", "soundserver.sh")
# A child's pace: a key this long after the one before.
PACE = 1.5
# The share of verdicts whose key word the synthesiser must reach before the next key.
HEARD = 0.9


class SpeechLog:
    """What Orca said: the utterances, each with its begin, end or cut and the word marks the
    synthesiser reached; and the messages of Orca's notification history."""

    def __init__(self, path):
        self.path = path

    def read(self):
        said, history = {}, []
        if not os.path.exists(self.path):
            return said, history
        with open(self.path, encoding="utf-8") as f:
            for line in f:
                parts = line.rstrip("\n").split("\t")
                if len(parts) < 4:
                    continue
                t, kind, n = float(parts[0]), parts[1], int(parts[2])
                if kind == "SPEAK":
                    said[n] = {"t": t, "text": parts[3], "marks": [], "end": None, "cut": None,
                               "begin": None}
                elif kind == "EVENT" and n in said:
                    event, mark = parts[3], parts[4] if len(parts) > 4 else ""
                    u = said[n]
                    if event.startswith("index_mark") and mark:
                        u["marks"].append((t, mark))
                    elif event == "begin":
                        u["begin"] = t
                    elif event == "end":
                        u["end"] = t
                    elif event == "cancel":
                        u["cut"] = t
                elif kind == "HISTORY":
                    history.append(parts[3])
        return [said[n] for n in sorted(said)], history

    def utterances(self, since=0.0):
        return [u for u in self.read()[0] if u["t"] >= since]

    def spoken(self, since, pattern):
        """The first utterance since a time whose text matches."""
        for u in self.utterances(since):
            if re.search(pattern, u["text"]):
                return u
        return None


def key_word_reached(u, word="pair"):
    """How long the synthesiser had for the verdict's key word: from reaching the word's mark
    (Orca's marks name each word by its offsets in the text) to the end of the utterance or the
    next key's cut; None when it never reached the word."""
    at = u["text"].find(word)
    if at < 0:
        return None
    start = u["text"].rfind(" ", 0, at) + 1
    reached = [t for t, mark in u["marks"] if mark.split(":")[0] == str(start)]
    if not reached:
        return None
    return (u["end"] or u["cut"] or reached[0]) - reached[0]


class PacedGame(a11y.Game):
    """The game as a child plays it: a key never comes sooner than PACE after the one before."""

    not_before = 0.0

    def press(self, k, what, seconds=PATIENCE):
        delay = self.not_before - time.monotonic()
        if delay > 0:
            time.sleep(delay)
        self.not_before = time.monotonic() + PACE
        return super().press(k, what, seconds)


class Child(a11y.Player):
    """The blind player of the other test, at a child's pace after each verdict, answering the
    dialogs by the keys alone and stopping after a number of verdicts if asked."""

    def __init__(self, game, tmp, speech, limit):
        super().__init__(game, tmp)
        self.speech, self.limit = speech, limit
        self.verdicts = 0
        self.numbers = {}

    def towards(self, card, k):
        """Where a key leads from a card, as the board's keys go: left and right through the
        board in reading order, up and down within the column, round again, skipping the cards
        that have left."""
        row, col = (card - 1) // 8, (card - 1) % 8
        across = k in ("Left", "Right")
        step = -1 if k in ("Left", "Up") else 1
        count = 48 if across else 6
        at = card - 1 if across else row
        for _ in range(count - 1):
            at = (at + step) % count
            nxt = at + 1 if across else at * 8 + col + 1
            if nxt not in self.gone:
                return nxt
        return card

    def move_to(self, target):
        """The fewest keys to the card, as a child who knows the board would press them."""
        paths = {self.current: []}
        frontier = [self.current]
        while target not in paths and frontier:
            nxt = []
            for c in frontier:
                for k in ("Right", "Left", "Down", "Up"):
                    d = self.towards(c, k)
                    if d not in paths:
                        paths[d] = paths[c] + [(k, d)]
                        nxt.append(d)
            frontier = nxt
        for k, card in paths[target]:
            row, col = (card - 1) // 8 + 1, (card - 1) % 8 + 1
            self.game.focus_to(k, "Card %d of row %d, face down" % (col, row))
            self.current = card

    def turn(self, card):
        animal, text = super().turn(card)
        if text.startswith(("A pair! ", "Not a pair. ")):
            self.verdicts += 1
            if self.limit and self.verdicts >= self.limit:
                raise StopIteration
        return animal, text

    def answer_unicorn(self, start, last=False):
        g = self.game
        heard = wait_until(lambda: [s for t, s in g.listener.announcements(start)
                                    if s.startswith("The unicorn brings ")], PATIENCE, g.listener.pump)
        check(heard, "the unicorn's bonus was not announced")
        bonus = heard[0].split()[3]
        dialog = wait_until(lambda: g.window("Unicorn bonus"), PATIENCE, g.listener.pump)
        check(dialog, "no unicorn dialog")
        said = wait_until(lambda: self.speech.spoken(start, r"\b%s\b" % bonus), PATIENCE)
        check(said, "Orca did not read the bonus %s when the dialog opened" % bonus)
        self.numbers["unicorn bonus"] = said["text"]
        self.unicorn_seen = True
        if last:
            g.press("Escape", lambda s: not g.window("Unicorn bonus"), PATIENCE)
            return
        g.press("Escape", lambda s: g.listener.focused(s) and g.listener.focused(s).startswith("Card"),
                PATIENCE)


def other_orca():
    """Whether an Orca of this user runs already, as Orca itself looks for one."""
    return subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                          stdout=subprocess.DEVNULL).returncode == 0


def start_speech(tmp, procs, env):
    """speech-dispatcher with espeak-ng on the null sink, on a socket of the test's own."""
    conf = os.path.join(tmp, "speechd")
    shutil.copytree("/etc/speech-dispatcher", conf)
    with open(os.path.join(conf, "speechd.conf"), "a") as f:
        f.write('\nAudioOutputMethod "pulse"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                'DefaultModule espeak-ng\nDefaultLanguage "en"\n')
    socket = os.path.join(tmp, "speechd.sock")
    logs = os.path.join(tmp, "speechd-log")
    os.makedirs(logs)
    procs.start(["speech-dispatcher", "-s", "-t", "0", "-C", conf, "-c", "unix_socket",
                 "-S", socket, "-L", logs, "-l", "5", "-P", os.path.join(tmp, "speechd.pid")],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait_until(lambda: os.path.exists(socket), PATIENCE), "speech-dispatcher did not start")
    return "unix_socket:" + socket


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    limit = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    if not os.environ.get("DISPLAY"):
        skip("needs an X server (scripts/test starts one)")
    for tool in ["orca", "speech-dispatcher", "dbus-daemon", "dbus-send", "xdotool", "pactl",
                 a11y.LAUNCHER]:
        if not shutil.which(tool):
            skip("%s is missing (scripts/test installs it)" % tool)
    if not any(os.path.exists(os.path.join(d, "sd_espeak-ng")) for d in
               ["/usr/lib/speech-dispatcher-modules",
                "/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules"]):
        skip("speech-dispatcher-espeak-ng is missing (scripts/test installs it)")
    tmp = tempfile.mkdtemp(prefix="pairlings-orca-")
    procs = a11y.Processes()
    sound = os.path.join(tmp, "sound")
    os.makedirs(sound)
    started = subprocess.run([SOUNDSERVER, "start", "pulse", sound]).returncode
    if started == 2:
        shutil.rmtree(tmp, ignore_errors=True)
        skip("PulseAudio is missing (scripts/test installs it)")
    try:
        check(started == 0, "the sound server did not start")
        home = os.path.join(tmp, "home")
        os.makedirs(os.path.join(home, ".config"))
        os.makedirs(os.path.join(home, ".local", "share", "orca"))
        shutil.copy(os.path.join(HERE, "orca-customizations.py"),
                    os.path.join(home, ".local", "share", "orca", "orca-customizations.py"))
        run = os.path.join(tmp, "run")
        os.makedirs(run, mode=0o700)
        os.environ.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                          XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                          XDG_RUNTIME_DIR=run, GSETTINGS_BACKEND="memory",
                          PULSE_SERVER="unix:%s/run/pulse/native" % sound,
                          PULSE_CLIENTCONFIG=os.path.join(sound, "client.conf"),
                          LANGUAGE="en", LANG="C.UTF-8")
        session, bus = a11y.start_buses(tmp, procs)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session
        env = dict(os.environ)
        os.environ["SPEECHD_ADDRESS"] = start_speech(tmp, procs, env)
        log = os.path.join(tmp, "speech.log")
        speech = SpeechLog(log)
        orca_env = dict(os.environ, PAIRLINGS_SPEECH_LOG=log)
        # Orca refuses to start beside another Orca of the same user (the user's own screen
        # reader, or another test's), and the test never ends one it did not start.
        if other_orca():
            skip("another Orca of this user is running; a second one would not start")
        orca = procs.start(["orca", "--debug-file=" + os.path.join(tmp, "orca-debug.txt")],
                           env=orca_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: speech.utterances() or orca.poll() is not None, 60)
        if orca.poll() is not None and other_orca():
            skip("another Orca of this user started meanwhile")
        check(speech.utterances(), "Orca said nothing at its start")
        os.environ["AT_SPI_BUS_ADDRESS"] = bus
        try:
            import pyatspi
            from gi.repository import GLib
        except ImportError:
            skip("pyatspi is missing (scripts/test installs it)")
        listener = a11y.Listener(pyatspi, GLib)
        prog_env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        prog_env.pop("AT_SPI_BUS_ADDRESS")
        subprocess.run(["xdotool", "mousemove", "1", "1"], check=True)
        program = procs.start([sys.argv[1]], env=prog_env)
        game = PacedGame(pyatspi, listener, program.pid)
        wait_until(lambda: "focused" in game.states(game.cards[0]), PATIENCE, listener.pump)

        # Orca has found the window and its first card before the child begins.
        check(wait_until(lambda: speech.spoken(0, r"Card 1 of row 1"), 60),
              "Orca did not read the first card: %s" % [u["text"] for u in speech.utterances()])
        # The sound switch: a check box with its state, read when pressed and by Where Am I.
        start = time.monotonic()
        for name in ["New game", "High scores", "Sound on/off"]:
            game.focus_to("Tab", name)
        check(wait_until(lambda: speech.spoken(start, r"Sound on/off.*check box"), PATIENCE),
              "Orca does not read the switch as a check box: %s" %
              [u["text"] for u in speech.utterances(start)])
        for state, pattern in [(0, r"not checked"), (1, r"(?<!not )checked")]:
            start = time.monotonic()
            game.press("space", lambda s: [e for e in listener.since(s) if e[3] == "Sound on/off"
                                           and e[1].endswith("checked") and e[4] == state])
            check(wait_until(lambda: speech.spoken(start, pattern), PATIENCE),
                  "Orca did not say %r on the switch: %s" %
                  (pattern, [u["text"] for u in speech.utterances(start)]))
            start = time.monotonic()
            game.press("KP_Enter", lambda s: speech.spoken(s, r"check box.*" + pattern))
        for name in ["High scores", "New game", "Card 1 of row 1, face down"]:
            game.focus_to("shift+Tab", name)

        child = Child(game, tmp, speech, limit)
        t0 = time.monotonic()
        try:
            child.play()
            finished = True
        except StopIteration:
            finished = False
        played = time.monotonic() - t0

        if finished:
            # The name entry's score, read when it opens.
            end = [s for t, s in listener.announcements(0) if s.startswith("All pairs found!")]
            check(end, "the end of the game was not announced")
            score = end[-1].split()[-1]
            check(wait_until(lambda: game.window("New high score"), PATIENCE, listener.pump),
                  "no name entry")
            said = wait_until(lambda: speech.spoken(t0, r"\b%s\b" % score), PATIENCE)
            check(said, "Orca did not read the score %s in the name entry" % score)
            child.numbers["name entry"] = said["text"]
            game.press("Return", lambda s: game.window("High scores"), PATIENCE)
            game.press("Escape", lambda s: not game.window("High scores"), PATIENCE)

        # Every verdict: was its key word heard before the next key cut it?
        verdicts = [u for u in speech.utterances(t0) if re.match(r"(A pair! |Not a pair\. )",
                                                                  u["text"])]
        spoken_for = [key_word_reached(u) for u in verdicts]
        heard = [d for d in spoken_for if d is not None]
        print("verdicts spoken: %d, key word reached: %d (%.0f %%), game played in %.0f s" %
              (len(verdicts), len(heard), 100 * len(heard) / max(1, len(verdicts)), played))
        if heard:
            print("time the synthesiser had for the key word before the next key: median %.0f ms,"
                  " least %.0f ms" % (1000 * sorted(heard)[len(heard) // 2], 1000 * min(heard)))
        for u, d in zip(verdicts, spoken_for):
            if d is None:
                print("  cut before its key word: %r, marks %s" % (u["text"], u["marks"]))
        check(len(verdicts) >= min(10, limit or 10), "only %d verdicts spoken" % len(verdicts))
        check(len(heard) >= HEARD * len(verdicts), "the key word was reached in %d of %d verdicts"
              % (len(heard), len(verdicts)))
        # No word "notification" before an announcement; each one in Orca's history.
        announced = [s for t, s in listener.announcements(t0)]
        # Orca may still be busy with the last ones.
        missing = lambda: [s for s in announced if s not in speech.read()[1]]
        check(wait_until(lambda: not missing(), PATIENCE),
              "not in Orca's notification history: %s" % missing()[:5])
        check(not any(u["text"].lower().startswith("notification") for u in speech.utterances(t0)),
              "Orca says \"notification\" before an announcement")
        for name, text in sorted(child.numbers.items()):
            print("%s read as: %r" % (name, text))
        check(program.poll() is None, "the program ended")
        print("PASS")
    except Failure as f:
        print("FAIL:", f)
        kept = tmp + "-kept"
        os.makedirs(kept, exist_ok=True)
        for name in ["speech.log", "orca-debug.txt", "speechd-log"]:
            path = os.path.join(tmp, name)
            if os.path.isdir(path):
                shutil.copytree(path, os.path.join(kept, name), dirs_exist_ok=True)
            elif os.path.exists(path):
                shutil.copy(path, kept)
        print("logs kept in", kept)
        return 1
    finally:
        procs.stop()
        subprocess.run([SOUNDSERVER, "stop", sound])
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
