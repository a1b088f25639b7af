# A person with a screen reader looks a phrase up: the dictionary's frames, the panel's field,
# the text set into it and find pressed, then the table read row by row.
# Arguments: the number of entries of the dictionary.
import sys

from reader import application, check, extents, find, has, need, pyatspi, text, wait

rows = int(sys.argv[1])
app = application("TARVOLEX")
frames = {f.name: f for f in app if f.getRole() == pyatspi.ROLE_FRAME}
check(set(frames) == {"Tarvolex (velmora.com.tw)", "panel"}, "frames: %s" % sorted(frames))
panel, main = frames["panel"], frames["Tarvolex (velmora.com.tw)"]

field = need(panel, pyatspi.ROLE_ENTRY, "Phrase <Enter>:")
for state in (pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE, pyatspi.STATE_SHOWING,
              pyatspi.STATE_ENABLED, pyatspi.STATE_SINGLE_LINE):
    check(has(field, state), "the field is not %s" % state)
f, p = extents(field), extents(panel)
check(f.width > 0 and p.x <= f.x and f.x + f.width <= p.x + p.width and
      p.y <= f.y and f.y + f.height <= p.y + p.height,
      "the field (%s) lies outside its panel (%s)" % (f, p))
check(need(main, pyatspi.ROLE_MENU_BAR).childCount > 0, "the menu bar has no menus")

table = need(main, pyatspi.ROLE_TABLE)
check(has(table, pyatspi.STATE_MANAGES_DESCENDANTS), "the table does not manage its cells")
cells = table.queryTable()
check(cells.nRows == rows and cells.nColumns == 4,
      "the table has %d rows of %d columns" % (cells.nRows, cells.nColumns))
check([cells.getColumnDescription(c) for c in range(4)] == ["number", "subject", "English", "Chinese"],
      "columns: %s" % [cells.getColumnDescription(c) for c in range(4)])

field.queryEditableText().setTextContents("蘋果")
wait("the field to hold 蘋果", lambda: text(field) == "蘋果")
need(panel, pyatspi.ROLE_PUSH_BUTTON, "find").queryAction().doAction(0)


def row(r):
    return [text(cells.getAccessibleAt(r, c)) for c in range(4)]


wait("the first row to read apple", lambda: row(0)[2:] == ["apple", "蘋果"])
number = cells.getAccessibleAt(0, 0)
check(number.getRole() == pyatspi.ROLE_CHECK_BOX and has(number, pyatspi.STATE_CHECKED),
      "the first row's number is %s, checked: %s" % (number.getRoleName(), has(number, pyatspi.STATE_CHECKED)))
check(row(0)[0] == "1", "the first row is numbered %r" % row(0)[0])
# The gathered entries are the marked ones at the top: each holds the phrase.
gathered = 0
while gathered < rows and has(cells.getAccessibleAt(gathered, 0), pyatspi.STATE_CHECKED):
    check("蘋果" in row(gathered)[3], "row %d is marked but reads %s" % (gathered, row(gathered)))
    gathered += 1
check(gathered >= 2, "only %d entries gathered" % gathered)
check("蘋果" not in row(gathered)[3], "row %d holds the phrase but is not marked" % gathered)
# A row far below the shown ones reads too, and has no place on the screen.
last = cells.getAccessibleAt(rows - 1, 0)
check(text(last) == str(rows) and not has(last, pyatspi.STATE_SHOWING), "the last row: %r" % text(last))
print("OK: %d entries gathered" % gathered)
