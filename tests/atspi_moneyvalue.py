"""What a screen reader receives from the Rahanarvo window over AT-SPI: the
fields by their names, and the answer as the text of "Tulos", not just its
name. Fills the fields as an assistive tool can, then reads.
Usage: atspi_moneyvalue.py (with the window running on the session's bus)"""
import sys
import time

import pyatspi


def find(root, name, deadline):
    while time.monotonic() < deadline:
        found = pyatspi.findDescendant(root, lambda node: node is not None and node.name == name)
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit(f"FAIL: no accessible named {name!r}")


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


deadline = time.monotonic() + 20
application = None
while application is None and time.monotonic() < deadline:
    desktop = pyatspi.Registry.getDesktop(0)
    application = next((app for app in desktop if app is not None and app.name == "Kolikkomat"), None)
    time.sleep(0.1)
if application is None:
    sys.exit("FAIL: the window is not on the accessibility bus")

for name, value in (("Minkä vuoden raha?", "1970"), ("Rahamäärä markkoina", "5"), ("Minkä vuoden rahaksi?", "2021")):
    find(application, name, deadline).queryEditableText().setTextContents(value)

result = find(application, "Tulos", deadline)
expected = "Vuoden 1970 5,00 mk vastaa vuonna 2021 7,62 €."
while text_of(result) != expected and time.monotonic() < deadline:
    time.sleep(0.1)
if text_of(result) != expected:
    sys.exit(f"FAIL: Tulos reads {text_of(result)!r}, not {expected!r}")
if not result.getState().contains(pyatspi.STATE_READ_ONLY) and result.getState().contains(pyatspi.STATE_EDITABLE):
    sys.exit("FAIL: Tulos is offered for editing")
chart = find(application, "Kaavio", deadline)
if "Vuonna 2021 7,62 €." not in chart.description:
    sys.exit(f"FAIL: Kaavio describes itself as {chart.description!r}")
print("PASS: Tulos and Kaavio read over AT-SPI")
