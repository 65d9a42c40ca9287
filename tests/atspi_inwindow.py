"""The window that --ikkunassa opens, as a screen reader finds it over AT-SPI:
the main window's display with the amount converted, or the Rahanarvo
window's fields filled in and its answer. KOLIKKOMAT_INWINDOW says which the
program was asked for: "conversion" (16,82 euros) or "moneyvalue" (100 marks
of 1970 in the money of 2000).
Usage: atspi_inwindow.py (with the program running on the session's bus)"""
import os
import sys

# No compiled helper left in the source tree.
sys.dont_write_bytecode = True
from atspi_helper import application, find, showingWindows, textOf, waitFor, waitForNode


def conversion(app):
    display = waitForNode(app, description="Näyttö")
    try:
        waitFor("the conversion", lambda: "= 100,0071786 mk" in display.name)
    except TimeoutError:
        return f"FAIL: the display reads {display.name!r}"
    if not display.name.strip().startswith("16,82 eur"):
        return f"FAIL: the display does not begin with the amount: {display.name!r}"
    return 0


def moneyValue(app):
    for name, value in (("Minkä vuoden raha?", "1970"), ("Rahamäärä markkoina", "100"),
                        ("Minkä vuoden rahaksi?", "2000")):
        field = waitForNode(app, name=name)
        if textOf(field) != value:
            return f"FAIL: {name} holds {textOf(field)!r}, not {value!r}"
    result = waitForNode(app, name="Tulos")
    expected = "Vuoden 1970 100,00 mk vastaa vuonna 2000 674,19 mk."
    try:
        waitFor("the answer", lambda: textOf(result) == expected)
    except TimeoutError:
        return f"FAIL: Tulos reads {textOf(result)!r}, not {expected!r}"
    return 0


def main():
    app = application()
    asked = os.environ["KOLIKKOMAT_INWINDOW"]
    title = "Rahanarvo" if asked == "moneyvalue" else None
    windows = waitFor("a window", lambda: showingWindows(app))
    if title and ("frame", title) not in windows and ("window", title) not in windows:
        return f"FAIL: the windows showing are {windows!r}"
    failure = moneyValue(app) if asked == "moneyvalue" else conversion(app)
    if failure:
        return failure
    print(f"PASS: the {asked} shows in its window, filled in")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except TimeoutError as error:
        sys.exit(f"FAIL: {error}")
