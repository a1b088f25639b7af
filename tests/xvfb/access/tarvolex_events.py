# What a reader hears while a person works: the characters typed into the field and the caret
# after them, the table's rows changing after Enter, a menu opened by a click, and the message
# box the Help menu's Content opens, pressed away through its button.
import subprocess

from reader import (Heard, application, check, click, describe, find, has, need, pyatspi, text,
                    wait)

app = application("TARVOLEX")
frames = {f.name: f for f in app if f.getRole() == pyatspi.ROLE_FRAME}
main = frames["Tarvolex (velmora.com.tw)"]
field = need(frames["panel"], pyatspi.ROLE_ENTRY, "Phrase <Enter>:")
table = need(main, pyatspi.ROLE_TABLE)
cells = table.queryTable()

focus = Heard("object:state-changed:focused")
inserted = Heard("object:text-changed:insert")
caret = Heard("object:text-caret-moved")
model = Heard("object:model-changed")
activated = Heard("window:activate")

click(field)
wait("the focus on the field", lambda: has(field, pyatspi.STATE_FOCUSED))
subprocess.run(["xdotool", "type", "--delay", "30", "pie"], check=True)
wait("the field to hold pie", lambda: text(field) == "pie")
wait(lambda: "the typing heard, a character at a time (%s)" % inserted,
     lambda: [(e.detail1, e.any_data) for e in inserted.events] == [(0, "p"), (1, "i"), (2, "e")])
wait(lambda: "the caret after the text (%s)" % [e.detail1 for e in caret.events],
     lambda: caret.events and caret.events[-1].detail1 == 3)

subprocess.run(["xdotool", "key", "Return"], check=True)
wait("the table's rows changed", lambda: [e for e in model.events if describe(e.source) == describe(table)])
wait("the first row to hold pie", lambda: "pie" in text(cells.getAccessibleAt(0, 2)))

bar = need(main, pyatspi.ROLE_MENU_BAR)
menus = [m.name for m in bar]
check(menus == ["File(F)", "Edit(E)", "Subject(S)", "Help(H)"], "menus: %s" % menus)
subjects = need(bar, pyatspi.ROLE_MENU, "Subject(S)")
check(subjects.childCount > 0 and all(has(s, pyatspi.STATE_CHECKED) for s in subjects),
      "the subjects shown are not all checked: %s" % [(s.name, has(s, pyatspi.STATE_CHECKED)) for s in subjects])
help_menu = need(bar, pyatspi.ROLE_MENU, "Help(H)")
click(help_menu)
wait("the Help menu heard open",
     lambda: [e for e in focus.events if e.detail1 and describe(e.source) == describe(help_menu)])
subprocess.run(["xdotool", "key", "Escape", "Escape"], check=True)

content = need(help_menu, pyatspi.ROLE_MENU_ITEM, "Content(C)")
check(content.queryAction().getName(0) == "click", "Content's action: %s" % content.queryAction().getName(0))
content.queryAction().doAction(0)
alert = wait("the message box", lambda: find(app, pyatspi.ROLE_ALERT))
check(alert.name == "使用說明", "the box is named %r" % alert.name)
check([l for l in alert if l.getRole() == pyatspi.ROLE_LABEL and "Enter" in l.name],
      "the box's text is not offered: %s" % [describe(c) for c in alert])
wait("the box's activation", lambda: [e for e in activated.events if describe(e.source) == describe(alert)])
need(alert, pyatspi.ROLE_PUSH_BUTTON, "OK").queryAction().doAction(0)
wait("the box gone", lambda: find(app, pyatspi.ROLE_ALERT) is None)
print("OK")
