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
constexpr Bilingual indexPoints {
    "Elinkustannusindeksi: vuonna %1 %2, vuonna %3 %4.", "Cost-of-living index: %2 in %1, %4 in %3."};
constexpr Bilingual priceChange {"Hinnat muuttuivat %1-kertaisiksi (%2 %).", "Prices changed %1-fold (%2 %)."};
constexpr Bilingual sameYear {"Sama vuosi: ei inflaatiota.", "The same year: no inflation."};
constexpr Bilingual averageInflation {
    "Keskimääräinen inflaatio vuosina %1–%2: %3 % vuodessa.", "Average inflation in %1–%2: %3 % a year."};

// Why the typed year cannot be used: the command line's words for a year the
// table refuses.
QString refusedYear(const PriceIndex &index, const QString &typed)
{
    if (const std::optional<int> year = typedYear(typed))
        return yearProblemText(checkYear(index, *year), *year, index, finnish);
    return notAYearText(typed, finnish) + QLatin1Char(' ') + tableYearsText(index, finnish);
}

QString pointsText(double points, const QLocale &locale)
{
    return locale.toString(points, 'f', points == std::floor(points) ? 0 : 2);
}

QString indexDetails(const PriceIndex &index, int from, int to, const QLocale &locale)
{
    const double ratio = index.points(to) / index.points(from);
    const double percent = (ratio - 1) * 100;
    QStringList lines {
        indexPoints.in(finnish).arg(QString::number(from), pointsText(index.points(from), locale), QString::number(to),
            pointsText(index.points(to), locale)),
        priceChange.in(finnish).arg(locale.toString(ratio, 'g', 4),
            (percent >= 0 ? QStringLiteral("+") : QString()) + locale.toString(percent, 'f', 1)),
    };
    const int years = std::abs(to - from);
    if (years == 0) {
        lines.append(sameYear.in(finnish));
    } else {
        const double earlier = index.points(std::min(from, to));
        const double later = index.points(std::max(from, to));
        const double inflation = (std::pow(later / earlier, 1.0 / years) - 1) * 100;
        lines.append(averageInflation.in(finnish).arg(QString::number(std::min(from, to)),
            QString::number(std::max(from, to)), locale.toString(inflation, 'f', 1)));
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

MoneyValueView evaluateMoneyValue(const PriceIndex &index, const QString &fromYear, const QString &toYear,
    const QString &amount, const QLocale &locale)
{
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
    if (from) {
        view.unit = unitText(currencyOfYear(*from));
        if (exact && exact->mantissa > 0)
            view.chart.values = euroValuesByYear(*exact, *from, index);
        else if (exact)
            view.chart.note = noCurve.in(finnish);
    }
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
        view.sentence = unreadableAmount.in(finnish).arg(QLatin1Char('4') + point + QStringLiteral("50"));
    } else if (const std::optional<Rounded> value = moneyValue(*exact, *from, *to, index)) {
        view.figure = roundedText(*value, point.at(0));
        view.sentence = answer.in(finnish).arg(QString::number(*from), decimalText(*exact, point, 2), view.unit,
            QString::number(*to), view.figure, unitText(currencyOfYear(*to)));
        view.details = indexDetails(index, *from, *to, locale);
    } else {
        view.sentence = resultTooLarge.in(finnish);
    }
    return view;
}

QString tableInUseText(const IndexChoice &choice)
{
    const auto breakable = [](QString path) { return path.replace(QLatin1Char('/'), QStringLiteral("/\u200b")); };
    return indexChoiceText(choice, finnish, breakable);
}

QString euroText(double euros, const QLocale &locale)
{
    const double size = std::abs(euros);
    const int decimals = size >= 100 ? 0 : size >= 0.01 ? 2 : int(std::ceil(-std::log10(size))) + 1;
    return locale.toString(euros, 'f', std::min(decimals, 12)) + QStringLiteral(" €");
}
