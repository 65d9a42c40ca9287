// libFuzzer target for the calculator: reading and writing numbers on
// arbitrary text and doubles, the convert handler on arbitrary display texts,
// and arbitrary sequences of the keypad handlers. A broken property aborts,
// which libFuzzer reports with the input that broke it.
//
// Input: byte 0 picks the locale and the handler's start state; the rest is
// the display text (UTF-8), its first 8 bytes a double, and its bytes a
// sequence of handler presses.

#include "bench/fuzzproperty.h"
#include "calculator/amountstream.h"
#include "calculator/form1controls.h"
#include "calculator/form1logic.h"
#include "calculator/module1.h"
#include "calculator/numbertext.h"

#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Decimal-comma locales: the user's own is used when it writes a comma.
const QLocale &localeFor(uint8_t pick)
{
    static const QLocale locales[]
        = {QLocale(QLocale::Finnish, QLocale::Finland), QLocale(QLocale::German, QLocale::Germany),
            QLocale(QLocale::French, QLocale::France), QLocale(QLocale::Swedish, QLocale::Sweden)};
    return locales[pick % 4];
}

const QRegularExpression &numberShape()
{
    // At most 15 significant digits are checked apart; here: no grouping, no
    // trailing zero after the comma, no comma after a whole number, exponent E±NN.
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("-?(0|[1-9][0-9]*)(,[0-9]*[1-9])?(E[+-][0-9]{2,3})?")));
    return shape;
}

int significantDigits(const QString &number)
{
    QString mantissa = number.section(QLatin1Char('E'), 0, 0);
    mantissa.remove(QLatin1Char('-')).remove(QLatin1Char(','));
    while (mantissa.startsWith(QLatin1Char('0')))
        mantissa.remove(0, 1);
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    return int(mantissa.size());
}

// True when b is a read back as written with 15 significant digits: off by at
// most half a unit of the 15th digit plus the rounding of reading, which for
// subnormal numbers is half their fixed spacing.
bool within15Digits(double a, double b)
{
    const double readingRounding = std::fabs(a) < DBL_MIN ? std::ldexp(1.0, -1075) : 0.0;
    return std::fabs(a - b) <= 5.2e-15 * std::fabs(a) + readingRounding;
}

// Doubles from here up round to a 15-digit text above the largest double.
constexpr double largestRoundingInRange = 1.797693134862315e308;

// What writeNumber writes has the promised shape and reads back to the same
// value within 15 significant digits, and writing that again gives the same text.
QString checkWritten(double value, const QLocale &locale)
{
    const QString text = writeNumber(value, locale);
    require(numberShape().match(text).hasMatch(), "writeNumber shape", text);
    require(significantDigits(text) <= 15, "writeNumber has at most 15 significant digits", text);
    const std::optional<double> back = readNumber(text, locale);
    // Rounded to 15 digits, the largest doubles become 1,79769313486232E+308,
    // which lies beyond the double range and so does not read.
    if (!back && std::fabs(value) >= largestRoundingInRange)
        return text;
    require(back.has_value(), "writeNumber output reads back", text);
    require(within15Digits(value, *back), "read back within 15 significant digits", text);
    require(writeNumber(*back, locale) == text, "writing what was read back gives the same text", text);
    return text;
}

void checkConversion(const QString &display, const QLocale &locale, uint8_t state)
{
    Form1Fields form;
    form.display = display;
    form.option1Selected = state & 0x10;
    form.check1 = (state & 0x20) ? 1 : 0;
    Module1 module;
    module.converted = (state >> 2) & 1;
    module.commaEntered = (state >> 3) & 1;
    Form1Logic logic(form, module, locale);

    logic.Command14_Click();

    require(module.commaEntered == 0, "convert resets commaEntered");
    require(module.converted == (display != QLatin1String(" ") ? 1 : (state >> 2) & 1), "convert sets converted");
    require(form.convertEnabled && form.convertCaption == QLatin1String("Muuta euroiksi"), "convert leaves the button");
    require(form.mirror == (form.check1 ? form.display : QString()), "the mirror follows only when Check1 is checked");
    require(form.activations == form.check1, "the main window is activated only when Check1 is checked");

    const std::optional<double> amount = readNumber(display, locale);
    const double expected = !amount ? NAN
        : form.option1Selected      ? *amount * conversionFactor
                                    : *amount / conversionFactor;
    if (!std::isfinite(expected)) {
        require(form.display == display, "a display that does not convert stays as it was", display);
        return;
    }
    const QString head = display + (form.option1Selected ? QStringLiteral(" eur \r= ") : QStringLiteral(" mk \r= "));
    const QString tail = form.option1Selected ? QStringLiteral(" mk ") : QStringLiteral(" eur ");
    require(
        form.display.startsWith(head) && form.display.endsWith(tail) && form.display.size() > head.size() + tail.size(),
        "the result is amount, unit, line break, converted amount, unit", form.display);
    const QString written = form.display.mid(head.size(), form.display.size() - head.size() - tail.size());
    require(numberShape().match(written).hasMatch(), "the converted amount's shape", written);
    const std::optional<double> back = readNumber(written, locale);
    require(back && within15Digits(expected, *back), "the converted amount is right to 15 digits", written);
}

// The command line's quick reading and writing gives what the display's does.
void checkStreamLine(const QByteArray &line, const QLocale &locale, uint8_t state)
{
    const Direction direction = (state & 0x10) ? Direction::EurosToMarks : Direction::MarksToEuros;
    std::string out;
    const bool converted
        = AmountStream(direction, locale).convertLine(line.toStdString(), out) == AmountStream::Fault::None;
    // Beyond the longest amount the stream reads nothing, to bound its memory.
    const std::optional<QString> figure = size_t(line.size()) <= AmountStream::longestAmount
        ? convertAmount(QString::fromUtf8(line), direction, locale)
        : std::nullopt;
    require(converted == figure.has_value(), "the stream reads what the display reads", QString::fromUtf8(line));
    require(out == (figure ? figure->toStdString() : std::string()) + '\n', "the stream writes what the display writes",
        QString::fromStdString(out));
}

// Any sequence of presses keeps the display one of the texts the handlers can make.
void checkKeypad(const uint8_t *presses, size_t count, const QLocale &locale)
{
    static const QRegularExpression entry(QRegularExpression::anchoredPattern(QStringLiteral(" ?[0-9]*,?[0-9]*")));
    static const QRegularExpression result(
        QRegularExpression::anchoredPattern(QStringLiteral(" ?[0-9]*,?[0-9]* (mk \r= [^ ]+ eur|eur \r= [^ ]+ mk) ")));
    Form1Fields form;
    Module1 module;
    Form1Logic logic(form, module, locale);
    void (Form1Logic::*const keys[])() = {&Form1Logic::Command1_Click, &Form1Logic::command2_Click,
        &Form1Logic::Command3_Click, &Form1Logic::Command4_Click, &Form1Logic::Command5_Click,
        &Form1Logic::Command6_Click, &Form1Logic::Command7_Click, &Form1Logic::Command8_Click,
        &Form1Logic::Command9_Click, &Form1Logic::Command10_Click, &Form1Logic::Command11_Click,
        &Form1Logic::Command12_Click, &Form1Logic::Command13_Click, &Form1Logic::Command14_Click,
        &Form1Logic::Option1_Click, &Form1Logic::Option2_Click};
    for (size_t i = 0; i < count && i < 512; ++i) {
        const uint8_t press = presses[i] % 17;
        if (press == 16) {
            logic.Command15_MouseUp(Qt::LeftButton, {}, {});
        } else {
            form.option1Selected = press == 14 ? true : press == 15 ? false : form.option1Selected;
            (logic.*keys[press])();
        }
        const bool isEntry = entry.match(form.display).hasMatch();
        require(isEntry || (module.converted == 1 && result.match(form.display).hasMatch()),
            "the display is an entry or a result", form.display);
        require(form.display.count(QLatin1Char(',')) <= (isEntry ? 1 : 2), "one comma per amount", form.display);
        require(form.mirror == form.display || press == 13, "keys copy the display to the mirror", form.display);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t state = data[0];
    const QLocale &locale = localeFor(state);
    require(numberLocale(locale) == locale, "a decimal-comma locale is kept");
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    if (const std::optional<double> value = readNumber(text, locale)) {
        require(std::isfinite(*value), "readNumber gives finite numbers", text);
        checkWritten(*value, locale);
    }
    if (size >= 9) {
        double value = 0;
        std::memcpy(&value, data + 1, sizeof value);
        if (std::isfinite(value))
            checkWritten(value, locale);
    }
    checkConversion(text, locale, state);
    checkStreamLine(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)), locale, state);
    if (state & 0x40)
        checkKeypad(data + 1, size - 1, locale);
    return 0;
}
