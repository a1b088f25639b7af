# The applications a reader sees on the accessibility bus, one a line.
import pyatspi

for app in pyatspi.Registry.getDesktop(0):
    if app is not None:
        print(app.name)
