# A person clicks the first row's number (its check box), the field, then the second row's
# number: the reader hears the focus move in that order, each on the node clicked, found where
# the reader says it lies, and the rows' checks change.
from reader import Heard, application, check, click, describe, has, need, pyatspi, wait

app = application("TARVOLEX")
frames = {f.name: f for f in app if f.getRole() == pyatspi.ROLE_FRAME}
field = need(frames["panel"], pyatspi.ROLE_ENTRY, "Phrase <Enter>:")
table = need(frames["Tarvolex (velmora.com.tw)"], pyatspi.ROLE_TABLE)
first, second = (table.queryTable().getAccessibleAt(r, 0) for r in (0, 1))

heard = Heard("object:state-changed:focused")
checks = Heard("object:state-changed:checked")
clicks = [first, field, second]
expected = []


def heard_focus():
    focused = [describe(e.source) for e in heard.events if e.detail1 == 1]
    # A reader that begins to listen hears first where the focus already is: the field.
    if focused and focused[0] == describe(field) and expected[:1] != [describe(field)]:
        focused.pop(0)
    return focused


for target in clicks:
    click(target)
    expected.append(describe(target))

    def arrived():
        focused = heard_focus()
        return focused[-1:] == [expected[-1]] and focused
    wait(lambda: "the focus on %s (heard %s)" % (expected[-1], heard), arrived)

focused = heard_focus()
check(focused == expected, "focus went %s, clicked %s" % (focused, expected))
check([describe(e.source) for e in checks.events if e.detail1 == 1] == [describe(first), describe(second)],
      "check changes heard: %s" % checks)
check(has(first, pyatspi.STATE_CHECKED) and has(second, pyatspi.STATE_CHECKED), "the clicked rows are not marked")
print("OK:", focused)
