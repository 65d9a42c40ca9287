"""The program as an AT-SPI client such as a screen reader finds it, through
pyatspi: its application, its controls by role, name or description, their
text, states and actions. Shared by the tests that read it over AT-SPI."""
import time

import pyatspi

APPLICATION = "Kolikkomat"


def waitFor(what, condition, timeout=20, interval=0.1):
    """The condition's first true value, asked again until the time is up."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError("timed out waiting for " + what)
        time.sleep(interval)


def findApplication(name=APPLICATION):
    """The application on the accessibility bus, or None."""
    return next((app for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == name), None)


def application(name=APPLICATION, timeout=20):
    return waitFor("%s on the accessibility bus" % name, lambda: findApplication(name), timeout)


def find(root, name=None, role=None, description=None):
    """The first descendant with all of the given name, role name
    ("push button", "check box") and description, or None."""

    def matches(node):
        return (node is not None and (name is None or node.name == name)
                and (role is None or node.getRoleName() == role)
                and (description is None or node.description == description))

    return pyatspi.findDescendant(root, matches)


def waitForNode(root, timeout=20, **what):
    return waitFor("an accessible with %s" % what, lambda: find(root, **what), timeout)


def textOf(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def has(node, state):
    return node.getState().contains(state)


def showingWindows(app):
    """Role and name of each of the application's windows on the screen."""
    return [(window.getRoleName(), window.name) for window in app
            if window is not None and has(window, pyatspi.STATE_SHOWING)]


def actionNames(node):
    actions = node.queryAction()
    return [actions.getName(i) for i in range(actions.nActions)]


def doAction(node, name):
    """Invokes an action by its name in any case: Qt names its actions
    "Press" and "Toggle", other toolkits "press" and "toggle". False where the
    node has no such action."""
    lowered = [action.lower() for action in actionNames(node)]
    if name.lower() not in lowered:
        return False
    return node.queryAction().doAction(lowered.index(name.lower()))
