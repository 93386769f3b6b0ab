#!/usr/bin/python3
# A screen reader's view of the real program: switches the session's accessibility on as Orca
# does, starts the program, and reads it through AT-SPI (pyatspi): the tree's roles, names and
# states, focus events on Tab, "Cal"'s click, the edit box's text events, the cells' names.
#   screen_reader_check.py <gdipcalendar> <locale> <window id command...>
# Prints "FAIL: ..." and exits 1 at the first thing that is not as a user of a screen reader
# would expect.
import datetime
import os
import re
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402

program, locale = sys.argv[1], sys.argv[2]
english = locale.startswith("en")
events = []
process = None


def fail(message):
    print("FAIL: " + message, flush=True)
    if process:
        process.terminate()
    sys.exit(1)


def pump(seconds):
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        if not context.iteration(False):
            time.sleep(0.005)


def wait_for(what, predicate, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        pump(0.05)
        value = predicate()
        if value:
            return value
    fail("timed out waiting for " + what)


def record(event):
    try:
        role, name = event.source.getRoleName(), event.source.name
    except Exception:  # the source may be gone by now
        role, name = "", ""
    events.append((event.type, role, name, event.detail1, event.any_data))


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True)


# ---- Switched on as a screen reader does, listening before the program starts -------------------
subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>"],
               check=True, stdout=subprocess.DEVNULL)
pyatspi.Registry.registerEventListener(record, "object:state-changed:focused", "object:state-changed:showing",
                                       "object:text-changed:insert", "object:text-changed:delete")

env = dict(os.environ, LANG=locale)
env.pop("LC_ALL", None)
env.pop("LC_TIME", None)
process = subprocess.Popen([program], env=env)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in children(desktop) if a and a.name == "gdipcalendar"), None)


app = wait_for("the application on the registry", find_app, 20)
frames = children(app)
if len(frames) != 1 or frames[0].getRoleName() != "frame" or frames[0].name != "GDIPCalendar v.0 test":
    fail("the application should hold one frame 'GDIPCalendar v.0 test', not %r" %
         [(f.getRoleName(), f.name) for f in frames])
frame = frames[0]
wait_for("the frame to be showing", lambda: "showing" in states(frame))
parts = children(frame)
tables = [p for p in parts if p.getRoleName() == "table"]
if len(tables) != 7:
    fail("7 calendars should be tables, found %d" % len(tables))
hidden = [t for t in tables if "showing" not in states(t)]
if len(hidden) != 1:
    fail("exactly the drop-down calendar should be hidden, found %d" % len(hidden))
dropdown = hidden[0]

# ---- Cells: 6 x 7, named with their full dates, today's selected and marked --------------------
today = datetime.date.today()
genitive = ["января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября",
            "ноября", "декабря"]
nominative = ["январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август", "сентябрь", "октябрь",
              "ноябрь", "декабрь"]
if english:
    month_name = today.strftime("%B %Y")
    today_name = "%s %d, %d, today" % (today.strftime("%B"), today.day, today.year)
    monday = "Monday"
else:
    month_name = "%s %d\u202fг." % (nominative[today.month - 1], today.year)
    today_name = "%d %s %d\u202fг., today" % (today.day, genitive[today.month - 1], today.year)
    monday = "понедельник"
calendar = tables[0]
if calendar.name != month_name:
    fail("the first calendar should be named %r, not %r" % (month_name, calendar.name))
grid = calendar.queryTable()
if (grid.nRows, grid.nColumns) != (6, 7):
    fail("a calendar should be 6 x 7 cells, not %d x %d" % (grid.nRows, grid.nColumns))
headers = [grid.getColumnHeader(c).name for c in range(7)]
if headers[0] != monday or len(set(headers)) != 7:
    fail("column headers should be the seven weekdays from %r: %r" % (monday, headers))
cells = [grid.getAccessibleAt(r, c) for r in range(6) for c in range(7)]
if any(c.getRoleName() != "table cell" for c in cells):
    fail("every grid place should be a table cell")
selected = [c for c in cells if "selected" in states(c)]
if len(selected) != 1 or selected[0].name != today_name:
    fail("today's cell %r should be the one selected: %r" % (today_name, [c.name for c in selected]))
choice = calendar.querySelection()
if choice.nSelectedChildren != 1 or choice.getSelectedChild(0).name != today_name:
    fail("the table's selection should be today's cell")
names = [c.name for c in cells]
if len(set(names)) != 42 or any(not n for n in names):
    fail("the 42 cells should have 42 different names: %r" % names)
header_cells = selected[0].queryTableCell().get_columnHeaderCells()
if len(header_cells) != 1:
    fail("a cell should have its weekday as its one column header")
print("ok: %s: %s, %s, %s" % (locale, calendar.name, headers[0], selected[0].name), flush=True)
if not english:
    process.terminate()
    process.wait(10)
    sys.exit(0)

# ---- The rest of the window ----------------------------------------------------------------------
buttons = [p for p in parts if p.getRoleName() == "push button" and p.name == "Cal"]
entries = [p for p in parts if p.getRoleName() == "entry"]
clocks = [p for p in parts if re.fullmatch(r"\d\d:\d\d:\d\d", p.name or "")]
if len(buttons) != 1 or len(entries) != 1 or len(clocks) != 1:
    fail("one push button 'Cal', one entry and a clock named with its time: %r" %
         [(p.getRoleName(), p.name) for p in parts if p.getRoleName() != "table"])
cal, edit, clock = buttons[0], entries[0], clocks[0]
header = [c.name for c in children(calendar)[:5]]
if header != ["previous year", "previous month", month_name, "next month", "next year"]:
    fail("the header's push buttons: %r" % header)
if not {"editable", "single line", "focusable"} <= states(edit):
    fail("the edit box should be a focusable editable single line: %r" % states(edit))
if "active" not in states(frame):
    fail("the frame should be active while it has the focus")

# The clock's name follows the time it shows.
first = clock.name
wait_for("the clock's name to change", lambda: clock.name != first, 3)

# "Cal" drops Calendar3 down: it shows, and the screen reader hears it.
action = cal.queryAction()
if action.nActions != 1 or action.getName(0) != "click":
    fail("'Cal' should have the one action 'click'")
events.clear()
action.doAction(0)
wait_for("the drop-down to show", lambda: "showing" in states(dropdown))
wait_for("the drop-down's showing event",
         lambda: any(e[0] == "object:state-changed:showing" and e[1] == "table" and e[3] == 1 for e in events))
action.doAction(0)
wait_for("the drop-down to hide", lambda: "showing" not in states(dropdown))

# Focus: into the edit box, then Tab to "Cal" and on to a day, and Right to the next day.
window = subprocess.run(["xdotool", "search", "--name", "^GDIPCalendar v.0 test$"], check=True,
                        capture_output=True, text=True).stdout.split()[0]
xdotool("windowfocus", "--sync", window)
edit.queryComponent().grabFocus()
wait_for("the edit box's focus", lambda: "focused" in states(edit))


def focus_moves():
    return [(e[1], e[2]) for e in events if e[0] == "object:state-changed:focused" and e[3] == 1]


events.clear()
xdotool("key", "Tab")
wait_for("a focus event on Tab", focus_moves)
landed = focus_moves()[-1]
events.clear()
for _ in range(3):
    xdotool("key", "Tab")
    pump(0.2)
days = [m for m in focus_moves() if m[0] == "table cell"]
if not days:
    fail("Tab should reach a day cell: first %r, then %r" % (landed, focus_moves()))
print("ok: Tab: %r, then %r" % (landed, focus_moves()), flush=True)

# The day keys move the focus from day to day, each move a focus event on the new day's cell.
events.clear()
xdotool("key", "Right")
moved = wait_for("a focus event on Right", lambda: [m for m in focus_moves() if m[0] == "table cell"])
if moved[-1][1] == days[-1][1]:
    fail("Right should move to another day than %r" % days[-1][1])
print("ok: Right: %r" % (moved[-1],), flush=True)

# The edit box's text events: typing, and a date a cell's click puts there.
edit.queryComponent().grabFocus()
wait_for("the edit box's focus again", lambda: "focused" in states(edit))
events.clear()
xdotool("key", "End")
xdotool("type", "ab")
xdotool("key", "BackSpace")
inserted = wait_for("the typed text's events",
                    lambda: [e[4] for e in events if e[0] == "object:text-changed:insert" and e[1] == "entry"])
wait_for("the deleted character's event",
         lambda: [e for e in events if e[0] == "object:text-changed:delete" and e[1] == "entry" and e[4] == "b"])
if inserted[:2] != ["a", "b"]:
    fail("typing 'ab' should insert 'a' then 'b': %r" % inserted)
text = edit.queryText()
if not text.getText(0, -1).endswith("a") or text.characterCount != len(text.getText(0, -1)):
    fail("the edit box's text should end with the 'a' left: %r" % text.getText(0, -1))
events.clear()
# A day of the shown month, so that the grid stays as it is.
other = next(c for c in cells if c.name.startswith(today.strftime("%B ")) and c.name != today_name)
other.queryAction().doAction(0)
wait_for("the picked date in the edit box",
         lambda: [e for e in events if e[0] == "object:text-changed:insert" and e[1] == "entry"])
if "selected" not in states(other):
    fail("a cell's click should select it")
print("ok: edit box: %r" % text.getText(0, -1), flush=True)

process.terminate()
process.wait(10)
