#!/usr/bin/python3
# Plays a game of 4 x 5 against the computer by keys, knowing only what Orca
# says, and checks that it says what a player needs: the controls as the focus
# moves, the face of each card turned, pair or miss, the score, the computer's
# cards, who moves, and the result. Started by tests/a11y/orca-check.sh.
#
#   orca-play.py ORCA_DEBUG_LOG TRANSCRIPT
import os
import re
import subprocess
import sys
import time

log_path, transcript_path = sys.argv[1], sys.argv[2]
# Bounds for one awaited line: generous, for a machine under heavy load.
WAIT = 60

CELL = re.compile(r"(\w+), riadok (\d+), stĺpec (\d+)")
TOLD = re.compile(r"EVENT MANAGER: object:state-changed:focused for .*\(1, 0, \[table cell \| (.*)\]\)$")


class Speech:
    """The lines Orca spoke, read from its debug log as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.lines = []  # (text, is a key's name)
        self.seen = 0  # lines consumed by expect()
        self.column = 0  # and how much of the line after them
        self.key_next = False  # the next line spoken names a key
        # What the game told: the names of the cells that took the focus, and
        # how often Orca, behind, skipped a focus for a later one.
        self.told = []
        self.skips = 0

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:  # Orca is starting
            return
        end = data.rfind("\n") + 1
        self.offset += len(data[:end].encode("utf-8"))
        for raw in data[:end].splitlines():
            focus = TOLD.search(raw)
            if focus:
                self.told.append(focus.group(1))
            if "Skipping object event due to more recent event of the same type in a different object" in raw:
                self.skips += 1
            if "DEFAULT: Presenting keyboard event" in raw:
                self.key_next = True
            if "SPEECH OUTPUT: '" not in raw:
                continue
            text = raw.split("SPEECH OUTPUT: '", 1)[1]
            # The voice follows the closing quote.
            text = re.sub(r"'( voice=\w+)?\s*(\{.*\})?\s*$", "", text)
            # A key's name follows Orca's note that it presents a key (Orca 43
            # also ends it with a space).
            self.lines.append((text.strip(), self.key_next or text.endswith(" ")))
            self.key_next = False

    def said(self):
        return [t for t, key in self.lines if not key]

    def expect(self, wanted, what, timeout=WAIT, required=True):
        """Waits for spoken words after the last ones expected that match
        `wanted` (a regex); returns its match. The rest of a line stays to be
        expected: Orca 43 says a control's name and its role in two lines,
        Orca 48 in one ("1 hráč vs. PC vybraté rádiové tlačidlo.")."""
        pattern = re.compile(wanted)
        end = time.monotonic() + timeout
        while True:
            self.poll()
            while self.seen < len(self.lines):
                text, key = self.lines[self.seen]
                m = None if key else pattern.search(text, self.column)
                if m and m.end() > self.column:
                    self.column = m.end()
                    return m
                self.seen += 1
                self.column = 0
            if time.monotonic() > end:
                if not required:
                    return None
                fail(f"Orca did not say {what} (/{wanted}/) within {timeout} s")
            time.sleep(0.1)

    def next_line(self, what, timeout=WAIT):
        if self.column:  # the rest of a line already heard in part
            self.seen += 1
            self.column = 0
        return self.expect(r".", what, timeout).string


speech = Speech(log_path)


def fail(message):
    speech.poll()
    save()
    recent = "\n".join("  " + t for t, key in speech.lines[-25:] if not key)
    sys.exit(f"orca-check: {message}\nlast lines spoken:\n{recent}")


def save():
    with open(transcript_path, "w", encoding="utf-8") as f:
        for text, key in speech.lines:
            f.write(f"[{text.strip()}]\n" if key else text + "\n")


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


# Orca's version: what it says of a control differs between Debian 12's Orca
# 43 and Debian 13's Orca 48 in its own words and their order, not in the game's.
# Read from its module: a second process named orca would stop the one
# listening, which takes it for another screen reader.
from orca import orca_platform  # noqa: E402

ORCA_MAJOR = int(orca_platform.version.split(".")[0])

# Orca's own words in the desktop's language; the game's stay Slovak.
ROLE_WORDS = {
    "sk": {"started": r"Čítačka obrazovky zapnutá", "radio": r"rádiové tlačidlo",
           # Orca 48 calls a push button a button, in Slovak untranslated
           "button": r"(?:tlačidlo|button)", "panel": r"panel", "table": r"tabuľka má 4 riadky 5 stĺpcov",
           "alert": "varovanie"},
    "C": {"started": r"Screen reader on", "radio": r"radio button",
          "button": r"(?:push button|button)", "panel": r"panel", "table": r"table with 4 rows 5 columns",
          "alert": "alert"},
}[os.environ.get("ORCA_CHECK_LOCALE", "sk")]

# The window, found and given the keyboard (there is no window manager).
end = time.monotonic() + WAIT
while subprocess.run(["xdotool", "search", "--name", "^Form1$"], capture_output=True).returncode:
    if time.monotonic() > end:
        fail("the window did not appear")
    time.sleep(0.2)
speech.expect(ROLE_WORDS["started"], "that it started")
subprocess.run(["xdotool", "search", "--name", "^Form1$", "windowfocus", "--sync"], check=True)

# The settings, read as the focus moves: panels are groups, not windows.
# The window's title and the settings panel come first ("Form1.", "Nastavenia
# panel."), unless Orca, behind on a busy machine, joins at the first setting.
# Orca 48 says that it started before it listens to the game, and a focus
# given to the window before Qt learns that Orca listens reaches no one: then
# the focus goes to the next setting and back, up to twice.
for attempt in range(3):
    if speech.expect(r"^1 hráč vs\. PC", "the first setting",
                     timeout=15 if attempt < 2 else WAIT, required=attempt == 2):
        break
    keys("Tab", "shift+Tab")
speech.expect(ROLE_WORDS["radio"], "a radio button's role")
keys("Tab")
speech.expect(r"^Sada kariet 1", "the first card set")
keys("Tab")
# The difficulty by the level's name, its seconds as its description (Orca 48
# says the role between the control's name and its level).
speech.expect(r"^Obtiažnosť (?:[^.]+ )?Ľahká", "the difficulty by name")
speech.expect(r"^Karty ostanú otočené 1 s, na druhú kartu je 30 s", "the level's seconds")
# A change of level by keys: its name alone, once each, and nothing else
# until the focus moves on.
speech.poll()
changes_from = len(speech.lines)
keys("Right")
speech.expect(r"^Stredná$", "the level raised by Right")
keys("Left")
speech.expect(r"^Ľahká$", "the level lowered by Left")
for wanted in (r"^5x4", r"^Nová hra " + ROLE_WORDS["button"]):
    keys("Tab")
    speech.expect(wanted, wanted)
    if wanted == r"^5x4":
        # Up to the next setting's group, which the Tab brought.
        heard = []
        for text, key in speech.lines[changes_from:speech.seen]:
            if text.startswith(("Veľkosť hracieho poľa", "5x4")):
                break
            if not key:
                heard.append(text)
        if heard != ["Stredná", "Ľahká"]:
            fail(f"a change of level was heard as {heard!r}")
keys("space")
keys("Tab", "Tab", "Tab")
# Orca 43 says the containers the focus enters with the cell; Orca 48 says a
# table cell reached from outside its table without them.
if ORCA_MAJOR < 48:
    speech.expect(r"^Hra " + ROLE_WORDS["panel"], "the board panel")
    speech.expect(r"^Skóre Hráča 1: 0 Skóre Hráča 2: 0 Na ťahu je: Hráč 1",
                  "the labels with their values")
    speech.expect(r"^Hracia plocha", "the board's name")
    speech.expect(r"^" + ROLE_WORDS["table"], "the board as a table")
speech.expect(r"^Riadok 1, stĺpec 1", "the current cell's place")

ROWS, COLUMNS = 4, 5
cursor = [0, 0]
known = {}  # (row, column) -> face
found = set()
events = {"pair": 0, "miss": 0, "computer": 0, "computer pair": 0, "skipped": 0}
NEWS = re.compile(r"^(Na ťahu je|Pár: |Nie je pár|Vyhral|Remíza)|\. Nie je pár")


def go(row, column):
    """Moves the cursor by arrows, a step at a time; at each Orca says the cell
    and its place. A step waits for the place of the one before: keys sent at
    once may have Orca cut a cell's place short on a busy machine, and two cells
    then read in a row would look like a row read whole."""
    while cursor != [row, column]:
        if cursor[0] != row:
            step = 1 if row > cursor[0] else -1
            keys("Down" if step > 0 else "Up")
            cursor[0] += step
        else:
            step = 1 if column > cursor[1] else -1
            keys("Right" if step > 0 else "Left")
            cursor[1] += step
        r, c = cursor
        speech.expect(rf"^Riadok {r + 1}, stĺpec {c + 1}\.?$", f"the place of row {r + 1}, column {c + 1}")


def learn_computer(text):
    for face, r, c in CELL.findall(text):
        known[(int(r) - 1, int(c) - 1)] = face
    for face in re.findall(r"Pár: (\w+)", text):
        found.update(p for p, f in known.items() if f == face)


def turn(row, column):
    """Turns the first card of a turn; returns its face as Orca said it."""
    go(row, column)
    keys("space")
    # The face alone: the cell's place was said as the cursor reached it.
    face = speech.next_line(f"the face at row {row + 1}, column {column + 1}").rstrip(".")
    if face.startswith(("Rub karty", "Nájdená")) or " " in face:
        fail(f"a turned card was read as {face!r}, not by its face")
    known[(row, column)] = face
    return face


def unknown(exclude=()):
    for r in range(ROWS):
        for c in range(COLUMNS):
            if (r, c) not in known and (r, c) not in found and (r, c) not in exclude:
                return (r, c)
    return None


def known_pair():
    by_face = {}
    for p, f in known.items():
        if p not in found:
            by_face.setdefault(f, []).append(p)
    for places in by_face.values():
        if len(places) == 2:
            return places
    return None


RESULT = r"(Vyhral Hráč [12]|Remíza) so skóre \d+"
result = None
for turn_number in range(40):
    pair = known_pair()
    first = pair[0] if pair else unknown()
    if first is None:
        break
    face = turn(*first)
    if turn_number == 0:
        # The last 10 of the turn's 30 seconds at "Ľahká", told once and briefly.
        speech.expect(r"^Čas končí\.?$", "the turn's last seconds", timeout=WAIT + 30)
    twin = [p for p, f in known.items() if f == face and p != first and p not in found]
    second = twin[0] if twin else (pair[1] if pair else unknown(exclude=[first]))
    if second is None:
        fail("no second card left to turn")
    go(*second)
    speech.poll()
    told_from, skips_from = len(speech.told), speech.skips
    keys("space")
    # At once, in one line: the pair with its face and the score, or the
    # second card's face and the miss.
    line = speech.next_line("pair or miss after the second card").rstrip(".")
    last = len(found) == ROWS * COLUMNS - 2
    if last and (line.startswith(ROLE_WORDS["alert"]) or re.search(RESULT, line)):
        # The last pair: on a busy machine the result's box may take the focus
        # before a reader speaks the board's news, and comes in its place.
        events["pair"] += 1
        result = re.search(RESULT, line) or speech.expect(RESULT, "the result")
        break
    if line.startswith("Pár: "):
        if not re.match(rf"^Pár: {face}\. Skóre Hráča 1: \d+$", line):
            fail(f"after a pair Orca said {line!r}")
        known[second] = face
        found.update((first, second))
        events["pair"] += 1
        if len(found) == ROWS * COLUMNS:
            break
        continue
    miss = re.match(r"^(\w+)\. Nie je pár$", line)
    text = None
    if not miss and line.startswith("Na ťahu je Počítač"):
        # Orca seconds behind (a busy machine) drops a focus when a later one
        # has come: the miss was told, and skipped for the computer's turn.
        speech.poll()
        told = [m for m in (re.match(r"^(\w+)\. Nie je pár$", t) for t in speech.told[told_from:]) if m]
        if told and speech.skips > skips_from:
            miss, text = told[0], line
            events["skipped"] += 1
    if not miss or miss.group(1) == face:
        fail(f"after a miss Orca said {line!r}")
    known[second] = miss.group(1)
    events["miss"] += 1
    # The computer's turn, said once in full as it is over, with who moves
    # then; when it found the last pair, with the result, or the result's box
    # in its place (the box's focus comes before a reader speaks the board's).
    text = text or speech.expect(r"^Na ťahu je Počítač\. .*(Na ťahu je Hráč 1|" + RESULT + r")\.?$|" + RESULT,
                                 "the computer's turn").string
    result = re.search(RESULT, text)
    if not text.startswith("Na ťahu je Počítač"):
        break
    events["computer"] += 1
    if not CELL.search(text):
        fail(f"the computer's cards were not named: {text!r}")
    events["computer pair"] += text.count("Pár: ")
    for face in re.findall(r"Pár: (\w+)\. (?!Skóre Hráča 2: \d)", text):
        fail(f"the computer's pair of {face} was not followed by its score: {text!r}")
    learn_computer(text)
    if result or len(found) == ROWS * COLUMNS:
        break

# The result, read from its message box.
if not result:
    result = speech.expect(RESULT, "the result")
keys("Return")
save()
print(f"orca-check: {events['pair']} pairs and {events['miss']} misses by keys, "
      f"{events['computer']} turns of the computer heard with {events['computer pair']} pairs; "
      f"result: {result.group(0)}; misses told but skipped by Orca behind: {events['skipped']}")
for name in ("pair", "miss", "computer"):
    if not events[name]:
        fail(f"the game had no {name} to hear")

# Each thing said once: the computer's turn, news without the cell under the
# cursor before it, a step up or down without the rest of the row.
said = speech.said()
turns = [t for t in said if t.startswith("Na ťahu je Počítač")]
if len(turns) != events["computer"]:
    fail(f"{events['computer']} turns of the computer were said {len(turns)} times")
for before, after in zip(said, said[1:]):
    if before.startswith(("Rub karty", "Nájdená")) and NEWS.search(after):
        fail(f"news came after the cell under the cursor: {before!r}, {after!r}")
    if before.startswith(("Rub karty", "Nájdená")) and after.startswith(("Rub karty", "Nájdená")):
        fail(f"two cells were read in a row: {before!r}, {after!r}")
