"""Reads the running game through AT-SPI, as a screen reader does, and plays a little.

Run by check_screen_reader.sh with the game started under the accessibility bus. Each check
prints what it found; the first one that fails ends the run with status 1.
"""
import os
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    sys.exit(1)


# Generous: on a loaded machine (a build beside the tests) the game may take seconds to answer.
def wait_for(what, get, seconds=30.0):
    end = time.time() + seconds
    while time.time() < end:
        value = get()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Valdorin":
            return a
    return None


def window(title):
    a = app()
    if a is None:
        return None
    for w in a:
        if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


# The roles by their AT-SPI numbers: the names that at-spi2-core gives them differ between its
# versions ("push button" in Debian 12's, "button" in Debian 13's).
ROLES = {
    "alert": pyatspi.ROLE_ALERT,
    "check box": pyatspi.ROLE_CHECK_BOX,
    "frame": pyatspi.ROLE_FRAME,
    "tool tip": pyatspi.ROLE_TOOL_TIP,
    "list": pyatspi.ROLE_LIST,
    "notification": pyatspi.ROLE_NOTIFICATION,
    "push button": pyatspi.ROLE_PUSH_BUTTON,
    "scroll bar": pyatspi.ROLE_SCROLL_BAR,
    "slider": pyatspi.ROLE_SLIDER,
    "status bar": pyatspi.ROLE_STATUS_BAR,
    "tree": pyatspi.ROLE_TREE,
}


def has_role(node, role):
    return node.getRole() == ROLES[role]


def find(root, role, name):
    for node in walk(root):
        if has_role(node, role) and node.name == name:
            return node
    return None


def do(node, action):
    a = node.queryAction()
    names = [a.getName(i) for i in range(a.nActions)]
    if action not in names:
        fail(f"{node.name!r} has no action {action!r}, only {names}")
    a.doAction(names.index(action))


def pump(seconds):
    """Lets the events that the game sent meanwhile arrive at the listeners."""
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() and False)
    pyatspi.Registry.start()


def activate(title, *then):
    """Gives the keyboard to the visible window with this title (and sends it keys: then): as
    the window manager does on a click, or else by setting the X focus on it directly."""
    ids = []
    for attempt in range(50):
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                             capture_output=True, text=True).stdout.split()
        for i in ids:
            command = "windowactivate" if attempt % 2 == 0 else "windowfocus"
            subprocess.run(["xdotool", command, i], capture_output=True)
        time.sleep(0.2)
        w = window(title)
        if w is not None and w.getState().contains(pyatspi.STATE_ACTIVE):
            if then:
                subprocess.run(["xdotool", *then], check=True)
            return
    fail(f"cannot activate the window {title!r}: windows {ids}")


def lots(main):
    found = {}
    for node in walk(main):
        m = re.match(r"^Parcela (\d+), (\d+): ", node.name or "")
        if m and has_role(node, "push button"):
            found[(int(m.group(1)), int(m.group(2)))] = node
    return found


# --- The welcome window: its buttons, and "Nová hra" pressed as a screen reader presses it. ---
welcome = wait_for("the welcome window", lambda: window("Vítejte ve hře Valdorin LV!"), 30)
if not has_role(welcome, "frame"):
    fail(f"the welcome window's role is {welcome.getRoleName()}")
new_game = find(welcome, "push button", "Nová hra")
load = find(welcome, "push button", "Načti hru")
if not new_game or not load:
    fail("the welcome window's buttons are not named")
do(new_game, "Press")
main = wait_for("the main window", lambda: window("Valdorin Linux version"))
# The keys below go to the active window, as the desktop makes the game's window after a start.
activate("Valdorin Linux version")
news = find(main, "list", "Zprávy")
if news is None or news.childCount != 4:
    fail("no news list of four items")
wait_for("the new game's message on top", lambda: news[0].name == "---Nová hra---")
print("news list: newest first:", news[0].name)


# --- F1: the help is a window to a screen reader (it announces a frame's title when it takes
# the keyboard), and its page reads as text; Escape closes it. ---
def page_text(root):
    for node in walk(root):
        try:
            text = node.queryText()
        except NotImplementedError:
            continue
        whole = text.getText(0, text.characterCount)
        if "Jak hrát" in whole:
            return whole
    return None


activate("Valdorin Linux version", "key", "F1")
help_window = wait_for("the help window", lambda: window("Valdorin - Nápověda"))
if not has_role(help_window, "frame"):
    fail(f"the help window's role is {help_window.getRoleName()}")
wait_for("the help window with the keyboard",
         lambda: help_window.getState().contains(pyatspi.STATE_ACTIVE))
if page_text(help_window) is None:
    fail("the help's page does not read as text")
subprocess.run(["xdotool", "key", "Escape"], check=True)
wait_for("the help closed", lambda: window("Valdorin - Nápověda") is None)
print("help window: a frame with the keyboard, its page read as text, closed by Escape")
activate("Valdorin Linux version")

# --- The tool bar's pause button, pressed through its action, pauses the game. ---
pause = find(main, "check box", "Pauza")
speed = find(main, "scroll bar", "Rychlost hry 1")
if pause is None or speed is None:
    fail("no pause button or no speed control named 'Rychlost hry 1'")
do(pause, "Toggle")
wait_for("the pause button down", lambda: pause.getState().contains(pyatspi.STATE_CHECKED))
wait_for("the speed control disabled",
         lambda: not speed.getState().contains(pyatspi.STATE_ENABLED))
print("pause pressed: checked, speed control disabled")

# --- The 104 lots, by role and name. ---
grid = lots(main)
expected = {(c, r) for c in range(1, 14) for r in range(1, 9)}
if set(grid) != expected:
    fail(f"{len(grid)} lots found, not the 13 × 8 lots")
if any(not n.name.endswith(": volná") for n in grid.values()):
    fail("a lot of the new game is not empty")
print("lots: 104 push buttons named 'Parcela C, R: volná'")

# --- The status bar: four panels with the date, money, population and popularity. ---
status = find(main, "status bar", "Stavový řádek")
if status is None or status.childCount != 4:
    fail("no status bar with four panels")
panels = [status[i].name for i in range(4)]
for text, pattern in zip(panels, (r"^Datum: 1 / 1993 ", r"^Peníze: [0-9 ]+([,.][0-9]+)? mil\. Kč$",
                                  r"^0 Obyvatel", r"^Popularita: ")):
    if not re.search(pattern, text):
        fail(f"status panel {text!r} does not match {pattern!r}")
print("status panels:", panels)

# --- Building on a lot: the lot's name and description change, and the change is told. ---
names_changed = []
pyatspi.Registry.registerEventListener(
    lambda e: names_changed.append(e.source.name), "object:property-change:accessible-name")
notices = []  # notifications that came into sight: what a screen reader speaks unasked


def on_showing(e):
    if e.detail1 == 1 and has_role(e.source, "notification"):
        notices.append(e.source.name)


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
lot = grid[(3, 2)]
if not lot.queryComponent().grabFocus():
    fail("the lot does not take the keyboard")
wait_for("the lot focused", lambda: lot.getState().contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "ctrl+Return"], check=True)  # family houses, as Ctrl+click
wait_for("the lot built", lambda: lot.name == "Parcela 3, 2: Rodiné domy")
if "Cena 30 mil. Kč" not in lot.description:
    fail(f"the built lot's description lacks its facts: {lot.description!r}")
pump(1.0)
if "Parcela 3, 2: Rodiné domy" not in names_changed:
    fail(f"no name-change event of the built lot; events: {names_changed[:10]}")
print("built:", lot.name, "/", lot.description.splitlines()[1])
money_after = wait_for("the money panel", lambda: status[1].name)
if money_after == panels[1]:
    fail("the money panel did not follow the build")
print("status panel after the build:", money_after)

# The lot's own menu, opened by the Menu key on the lot with the keyboard, its first category
# chosen and closed; the access keys choose an apartment house ("Obytné budovy", then "Bytový
# dům" in its submenu; in the menu itself "b" is "Zbourat").
other = grid[(4, 2)]
if not other.queryComponent().grabFocus():
    fail("the lot does not take the keyboard")
wait_for("the lot focused", lambda: other.getState().contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "Menu"], check=True)
time.sleep(0.5)
subprocess.run(["xdotool", "key", "o"], check=True)
time.sleep(0.3)
subprocess.run(["xdotool", "key", "b"], check=True)
wait_for("the apartment house", lambda: other.name == "Parcela 4, 2: Bytový dům")
print("built from the menu:", other.name)

# The building chosen in the menu with the arrows tells its cost and effects at once, as a tool
# tip that the reader finds showing: the next category, then its first building.
def shown_hint():
    a = app()
    for node in walk(a) if a is not None else []:
        if has_role(node, "tool tip") and node.getState().contains(pyatspi.STATE_SHOWING) \
                and "Cena " in node.name:
            return node.name
    return None


free = grid[(5, 2)]
if not free.queryComponent().grabFocus():
    fail("the free lot does not take the keyboard")
wait_for("the free lot focused", lambda: free.getState().contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "Menu"], check=True)
time.sleep(0.5)
subprocess.run(["xdotool", "key", "Down", "Right"], check=True)
hint = wait_for("the chosen building's hint", shown_hint)
print("hint of the building chosen with the arrows:", hint.replace("\n", " / "))
subprocess.run(["xdotool", "key", "Escape", "Escape"], check=True)
wait_for("the hint gone with the menu", lambda: shown_hint() is None)

# With SHOTS set, the README's picture of the lot cursor: the top left of the main window, the
# frame on the lot just built from its menu.
if os.environ.get("SHOTS"):
    time.sleep(0.5)
    x, y = main.queryComponent().getPosition(pyatspi.DESKTOP_COORDS)
    subprocess.run([os.environ["GRAB"], os.environ["SHOTS"] + "/lot-cursor.png", str(x), str(y),
                    "760", "420"], check=True)

# --- The newest message is the first item, and it is told as the list's description. ---
if news.description != news[0].name:
    fail(f"the news list tells {news.description!r}, its first item is {news[0].name!r}")

# --- The statistics: opened by the tool bar's button; the graph bars have year and value. ---
# The showing runs a tick on day 0, whose welcome message the active window shows in a box:
# Qt answers the press only once the box is closed, so the client does not wait for it.
statistiky = find(main, "push button", "Statistiky")
activate("Valdorin Linux version")  # the box comes only while the main window is active
try:
    pyatspi.setTimeout(2000, 2000)
except AttributeError:
    pass
try:
    do(statistiky, "Press")
except GLib.Error:
    pass


def alert(text):
    """The message box showing text: a screen reader announces a window in the role alert."""
    a = app()
    for w in a:
        if w is None or not w.getState().contains(pyatspi.STATE_SHOWING):
            continue
        if not has_role(w, "alert"):
            continue
        for node in walk(w):
            if text in (node.name or ""):
                return w
    return None


box = wait_for("the welcome message's box", lambda: alert("Vítejte v Valdorin!"))
do(find(box, "push button", "OK"), "Press")
wait_for("the box closed", lambda: alert("Vítejte v Valdorin!") is None)
print("message box announced as an alert and closed by its OK button")
pump(1.0)
if notices[-1:] != [news[0].name] or not news[0].name.startswith("Vítejte v Valdorin!"):
    fail(f"the newest message {news[0].name!r} was not notified; notifications: {notices}")
print("newest message notified:", notices[-1][:40], "…")
stats = wait_for("the statistics window", lambda: window("Valdorin - Statistiky"))
finance = find(stats, "tree", "Finance")
if finance is None:
    fail("no finance table")
cells = finance.queryTable()
# Its cells, read row by row: the key, then its value; the headers it does not show are not
# shown to a screen reader either.
shown = [c for c in finance if c is not None and c.getState().contains(pyatspi.STATE_SHOWING)]
if (cells.nRows, cells.nColumns, len(shown)) != (6, 2, 12):
    fail(f"the finance table has {cells.nRows} rows, {cells.nColumns} columns and "
         f"{len(shown)} children showing")
money = (cells.getAccessibleAt(0, 0).name, cells.getAccessibleAt(0, 1).name)
if money[0] != "Hotovost" or not money[1].endswith(" tis. Kč"):
    fail(f"the finance table's first row reads {money}")
print("finance table:", money)
money_button = find(stats, "check box", "Peníze") or find(stats, "push button", "Peníze")
if money_button is None:
    fail("no graph button 'Peníze'")
do(money_button, "Toggle")
bars = wait_for("the graph drawn", lambda: [n.name for n in walk(stats)
                                            if re.match(r"^\d{4}: .* mil\. Kč$", n.name or "")])
if len(bars) != 16 or not bars[0].startswith("1993: "):
    fail(f"the graph bars read {bars}")
slider = find(stats, "slider", "Úsporná opatření")
if slider is None or slider.description != "Kompromis":
    fail("the savings slider is not named and described by its caption")
print("graph bars:", bars[0], "…", bars[-1], "; slider:", slider.description)

# --- A question is announced: Del on a built lot asks before demolishing. ---
activate("Valdorin - Statistiky", "key", "Escape")  # closes the statistics
wait_for("the statistics closed", lambda: window("Valdorin - Statistiky") is None)
activate("Valdorin Linux version")
lot.queryComponent().grabFocus()
wait_for("the lot focused", lambda: lot.getState().contains(pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "key", "Delete"], check=True)
box = wait_for("the demolish question", lambda: alert("Opravdu si přejete tuto budovu zbourat?"))
subprocess.run(["xdotool", "key", "Return"], check=True)  # OK
wait_for("the lot demolished", lambda: lot.name == "Parcela 3, 2: zbořeniště")
print("question announced as an alert; after OK:", lot.name)

# --- The open dialog's fields, read piece by piece at every offset: each query answers (a
# query that loops ends in the client's time limit) with a piece of the field's own text. ---
BOUNDARIES = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}


GRANULARITIES = {
    "char": pyatspi.TEXT_GRANULARITY_CHAR,
    "word": pyatspi.TEXT_GRANULARITY_WORD,
    "sentence": pyatspi.TEXT_GRANULARITY_SENTENCE,
    "line": pyatspi.TEXT_GRANULARITY_LINE,
}


def answered(what, ask, newer):
    """What a text query answers; one that runs into the time limit fails the check. A newer
    query (getStringAtOffset), which Qt 6.4's bridge refuses as unknown, may be refused."""
    try:
        return ask()
    except GLib.Error as e:
        if newer and "Did not receive a reply" not in str(e):
            return None
        fail(f"{what} did not answer: {e}")


def read_every_piece(field):
    text = field.queryText()
    whole = text.getText(0, -1)
    queries = {}
    for bname, boundary in BOUNDARIES.items():
        queries[f"getTextAtOffset(…, {bname})"] = lambda o, b=boundary: text.getTextAtOffset(o, b)
        queries[f"getTextBeforeOffset(…, {bname})"] = \
            lambda o, b=boundary: text.getTextBeforeOffset(o, b)
        queries[f"getTextAfterOffset(…, {bname})"] = \
            lambda o, b=boundary: text.getTextAfterOffset(o, b)
    for gname, granularity in GRANULARITIES.items():
        queries[f"getStringAtOffset(…, {gname})"] = \
            lambda o, g=granularity: text.getStringAtOffset(o, g)
    for offset in range(-1, len(whole) + 2):
        for name, query in queries.items():
            what = f"{name} at {offset} on {whole!r}"
            reply = answered(what, lambda: query(offset), name.startswith("getString"))
            if reply is None:
                continue
            got, start, end = reply
            if (start, end) == (-1, -1) and got == "":
                continue
            if not (0 <= start <= end <= len(whole)) or got != whole[start:end]:
                fail(f"{what} gave {got!r} at {start}..{end}")
    return whole


def read_dialog_fields(title):
    """Types a name into the dialog's name field (replacing what it proposes), reads every text
    field of the dialog piece by piece, then closes it with Escape."""
    dialog = wait_for(f"the dialog {title!r}", lambda: window(title))
    activate(title, "key", "ctrl+a", "type", "--delay", "20", "hra jedna.kdr")
    fields = []

    def typed_name():
        fields[:] = [n for n in walk(dialog) if "Text" in pyatspi.listInterfaces(n)]
        return any(f.queryText().getText(0, -1) == "hra jedna.kdr" for f in fields)

    wait_for("the typed name in a text field", typed_name)
    pyatspi.setTimeout(5000, 5000)
    read = [read_every_piece(f) for f in fields]
    print(f"{title}: every piece of {len(read)} text fields answered: {read}")
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_for("the dialog closed", lambda: window(title) is None)


activate("Valdorin Linux version", "key", "ctrl+o")
box = wait_for("the offer to save", lambda: alert("Otevřením uložené hry ztratíte"))
do(find(box, "push button", "Ne") or find(box, "push button", "&Ne"), "Press")
read_dialog_fields("Valdorin - Načetní uložené hry")
activate("Valdorin Linux version", "key", "ctrl+s")
read_dialog_fields("Valdorin - Uložení hry")

# --- Ctrl+Q with a building standing asks to save; "Ne" ends the game (the script checks that
# it ends cleanly, with everything a screen reader has read so far). ---
activate("Valdorin Linux version", "key", "ctrl+q")
box = wait_for("the exit question", lambda: alert("Přejete si ji před ukončením hry uložit?"))
no = find(box, "push button", "Ne") or find(box, "push button", "&Ne")
if no is None:
    fail("the exit question has no button 'Ne'")
try:
    do(no, "Press")
except GLib.Error:
    pass  # the game may end before it answers
print("client done")
