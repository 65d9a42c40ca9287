"""What a screen reader reads of the Rahanarvo window over AT-SPI, beyond the
names: the window's role, the years as spin buttons with their values, the
amount named with its money, Tulos and the details a whole paragraph to a
line, and what the chart needs.
Usage: atspi_moneyvalue_reading.py (with the window running on the session's bus)"""
import sys

import pyatspi

# No compiled helper left in the source tree.
sys.dont_write_bytecode = True
from atspi_helper import application, has, textOf, waitFor, waitForNode


def fail(message):
    sys.exit("FAIL: " + message)


def line_at(node, offset):
    return node.queryText().getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_LINE_START)[0]


def wait_for(what, condition):
    try:
        waitFor(what, condition)
    except TimeoutError:
        fail(what)


try:
    application = application()
except TimeoutError:
    fail("the window is not on the accessibility bus")

waitForNode(application, role="frame", name="Rahanarvo")
chart = waitForNode(application, role="filler", name="Kaavio")
needs = "Kirjoita rahamäärä, niin kaavio näyttää sen arvon euroina kunakin vuonna."
if chart.description != needs:
    fail(f"an empty Kaavio describes itself as {chart.description!r}")

fromYear = waitForNode(application, role="spin button", name="Minkä vuoden raha?")
toYear = waitForNode(application, role="spin button", name="Minkä vuoden rahaksi?")
value = fromYear.queryValue()
if (value.minimumValue, value.maximumValue) != (1860, 2025):
    fail(f"the years run {value.minimumValue}–{value.maximumValue}")

result = waitForNode(application, role="text", name="Tulos")
fromYear.queryEditableText().setTextContents("1914")
wait_for("Tulos gives no reason for 1914", lambda: "1914" in textOf(result))
reason = textOf(result)
if line_at(result, 0) != reason:
    fail(f"Tulos's first line is {line_at(result, 0)!r}, not all of {reason!r}")
if not has(result, pyatspi.STATE_READ_ONLY):
    fail("Tulos is not read-only")

fromYear.queryEditableText().setTextContents("1970")
wait_for("the year is not 1970", lambda: fromYear.queryValue().currentValue == 1970)
amount = waitForNode(application, role="text", name="Rahamäärä markkoina")
amount.queryEditableText().setTextContents("5")
toYear.queryEditableText().setTextContents("2021")
details = waitForNode(application, role="text", name="Tiedot")
wait_for("no details", lambda: textOf(details).count("\n") == 2)
lines = textOf(details).split("\n")
second = len(lines[0]) + 1
if line_at(details, second).rstrip("\n") != lines[1]:
    fail(f"the details' second line is {line_at(details, second)!r}, not {lines[1]!r}")
if lines[1] != "Hinnat muuttuivat 9,062-kertaisiksi (+806,2 %).":
    fail(f"the change reads {lines[1]!r}")

fromYear.queryEditableText().setTextContents("2002")
waitForNode(application, role="text", name="Rahamäärä euroina")
print("PASS: the window, the years, the amount, Tulos, the details and Kaavio read over AT-SPI")
