/*
 * Turns the Rahanarvo window's three typed fields into a MoneyValueView. evaluateMoneyValue checks
 * both years against the table and reads the amount. It fills the chart from euroValuesByYear or
 * with a note, then picks one sentence by testing, in order, the start year, the end year, an
 * empty, too long or unreadable amount, and the computed value. The unnamed helpers format index
 * points, percentages, ratios and euros with the given locale; the finnish constant is passed to
 * every Bilingual text and index message.
 */
#include "moneyvalue/moneyvaluetexts.h"

#include "calculator/bilingual.h"
#include "moneyvalue/indexmessages.h"
#include "moneyvalue/moneyvalue.h"

#include <cmath>

namespace {
constexpr bool finnish = true;

constexpr Bilingual answer {"Vuoden %1 %2 %3 vastaa vuonna %4 %5 %6.", "%2 %3 of %1 is worth %5 %6 in %4."};
constexpr Bilingual unreadableAmount {"Rahamäärää ei voi lukea. Kirjoita luku, esimerkiksi %1.",
    "The amount cannot be read. Write a number, for example %1."};
constexpr Bilingual amountTooLong {
    "Rahamäärä on liian pitkä (yli %1 merkkiä).", "The amount is too long (over %1 characters)."};
constexpr Bilingual resultTooLarge {"Tulos on liian suuri kirjoitettavaksi.", "The result is too large to write."};
constexpr Bilingual noCurve {"Käyrää ei piirretä: logaritminen asteikko tarvitsee rahamäärän, joka on yli nolla.",
    "No curve is drawn: a logarithmic scale needs an amount above nothing."};
constexpr Bilingual noAmount {"Kirjoita rahamäärä, niin kaavio näyttää sen arvon euroina kunakin vuonna.",
    "Write an amount, and the chart shows its value in euros in each year."};
constexpr Bilingual noStartYear {
    "Kirjoita taulukon vuosi ja rahamäärä, niin kaavio näyttää rahamäärän arvon euroina kunakin vuonna.",
    "Write a year of the table and an amount, and the chart shows the amount's value in euros in each year."};
constexpr Bilingual yearDigitsOnly {"Vuoteen käyvät vain numerot.", "A year takes digits only."};
constexpr Bilingual amountAlone {"Rahamäärä", "Amount"};
constexpr Bilingual amountInOldMarks {"Rahamäärä vanhoina markkoina", "Amount in old marks"};
constexpr Bilingual amountInMarks {"Rahamäärä markkoina", "Amount in marks"};
constexpr Bilingual amountInEuros {"Rahamäärä euroina", "Amount in euros"};
constexpr Bilingual indexPoints {
    "Elinkustannusindeksi: vuonna %1 %2, vuonna %3 %4.", "Cost-of-living index: %2 in %1, %4 in %3."};
constexpr Bilingual priceChange {"Hinnat muuttuivat %1-kertaisiksi (%2 %).", "Prices changed %1-fold (%2 %)."};
constexpr Bilingual sameYear {"Sama vuosi: ei inflaatiota.", "The same year: no inflation."};
constexpr Bilingual averageInflation {
    "Keskimääräinen inflaatio vuosina %1–%2: %3 % vuodessa.", "Average inflation in %1–%2: %3 % a year."};
constexpr Bilingual chartYears {"Arvo euroina vuosina %1–%2.", "The value in euros in %1–%2."};
constexpr Bilingual chartMarkedValue {"Vuonna %1 %2.", "In %1, %2."};

// Why the typed year cannot be used: the command line's words for a year the
// table refuses.
QString refusedYear(const PriceIndex &index, const QString &typed)
{
    // Reached only for a year that usable refused, so a year that parses never checks Fine here
    // and yearProblemText gives a sentence.
    if (const std::optional<int> year = typedYear(typed))
        return yearProblemText(checkYear(index, *year), *year, index, finnish);
    return notAYearText(typed, finnish) + QLatin1Char(' ') + tableYearsText(index, finnish);
}

QString pointsText(double points, const QLocale &locale)
{
    // Whole points show no decimals, others two: 100 stays "100", 87.5 becomes "87,50" with a
    // comma locale.
    return locale.toString(points, 'f', points == std::floor(points) ? 0 : 2);
}

// Enough decimals that a change never reads as none, or as all that there was.
QString percentText(double percent, const QLocale &locale)
{
    int decimals = 1;
    // Adds decimals while the rounded figure reads 0 for a real change, or −100 for a partial
    // fall. 0.004 rounds to 0.0 and 0.00, then shows at 3 decimals; −99.996 also needs 3. Without
    // a break the loop leaves 12.
    for (; decimals < 12; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const double shown = std::round(percent * scale) / scale;
        if ((shown != 0 || percent == 0) && (shown != -100 || percent == -100))
            break;
    }
    return locale.toString(percent, 'f', decimals);
}

// Four significant digits, or as many as tell a change from none.
QString ratioText(double ratio, const QLocale &locale)
{
    int digits = 4;
    // QString::number writes with the C locale, so the test against "1" ignores the user's
    // separator; 1.00002 reads "1" at 4 and 5 digits and "1.00002" at 6.
    while (digits < 15 && ratio != 1 && QString::number(ratio, 'g', digits) == QLatin1String("1"))
        ++digits;
    return locale.toString(ratio, 'g', digits);
}

// The typographic minus of Finnish text, as the locale writes the details.
QString withMinus(QString number)
{
    if (number.startsWith(QLatin1Char('-')))
        number[0] = QChar(0x2212);
    return number;
}

QString amountName(Currency currency)
{
    switch (currency) {
    case Currency::OldMarks:
        return amountInOldMarks.in(finnish);
    case Currency::Marks:
        return amountInMarks.in(finnish);
    case Currency::Euros:
        return amountInEuros.in(finnish);
    }
    return amountAlone.in(finnish);
}

QString priceChangeText(const PriceIndex &index, int from, int to, const QLocale &locale)
{
    const double ratio = index.points(to) / index.points(from);
    const double percent = (ratio - 1) * 100;
    return priceChange.in(finnish).arg(
        ratioText(ratio, locale), (percent >= 0 ? QStringLiteral("+") : QString()) + percentText(percent, locale));
}

QString indexDetails(const PriceIndex &index, int from, int to, const QLocale &locale)
{
    QStringList lines {
        indexPoints.in(finnish).arg(QString::number(from), pointsText(index.points(from), locale), QString::number(to),
            pointsText(index.points(to), locale)),
        priceChangeText(index, from, to, locale),
    };
    const int years = std::abs(to - from);
    if (years == 0) {
        lines.append(sameYear.in(finnish));
    } else {
        const double earlier = index.points(std::min(from, to));
        const double later = index.points(std::max(from, to));
        // The geometric mean of the yearly changes, always from the earlier year to the later, so
        // a backward query reports the same rate as the forward one: a doubling over 10 years
        // gives 2^(1/10) − 1, about 7,2 %.
        const double inflation = (std::pow(later / earlier, 1.0 / years) - 1) * 100;
        lines.append(averageInflation.in(finnish).arg(
            QString::number(std::min(from, to)), QString::number(std::max(from, to)), percentText(inflation, locale)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString chartDescription(const ChartView &chart, const QLocale &locale)
{
    if (chart.values.isEmpty())
        return chart.note;
    QStringList sentences {
        chartYears.in(finnish).arg(QString::number(chart.values.first().first), QString::number(chart.values.last().first))};
    // A marked year that was filtered out of the values gets no sentence; an unset year never
    // equals an int.
    for (const std::optional<int> year : {chart.fromYear, chart.toYear})
        for (const auto &[valueYear, value] : chart.values)
            if (year == valueYear)
                sentences.append(chartMarkedValue.in(finnish).arg(QString::number(valueYear), euroText(value, locale)));
    return sentences.join(QLatin1Char(' '));
}
} // namespace

MoneyValueView evaluateMoneyValue(const PriceIndex &index, const QString &fromYear, const QString &toYear,
    const QString &amount, const QLocale &locale)
{
    // A year counts only when it parses and checkYear calls it Fine; otherwise the chart and the
    // answer treat it as not given.
    const auto usable = [&index](const QString &typed) {
        const std::optional<int> year = typedYear(typed);
        return year && checkYear(index, *year) == YearCheck::Fine ? year : std::nullopt;
    };
    MoneyValueView view;
    const std::optional<int> from = usable(fromYear);
    const std::optional<int> to = usable(toYear);
    view.chart.fromYear = from;
    view.chart.toYear = to;
    const std::optional<Decimal> exact = readAmount(amount, locale);
    view.amountName = amountAlone.in(finnish);
    if (from) {
        view.unit = unitText(currencyOfYear(*from));
        view.amountName = amountName(currencyOfYear(*from));
        // Only a positive amount gets a curve, since zero and negatives have no place on a
        // logarithmic scale.
        if (exact && exact->mantissa > 0) {
            view.chart.values = euroValuesByYear(*exact, *from, index);
            // Beyond a double's range, a year's value is none or infinite.
            view.chart.values.removeIf([](const QPair<int, double> &value) { return !onLogScale(value.second); });
        } else if (exact)
            view.chart.note = noCurve.in(finnish);
        else
            view.chart.note = noAmount.in(finnish);
    } else {
        view.chart.note = noStartYear.in(finnish);
    }
    // Runs after the values are filtered, so it describes only the years the chart draws.
    view.chart.description = chartDescription(view.chart, locale);
    const QString point = locale.decimalPoint();
    if (!from) {
        view.sentence = refusedYear(index, fromYear);
    } else if (!to) {
        view.sentence = refusedYear(index, toYear);
    } else if (amount.trimmed().isEmpty()) {
        // Nothing to answer yet.
    } else if (amount.size() > longestExactAmount) {
        view.sentence = amountTooLong.in(finnish).arg(longestExactAmount);
    } else if (!exact) {
        // The example uses the locale's own decimal point, such as "4,50".
        view.sentence = unreadableAmount.in(finnish).arg(QLatin1Char('4') + point + QStringLiteral("50"));
    } else if (const std::optional<Rounded> value = moneyValue(*exact, *from, *to, index)) {
        // The figure keeps the hyphen-minus; only the sentence gets the typographic minus through
        // withMinus.
        view.figure = roundedText(*value, point.at(0));
        // The amount is echoed with at least two decimals, so "4,5" reads "4,50".
        view.sentence = answer.in(finnish).arg(QString::number(*from), withMinus(decimalText(*exact, point, 2)),
            view.unit, QString::number(*to), withMinus(view.figure), unitText(currencyOfYear(*to)));
        view.details = indexDetails(index, *from, *to, locale);
        view.priceChange = priceChangeText(index, *from, *to, locale);
    } else {
        view.sentence = resultTooLarge.in(finnish);
    }
    return view;
}

QString yearDigitsOnlyText()
{
    return yearDigitsOnly.in(finnish);
}

QString tableInUseText(const IndexChoice &choice)
{
    // A zero-width space after each slash lets a long path wrap there without a visible mark.
    const auto breakable = [](QString path) { return path.replace(QLatin1Char('/'), QStringLiteral("/\u200b")); };
    return indexChoiceText(choice, finnish, breakable);
}

bool onLogScale(double euros)
{
    return euros > 0 && std::isfinite(euros);
}

QString euroText(double euros, const QLocale &locale)
{
    const double size = std::abs(euros);
    // A double holds 15 significant digits; past them a huge value's digits
    // would be the binary fraction's noise, so they are written as zeros.
    if (size >= 1e15 && std::isfinite(size)) {
        // Fourteen decimals of the mantissa are the 15 significant digits kept; the rest of the
        // integer part becomes zeros. 1.234e17 gives "123400000000000" plus three zeros, 18
        // digits, then grouped by threes from the right.
        const QString scientific = QString::number(size, 'e', 14);
        const qsizetype e = scientific.indexOf(QLatin1Char('e'));
        QString digits = scientific.left(e).remove(QLatin1Char('.'));
        digits += QString(scientific.mid(e + 1).toInt() + 1 - digits.size(), QLatin1Char('0'));
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, locale.groupSeparator());
        return (euros < 0 ? locale.negativeSign() : QString()) + digits + QStringLiteral(" €");
    }
    // Two decimals by default, none from 100 up. Below 0,01 the count is one more than
    // ceil(−log10): 0.0004 takes 5 decimals, "0,00040", capped at 12. Zero and NaN fail size > 0
    // and keep two.
    int decimals = 2;
    if (size >= 100)
        decimals = 0;
    else if (size > 0 && size < 0.01)
        decimals = std::min(int(std::ceil(-std::log10(size))) + 1, 12);
    return locale.toString(euros, 'f', decimals) + QStringLiteral(" €");
}
