#!/usr/bin/python3
"""What a screen reader learns about a running program, through the desktop's
accessibility bus (AT-SPI) with the client library a screen reader uses.

    a11y_client.py tree PID                    the program's windows and controls, one a line
    a11y_client.py controls PID WINDOW ROW...  the window's controls are exactly ROWs, in order
    a11y_client.py focus PID WINDOW ROW        the control with the focus in WINDOW is ROW
    a11y_client.py texts PID WINDOW TEXT...    the window's texts match every TEXT (a regular expression)
    a11y_client.py progress PID WINDOW         a progress bar's value, once it has moved

WINDOW is a window's caption; where several shown windows have it (a box
with its owner's caption), one of them must hold. A ROW is
"role|name|labelled by|label for", the last two naming the other end of
those relations as "role:name" ("" for none). Every
command waits, for at most 15 seconds, until what it checks holds, then
prints what it saw; exit status 0 when it held, 1 when it did not.
"""
import re
import sys
import time

import pyatspi

TIMEOUT = 15.0


def children(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


def related(acc, kind):
    """The controls acc has the relation kind to, as "role:name"."""
    targets = []
    for relation in acc.getRelationSet():
        if relation.getRelationType() == kind:
            for i in range(relation.getNTargets()):
                target = relation.getTarget(i)
                targets.append("%s:%s" % (target.getRoleName(), target.name))
    return ",".join(targets)


def row(acc):
    return "%s|%s|%s|%s" % (acc.getRoleName(), acc.name, related(acc, pyatspi.RELATION_LABELLED_BY),
                            related(acc, pyatspi.RELATION_LABEL_FOR))


def program(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def windows(pid, caption):
    """The program's shown windows with this caption: a box may share its owner's."""
    app = program(pid)
    if app is None:
        return []
    return [top for top in children(app)
            if top.name == caption and top.getState().contains(pyatspi.STATE_SHOWING)]


def first_holding(pid, caption, look):
    """(True, text) from the first window with the caption where look(window)
    holds, else (False, text of the last one looked at)."""
    seen = "no window %r" % caption
    for top in windows(pid, caption):
        held, seen = look(top)
        if held:
            return True, seen
    return False, seen


def describe(acc, depth, lines):
    states = acc.getState()
    marks = ""
    if states.contains(pyatspi.STATE_FOCUSED):
        marks += " (focused)"
    try:
        value = acc.queryValue()
        marks += " value %g of %g..%g" % (value.currentValue, value.minimumValue, value.maximumValue)
    except NotImplementedError:
        pass
    for kind, said in ((pyatspi.RELATION_LABELLED_BY, "labelled by"), (pyatspi.RELATION_LABEL_FOR, "label for")):
        targets = related(acc, kind)
        if targets:
            marks += " %s %s" % (said, targets)
    lines.append("%s[%s] %r%s" % ("  " * depth, acc.getRoleName(), acc.name, marks))
    # A list's entries are its own business: their count only.
    if acc.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE):
        if acc.childCount:
            lines.append("%s  (%d entries)" % ("  " * depth, acc.childCount))
        return
    for child in children(acc):
        describe(child, depth + 1, lines)


def poll(check):
    """Runs check() until it returns (True, text) or time runs out; prints the last text."""
    end = time.monotonic() + TIMEOUT
    while True:
        try:
            held, text = check()
        except Exception as error:  # a window going away between two calls
            held, text = False, "error: %s" % error
        if held or time.monotonic() > end:
            print(text)
            return 0 if held else 1
        time.sleep(0.1)


def controls(pid, caption, wanted):
    def look(top):
        rows = [row(child) for child in children(top)]
        return rows == wanted, "\n".join(rows)
    return poll(lambda: first_holding(pid, caption, look))


def focused_in(acc):
    for child in children(acc):
        if child.getState().contains(pyatspi.STATE_FOCUSED):
            return child
        if child.getRole() not in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE):
            inner = focused_in(child)
            if inner is not None:
                return inner
    return None


def focus(pid, caption, wanted):
    def look(top):
        acc = focused_in(top)
        seen = row(acc) if acc is not None else "nothing focused"
        return seen == wanted, seen
    return poll(lambda: first_holding(pid, caption, look))


def texts(pid, caption, wanted):
    def look(top):
        lines = []
        describe(top, 0, lines)
        seen = [child.name for child in children(top) if child.getRole() == pyatspi.ROLE_LABEL]
        found = all(any(re.fullmatch(text, name, re.DOTALL) for name in seen) for text in wanted)
        return found, "\n".join(lines)
    return poll(lambda: first_holding(pid, caption, look))


def progress(pid, caption):
    def look(top):
        bars = [child for child in children(top) if child.getRole() == pyatspi.ROLE_PROGRESS_BAR]
        if not bars:
            return False, "no progress bar in %r" % caption
        value = bars[0].queryValue()
        lines = []
        describe(top, 0, lines)
        moved = value.minimumValue < value.currentValue < value.maximumValue
        return moved, "\n".join(lines)
    return poll(lambda: first_holding(pid, caption, look))


def tree(pid):
    def check():
        app = program(pid)
        if app is None or app.childCount == 0:
            return False, "no program %d on the bus" % pid
        lines = []
        for top in children(app):
            describe(top, 0, lines)
        return True, "\n".join(lines)
    return poll(check)


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    command, pid, rest = argv[1], int(argv[2]), argv[3:]
    if command == "tree":
        return tree(pid)
    if command == "controls" and rest:
        return controls(pid, rest[0], rest[1:])
    if command == "focus" and len(rest) == 2:
        return focus(pid, rest[0], rest[1])
    if command == "texts" and len(rest) >= 2:
        return texts(pid, rest[0], rest[1:])
    if command == "progress" and len(rest) == 1:
        return progress(pid, rest[0])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
