#include "indexupdate/seriescheck.h"

#include "indexupdate/updatetexts.h"
#include "moneyvalue/decimal.h"
#include "moneyvalue/moneyvalue.h"
#include "moneyvalue/priceindex.h"

#include <cmath>

QString pointsText(const QByteArray &plain, bool finnish)
{
    const qsizetype point = plain.indexOf('.');
    const QByteArray whole = point < 0 ? plain : plain.left(point);
    QString text;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += finnish ? QChar(0x00A0) : QLatin1Char(',');
        text += QLatin1Char(whole[i]);
    }
    if (point >= 0)
        text += (finnish ? QLatin1Char(',') : QLatin1Char('.')) + QString::fromLatin1(plain.mid(point + 1));
    return text;
}

QString yearRange(int first, int last)
{
    return QStringLiteral("%1–%2").arg(first).arg(last);
}

// Whole points, halves away from zero, by the rule every exact answer is rounded by.
qint64 roundedPoints(const QByteArray &decimal)
{
    const std::optional<Decimal> value = readDecimal(QString::fromLatin1(decimal), u".");
    const std::optional<Rounded> whole = value ? roundedProduct(*value, 1, 0) : std::nullopt;
    return whole && whole->units.fits_slong_p() ? whole->units.get_si() : -1;
}

std::optional<UpdateMessage> checkSeries(const FetchedSeries &series, const PriceIndex &builtIn)
{
    const int firstRequired = builtIn.firstYear();
    const int first = series.values.isEmpty() ? firstRequired : std::min(series.values.firstKey(), firstRequired);
    const int last
        = series.values.isEmpty() ? builtIn.lastYear() : std::max(series.values.lastKey(), builtIn.lastYear());
    for (int year = first; year <= last; ++year)
        if (year != missingYear && !series.values.contains(year))
            return UpdateMessage(UpdateTexts::yearMissing, {QString::number(year), QString::number(firstRequired)});
    for (const int year : builtIn.years()) {
        const QByteArray &value = series.values[year];
        // The built-in values are whole points, exact in a double.
        const qint64 own = std::llround(builtIn.points(year));
        if (roundedPoints(value) != own)
            return UpdateMessage(UpdateTexts::differentSeries,
                {QString::number(year), pointsText(value, true), pointsText(QByteArray::number(own), true)},
                {QString::number(year), pointsText(value, false), pointsText(QByteArray::number(own), false)});
    }
    return std::nullopt;
}
