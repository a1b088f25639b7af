# An installation driven only through the screen reader: the destination typed into the Setup
# window's field through EditableText, Install pressed through Action, the status line read
# until it says the installation completed.
# Arguments: the destination.
import sys

from reader import application, check, find, need, pyatspi, text, wait

destination = sys.argv[1]
app = application("BRINDLE")
setup = wait("the Setup window",
             lambda: [w for w in app if w.name == "Setup" and
                      w.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG)])[0]
field = need(setup, pyatspi.ROLE_ENTRY, "To:")
install = need(setup, pyatspi.ROLE_PUSH_BUTTON, "Install")
check(need(setup, pyatspi.ROLE_ENTRY, "From:") is not None, "no source field")
field.queryEditableText().setTextContents(destination)
wait("the field to hold " + destination, lambda: text(field) == destination)
install.queryAction().doAction(0)
wait("the installation to complete",
     lambda: find(setup, pyatspi.ROLE_LABEL, "Install completed!"), timeout=180)
print("OK")
