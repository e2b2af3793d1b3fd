#!/usr/bin/python3
# Reads the running game's board the way a screen reader does, through the
# desktop's accessibility bus, and plays one card with the keyboard.
# Started by tests/a11y/check.sh inside its own session bus and X server.
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def find_app(name, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application named {name} on the accessibility bus")


def find(obj, wanted):
    if wanted(obj):
        return obj
    for child in obj:
        if child is not None:
            hit = find(child, wanted)
            if hit is not None:
                return hit
    return None


def cells(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


def show(title, rows):
    print(f"{title}: {len(rows)} x {len(rows[0]) if rows else 0}")
    for r, row in enumerate(rows):
        print(f"  riadok {r + 1}: " + " | ".join(row))


here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "..", "data", "kartix1-names.txt"), encoding="utf-8") as f:
    FACES = {line.strip() for line in f if line.strip()}
failures = []


def check(ok, message):
    if not ok:
        failures.append(message)


app = find_app("project1")
table = find(app, lambda o: o.getRole() == pyatspi.ROLE_TABLE)
if table is None:
    sys.exit("no table in the window")
print(f"table: {table.name!r}")
start = cells(table)
show("start-up board", start)
check(table.name == "Hracia plocha", f"the table is named {table.name!r}")
check(len(start) == 4 and all(len(row) == 5 for row in start), "the start-up board is not 4 x 5")
check(all(name == "Rub karty" for row in start for name in row),
      "the start-up board has a cell that is not a card's back")
first_face = []

events = []


def heard(event):
    source = event.source
    what = event.type.name if hasattr(event.type, "name") else str(event.type)
    # Qt sends the object, not the new value: readers ask for the value.
    text = event.any_data if isinstance(event.any_data, str) else ""
    try:
        role = source.getRoleName()
        name = source.name
    except Exception:
        role, name = "?", "?"
    events.append(f"{what}: {role} {name!r} {text!r}")


for kind in ("object:property-change:accessible-name",
             "object:property-change:accessible-description",
             "object:state-changed:focused", "focus:"):
    pyatspi.Registry.registerEventListener(heard, kind)

new_game = find(app, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == "Nová hra")
steps = [
    # Without a window manager the window gets the keyboard only when asked.
    lambda: subprocess.run(["xdotool", "search", "--name", "^Form1$", "windowfocus", "--sync"],
                           check=True),
    lambda: new_game.queryAction().doAction(0),
    lambda: table.queryComponent().grabFocus(),
    lambda: subprocess.run(["xdotool", "key", "Right", "Down"], check=True),
    lambda: subprocess.run(["xdotool", "key", "space"], check=True),
    # The first card, read between the two cards: its face, and the news.
    lambda: first_face.extend([table.queryTable().getAccessibleAt(1, 1).name, table.description]),
    lambda: subprocess.run(["xdotool", "key", "Right", "Return"], check=True),
    # The pause after the pair, and the computer's turn after a miss.
    lambda: None, lambda: None, lambda: None, lambda: None, lambda: None, lambda: None,
]


def step():
    if steps:
        steps.pop(0)()
        return True
    pyatspi.Registry.stop()
    return False


GLib.timeout_add(700, step)
pyatspi.Registry.start()

show("after a new game, the frame moved to row 2, column 2, Space, then on to column 3 and Enter",
     cells(table))
print(f"table's description (the news): {table.description!r}")
t = table.queryTable()
focused = [(r + 1, c + 1) for r in range(t.nRows) for c in range(t.nColumns)
           if t.getAccessibleAt(r, c).getState().contains(pyatspi.STATE_FOCUSED)]
print(f"focused cell (row, column): {focused}")
labels = [o for o in pyatspi.findAllDescendants(app, lambda o: o.getRole() == pyatspi.ROLE_LABEL)]
print("labels: " + " | ".join(f"{o.parent.name + ': ' if o.parent.name else ''}{o.name}" for o in labels))
print("events heard:")
for line in events:
    print("  " + line)

print(f"the first card read before the second: {first_face}")
check(len(first_face) == 2 and first_face[0] in FACES, f"the first card turned read as {first_face}")
check(len(first_face) == 2 and first_face[1] == first_face[0],
      f"the news of the first card was {first_face[1:]}")
check(focused == [(2, 3)], f"the focused cell is {focused}, not row 2, column 3")
label_names = {o.name for o in labels}
for wanted in ("Skóre Hráča 1: ", "Skóre Hráča 2: ", "Na ťahu je: "):
    check(any(n.startswith(wanted) for n in label_names), f"no label reads {wanted!r} with its value")
told = table.description
# Told as the name of a cell that took the focus (no description change is
# sent: Orca 48 would say it twice).
check(told != "" and any("focused" in e and f"table cell {told!r}" in e for e in events),
      f"the news {told!r} was never told as the focus")
if failures:
    sys.exit("read-board: " + "; ".join(failures))
print(f"OK: the last event told: {told}")
