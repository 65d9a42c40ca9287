"""What a screen reader reads of the Rahanarvo window over AT-SPI, beyond the
names: the window's role, the years as spin buttons with their values, the
amount named with its money, Tulos and the details a whole paragraph to a
line, and what the chart needs.
Usage: atspi_moneyvalue_reading.py (with the window running on the session's bus)"""
import sys
import time

import pyatspi

DEADLINE = time.monotonic() + 20


def fail(message):
    sys.exit("FAIL: " + message)


def find(root, role, name):
    while time.monotonic() < DEADLINE:
        found = pyatspi.findDescendant(
            root, lambda node: node is not None and node.getRole() == role and node.name == name)
        if found is not None:
            return found
        time.sleep(0.1)
    fail(f"no {role} named {name!r}")


def line_at(node, offset):
    return node.queryText().getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)[0]


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def wait_for(what, condition):
    while not condition() and time.monotonic() < DEADLINE:
        time.sleep(0.1)
    if not condition():
        fail(what)


application = None
while application is None and time.monotonic() < DEADLINE:
    application = next((app for app in pyatspi.Registry.getDesktop(0)
                        if app is not None and app.name == "Kolikkomat"), None)
    time.sleep(0.1)
if application is None:
    fail("the window is not on the accessibility bus")

find(application, pyatspi.ROLE_FRAME, "Rahanarvo")
chart = find(application, pyatspi.ROLE_FILLER, "Kaavio")
needs = "Kirjoita rahamäärä, niin kaavio näyttää sen arvon euroina kunakin vuonna."
if chart.description != needs:
    fail(f"an empty Kaavio describes itself as {chart.description!r}")

fromYear = find(application, pyatspi.ROLE_SPIN_BUTTON, "Minkä vuoden raha?")
toYear = find(application, pyatspi.ROLE_SPIN_BUTTON, "Minkä vuoden rahaksi?")
value = fromYear.queryValue()
if (value.minimumValue, value.maximumValue) != (1860, 2025):
    fail(f"the years run {value.minimumValue}–{value.maximumValue}")

result = find(application, pyatspi.ROLE_TEXT, "Tulos")
fromYear.queryEditableText().setTextContents("1914")
wait_for("Tulos gives no reason for 1914", lambda: "1914" in text_of(result))
reason = text_of(result)
if line_at(result, 0) != reason:
    fail(f"Tulos's first line is {line_at(result, 0)!r}, not all of {reason!r}")
if not result.getState().contains(pyatspi.STATE_READ_ONLY):
    fail("Tulos is not read-only")

fromYear.queryEditableText().setTextContents("1970")
wait_for("the year is not 1970", lambda: fromYear.queryValue().currentValue == 1970)
amount = find(application, pyatspi.ROLE_TEXT, "Rahamäärä markkoina")
amount.queryEditableText().setTextContents("5")
toYear.queryEditableText().setTextContents("2021")
details = find(application, pyatspi.ROLE_TEXT, "Tiedot")
wait_for("no details", lambda: text_of(details).count("\n") == 2)
lines = text_of(details).split("\n")
second = len(lines[0]) + 1
if line_at(details, second).rstrip("\n") != lines[1]:
    fail(f"the details' second line is {line_at(details, second)!r}, not {lines[1]!r}")
if lines[1] != "Hinnat muuttuivat 9,062-kertaisiksi (+806,2 %).":
    fail(f"the change reads {lines[1]!r}")

fromYear.queryEditableText().setTextContents("2002")
find(application, pyatspi.ROLE_TEXT, "Rahamäärä euroina")
print("PASS: the window, the years, the amount, Tulos, the details and Kaavio read over AT-SPI")
