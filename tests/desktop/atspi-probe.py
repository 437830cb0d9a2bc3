#!/usr/bin/python3
# Reads a running program's accessibility tree through the AT-SPI bus, as a screen reader does, for the
# desktop tests. Usage:
#   atspi-probe.py APP tree      every showing object of APP's windows: "depth role|name|states" a line
#   atspi-probe.py APP focused   the object with the keyboard focus: "role|name|value"
#   atspi-probe.py APP unnamed   focusable showing objects without a name (nothing printed: none)
# APP is the application's name on the bus ("Vessamo"). Exits 1 when APP is not on the bus.
import sys

import pyatspi

MAX_OBJECTS = 3000  # bound of one walk


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def walk(root):
    """Showing objects below root, depth first, with their depth; at most MAX_OBJECTS."""
    stack = [(root, 0)]
    seen = 0
    while stack and seen < MAX_OBJECTS:
        acc, depth = stack.pop()
        seen += 1
        yield acc, depth
        try:
            children = [acc.getChildAtIndex(i) for i in range(acc.childCount)]
        except Exception:  # an object that went away while read
            continue
        for child in reversed(children):
            if child is not None and child.getState().contains(pyatspi.STATE_SHOWING):
                stack.append((child, depth + 1))


def value_of(acc):
    try:
        value = acc.queryValue()
    except NotImplementedError:
        return ""
    return str(int(value.currentValue))


def describe(acc):
    return f"{acc.getRoleName()}|{acc.name}|{value_of(acc)}"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: atspi-probe.py APP tree|focused|unnamed")
    app = find_app(sys.argv[1])
    if app is None:
        sys.exit(1)
    command = sys.argv[2]
    for acc, depth in walk(app):
        states = acc.getState()
        if command == "tree":
            flags = ",".join(n for n, s in (("focusable", pyatspi.STATE_FOCUSABLE), ("focused", pyatspi.STATE_FOCUSED))
                             if states.contains(s))
            print(f"{depth} {describe(acc)}|{flags}")
        elif command == "focused" and states.contains(pyatspi.STATE_FOCUSED):
            print(describe(acc))
            return
        elif command == "unnamed" and states.contains(pyatspi.STATE_FOCUSABLE) and not acc.name.strip():
            print(describe(acc))


if __name__ == "__main__":
    main()
