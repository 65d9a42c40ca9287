"""What a screen reader receives from the Rahanarvo window over AT-SPI: the
fields by their names, and the answer as the text of "Tulos", not just its
name. Fills the fields as an assistive tool can, then reads.
Usage: atspi_moneyvalue.py (with the window running on the session's bus)"""
import sys

import pyatspi

# No compiled helper left in the source tree.
sys.dont_write_bytecode = True
from atspi_helper import application, has, textOf, waitFor, waitForNode

EXPECTED = "Vuoden 1970 5,00 mk vastaa vuonna 2021 7,62 €."


def main():
    window = application()
    for name, value in (("Minkä vuoden raha?", "1970"), ("Rahamäärä markkoina", "5"), ("Minkä vuoden rahaksi?", "2021")):
        waitForNode(window, name=name).queryEditableText().setTextContents(value)

    result = waitForNode(window, name="Tulos")
    try:
        waitFor("the answer", lambda: textOf(result) == EXPECTED)
    except TimeoutError:
        return f"FAIL: Tulos reads {textOf(result)!r}, not {EXPECTED!r}"
    if not has(result, pyatspi.STATE_READ_ONLY) and has(result, pyatspi.STATE_EDITABLE):
        return "FAIL: Tulos is offered for editing"
    chart = waitForNode(window, name="Kaavio")
    if "Vuonna 2021 7,62 €." not in chart.description:
        return f"FAIL: Kaavio describes itself as {chart.description!r}"
    print("PASS: Tulos and Kaavio read over AT-SPI")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except TimeoutError as error:
        sys.exit(f"FAIL: {error}")
