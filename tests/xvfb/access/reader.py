# What a screen reader does, for the tests: find a program on the accessibility bus, walk its
# tree by role and name, read and set text, press, and hear events. Every wait has a deadline.
import subprocess
import sys
import time

sys.stderr = sys.stdout   # the test shows one stream

import pyatspi  # noqa: E402
from gi.repository import GLib  # noqa: E402


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def wait(what, probe, timeout=30):
    """probe() until it gives something true; the program may still be starting or busy."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            got = probe()
            if got:
                return got
        except Exception as e:  # a node that went away while we asked
            last = e
        pump()
        if time.monotonic() > deadline:
            fail("timed out waiting for %s (last error: %s)" % (what() if callable(what) else what, last))
        time.sleep(0.02)


def pump():
    """Delivers the events that arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def application(name):
    def look():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name and app.childCount > 0:
                return app
    return wait("the application " + name, look)


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name)


def find(root, role, name=None):
    """The first node below root of a role (and name), depth first; a table's cells are not
    walked, as a reader walks them only through the table."""
    for child in root:
        if child is None:
            continue
        if child.getRole() == role and (name is None or child.name == name):
            return child
        if child.getRole() != pyatspi.ROLE_TABLE:
            found = find(child, role, name)
            if found is not None:
                return found
    return None


def need(root, role, name=None):
    return wait("%s %r in %s" % (pyatspi.Role(role).value_nick if hasattr(role, "value_nick") else role,
                                 name, describe(root)),
                lambda: find(root, role, name))


def text(node):
    return node.queryText().getText(0, -1)


def has(node, state):
    return node.getState().contains(state)


def extents(node):
    return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def click(node):
    """A real click at the middle of where the node says it is on the desktop."""
    e = extents(node)
    check(e.width > 0 and e.height > 0, "%s has no place on the desktop" % describe(node))
    subprocess.run(["xdotool", "mousemove", "--sync", str(e.x + e.width // 2),
                    str(e.y + e.height // 2), "click", "1"], check=True)


class Heard:
    """The events of a kind, in the order they came."""

    def __init__(self, kind):
        self.events = []
        pyatspi.Registry.registerEventListener(self.events.append, kind)

    def __str__(self):
        return str(["%s %s %d" % (e.type, describe(e.source), e.detail1) for e in self.events])
