/*
 * Keypad and conversion handlers that edit the display through Form1Controls. Two Module1 flags
 * decide what keys may still do: converted stops further digits and commas, and commaEntered stops
 * a second comma. Most handlers copy the display to the mirror afterwards.
 */
#include "calculator/form1logic.h"

#include "calculator/conversion.h"

namespace {
// A single space, not an empty string, is the cleared display, and Command14_Click tests for it.
const QString blank = QStringLiteral(" ");
}

Form1Logic::Form1Logic(Form1Controls &form, Module1 &module, const QLocale &locale)
    : form(form), module1(module), locale(locale)
{
}

void Form1Logic::numberKey(const QString &keyText)
{
    form.setConvertEnabled(true);
    // After a conversion, digits are ignored, though the convert button is still enabled.
    if (module1.converted != 1)
        form.setDisplayText(form.displayText() + keyText);
    form.setMirrorText(form.displayText());
}

void Form1Logic::Command13_Click()
{
    form.setConvertEnabled(false);
    if (module1.converted == 0 && module1.commaEntered != 1)
        form.setDisplayText(form.displayText() + QLatin1Char(','));
    form.setMirrorText(form.displayText());
    module1.commaEntered = 1;
}

void Form1Logic::Command14_Click()
{
    // The flag is set even when the conversion below fails.
    if (form.displayText() != blank)
        module1.converted = 1;
    module1.commaEntered = 0;

    // From here a step that fails is skipped and the next one runs.
    if (!form.isOption1Selected()) {
        const QString amount = form.displayText();
        if (const auto euros = convertAmount(amount, Direction::MarksToEuros, locale))
            form.setDisplayText(amount + QStringLiteral(" mk \r= ") + *euros + QStringLiteral(" eur "));
    }
    // Both directions are tested in turn; a conversion that fails leaves the display as it was.
    if (form.isOption1Selected()) {
        const QString amount = form.displayText();
        if (const auto marks = convertAmount(amount, Direction::EurosToMarks, locale))
            form.setDisplayText(amount + QStringLiteral(" eur \r= ") + *marks + QStringLiteral(" mk "));
    }
    if (form.check1Value() == 1) {
        form.setMirrorText(form.displayText());
        form.activateForm1();
    }
}

void Form1Logic::showConversion(const QString &amount)
{
    clear();
    // The amount follows the blank, so "100" gives " 100" before it is converted.
    form.setDisplayText(form.displayText() + amount);
    form.setMirrorText(form.displayText());
    Command14_Click();
}

void Form1Logic::clear()
{
    form.setConvertEnabled(true);
    module1.converted = 0;
    module1.commaEntered = 0;
    form.setDisplayText(blank);
    form.setMirrorText(blank);
}

void Form1Logic::Command15_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, QPointF)
{
    clear();
}

void Form1Logic::Option1_Click()
{
    clear();
    form.setConvertCaption(QStringLiteral("Muuta markoiksi"));
}

void Form1Logic::Option2_Click()
{
    clear();
    form.setConvertCaption(QStringLiteral("Muuta euroiksi"));
}
