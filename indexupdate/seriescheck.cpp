/*
 * Checks a fetched series against the built-in PriceIndex and words years and figures for the
 * messages. checkYears looks for a gap over the span of both. checkBuiltInYears compares each
 * built-in year with the fetched value rounded to whole points. Each returns only its first
 * failure.
 */
#include "indexupdate/seriescheck.h"

#include "indexupdate/updatetexts.h"
#include "moneyvalue/moneyvalue.h"
#include "moneyvalue/priceindex.h"

#include <QLocale>

#include <cmath>

QString pointsText(const QByteArray &plain, bool finnish)
{
    // Its digits, at most nine, are those of the double.
    return QLocale(finnish ? QLocale::Finnish : QLocale::English)
        .toString(plain.toDouble(), 'f', QLocale::FloatingPointShortest);
}

QString yearRange(int first, int last)
{
    return QStringLiteral("%1–%2").arg(first).arg(last);
}

QString yearsText(const QList<int> &years)
{
    QStringList runs;
    // For {2024, 2025, 2026, 2028}, the first run stretches last to index 2 and gives "2024–2026";
    // then first and last are both 3, which gives "2028". An empty list gives "".
    for (qsizetype first = 0, last = 0; first < years.size(); first = ++last) {
        while (last + 1 < years.size() && years[last + 1] == years[last] + 1)
            ++last;
        runs.append(last == first ? QString::number(years[first]) : yearRange(years[first], years[last]));
    }
    return runs.join(QLatin1String(", "));
}

std::optional<UpdateMessage> checkYears(const FetchedSeries &series, const PriceIndex &builtIn)
{
    const int firstRequired = builtIn.firstYear();
    // The span is the union of both ranges, so a series that starts after the built-in first year
    // fails at its first absent year. An empty series is checked over the built-in range alone.
    const int first = series.values.isEmpty() ? firstRequired : std::min(series.values.firstKey(), firstRequired);
    const int last
        = series.values.isEmpty() ? builtIn.lastYear() : std::max(series.values.lastKey(), builtIn.lastYear());
    for (int year = first; year <= last; ++year)
        if (year != missingYear && !series.values.contains(year))
            return UpdateMessage(UpdateTexts::yearMissing, {QString::number(year), QString::number(firstRequired)});
    return std::nullopt;
}

std::optional<UpdateMessage> checkBuiltInYears(
    const FetchedSeries &series, const PriceIndex &fetched, const PriceIndex &builtIn)
{
    // Whole points, halves away from zero, by the rule every exact answer is
    // rounded by: one point times the value.
    Decimal one;
    one.mantissa = 1;
    for (const int year : builtIn.years()) {
        // series is const, so an absent year reads as an empty array rather than being inserted.
        const QByteArray &value = series.values[year];
        const std::optional<Rounded> rounded = roundedProduct(one, *fetched.value(year), 0);
        // The built-in values are whole points, exact in a double.
        const long own = std::lround(builtIn.points(year));
        // A rounding that fails counts as a mismatch. For example, a fetched 289765.5 rounds half
        // away from zero to 289766, which must equal the built-in 289766.
        if (!rounded || rounded->units != own)
            return UpdateMessage(UpdateTexts::differentSeries,
                {QString::number(year), pointsText(value, true), pointsText(QByteArray::number(own), true)},
                {QString::number(year), pointsText(value, false), pointsText(QByteArray::number(own), false)});
    }
    return std::nullopt;
}
