# A person clicks the field, the first row's number (its check box), then the field again: the
# reader hears the focus move in that order, each on the node clicked, found where the reader
# says it lies, and the row's check change.
from reader import Heard, application, check, click, describe, has, need, pyatspi, wait

app = application("TARVOLEX")
frames = {f.name: f for f in app if f.getRole() == pyatspi.ROLE_FRAME}
field = need(frames["panel"], pyatspi.ROLE_ENTRY, "Phrase <Enter>:")
table = need(frames["Tarvolex (velmora.com.tw)"], pyatspi.ROLE_TABLE)
cell = table.queryTable().getAccessibleAt(0, 0)

heard = Heard("object:state-changed:focused")
checks = Heard("object:state-changed:checked")
clicks = [field, cell, field]
expected = []
for target in clicks:
    click(target)
    expected.append(describe(target))

    def arrived():
        focused = [describe(e.source) for e in heard.events if e.detail1 == 1]
        return focused[-1:] == [expected[-1]] and focused
    wait(lambda: "the focus on %s (heard %s)" % (expected[-1], heard), arrived)

focused = [describe(e.source) for e in heard.events if e.detail1 == 1]
check(focused == expected, "focus went %s, clicked %s" % (focused, expected))
check([describe(e.source) for e in checks.events if e.detail1 == 1] == [describe(cell)],
      "check changes heard: %s" % checks)
check(has(cell, pyatspi.STATE_CHECKED), "the clicked row is not marked")
print("OK:", focused)
