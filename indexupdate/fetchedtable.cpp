#include "indexupdate/fetchedtable.h"

#include "indexupdate/seriescheck.h"
#include "indexupdate/updatetexts.h"
#include "moneyvalue/decimal.h"
#include "moneyvalue/indexmessages.h"
#include "moneyvalue/priceindex.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

QByteArray tableFileText(const FetchedSeries &series, const QUrl &source, const QDate &fetched)
{
    const QByteArray first = QByteArray::number(series.values.firstKey());
    const QByteArray last = QByteArray::number(series.values.lastKey());
    const QByteArray checkedFrom = QByteArray::number(PriceIndex::builtIn().firstYear());
    QByteArray text;
    text += "# Elinkustannusindeksi (1914:1-6=100), vuosikeskiarvot " + first + '-' + last + '\n';
    text += "# Cost-of-living index (1914:1-6=100), annual averages, " + first + '-' + last + '\n';
    text += "# " + indexSourceText().toUtf8() + '\n';
    text += "# Osoite / address: " + source.toEncoded() + '\n';
    text += "# Haettu / fetched: " + fetched.toString(Qt::ISODate).toLatin1() + '\n';
    text += "# 1914 puuttuu, koska sen tiedot ovat puutteelliset. / 1914 is left out: its data are deficient.\n";
    text += "# Tarkistettu: jokainen vuosi " + checkedFrom
        + " alkaen; ohjelman omat vuodet samat kokonaisiksi pisteiksi pyöristettyinä.\n";
    text += "# Checked: every year from " + checkedFrom
        + "; the program's own years the same when rounded to whole points.\n";
    text += "vuosi;pisteluku\n";
    for (auto it = series.values.begin(); it != series.values.end(); ++it)
        text += QByteArray::number(it.key()) + ';' + it.value() + '\n';
    return text;
}

namespace {

bool sameTable(const PriceIndex &one, const PriceIndex &other)
{
    const QList<int> years = one.years();
    return years == other.years()
        && std::all_of(years.begin(), years.end(), [&](int year) { return one.value(year) == other.value(year); });
}

// Whether the table holds the series' years with the series' very values.
bool holdsSeries(const PriceIndex &index, const FetchedSeries &series)
{
    if (index.years() != series.values.keys())
        return false;
    for (auto it = series.values.begin(); it != series.values.end(); ++it) {
        const std::optional<Decimal> value = readDecimal(QString::fromLatin1(it.value()), u".");
        if (!value || index.value(it.key()) != decimalValue(*value))
            return false;
    }
    return true;
}

KeepResult refused(const UpdateMessage &why)
{
    return {KeepResult::Refused, why, {}};
}

} // namespace

KeepResult keepSeries(const FetchedSeries &series, const QString &path, const QUrl &source, const QDate &fetched)
{
    if (const std::optional<UpdateMessage> why = checkSeries(series, PriceIndex::builtIn()))
        return refused(*why);

    // Read back through the program's own reader before the old file is
    // replaced, so that nothing it would refuse is ever kept.
    const QByteArray text = tableFileText(series, source, fetched);
    IndexFileError error;
    const std::optional<PriceIndex> incoming = PriceIndex::parse(text, &error);
    if (!incoming || !holdsSeries(*incoming, series)) {
        const auto why = [&](bool finnish) {
            return incoming ? QString::fromUtf8(finnish ? "arvot eroavat" : "the values differ")
                            : indexFileErrorText(error, path, finnish);
        };
        return refused(UpdateMessage(UpdateTexts::doesNotReadBack, {why(true)}, {why(false)}));
    }

    // Compared as the program would use them: the built-in table with the
    // file's years added, now and after.
    const PriceIndex current = chooseIndex(path).index;
    const PriceIndex updated = PriceIndex::builtIn().updatedBy(*incoming);
    if (sameTable(current, updated))
        return {KeepResult::AlreadyCurrent,
            UpdateMessage(UpdateTexts::alreadyCurrent, {yearRange(current.firstYear(), current.lastYear())}), {}};

    const QString nativePath = QDir::toNativeSeparators(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return refused(UpdateMessage(UpdateTexts::cannotWrite, {nativePath, QStringLiteral("no folder")}));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return refused(UpdateMessage(UpdateTexts::cannotWrite, {nativePath, file.errorString()}));

    QList<int> newYears;
    int changed = 0;
    for (const int year : updated.years()) {
        if (!current.hasYear(year))
            newYears.append(year);
        else if (current.value(year) != updated.value(year))
            ++changed;
    }
    const QString range = yearRange(updated.firstYear(), updated.lastYear());
    UpdateMessage what;
    if (newYears.size() == 1) {
        const QByteArray &value = series.values[newYears.first()];
        what = UpdateMessage(UpdateTexts::updatedNewYears,
            {range, QString::number(newYears.first()), pointsText(value, true)},
            {range, QString::number(newYears.first()), pointsText(value, false)});
    } else if (newYears.size() > 1) {
        what = UpdateMessage(UpdateTexts::updatedManyNewYears, {range, yearRange(newYears.first(), newYears.last())});
    } else {
        what = UpdateMessage(UpdateTexts::updatedValues, {range, QString::number(changed)});
    }
    const UpdateMessage saved(UpdateTexts::savedTo, {nativePath});
    return {KeepResult::Updated,
        UpdateMessage(Bilingual {"%1 %2", "%1 %2"}, {what.in(true), saved.in(true)}, {what.in(false), saved.in(false)}),
        newYears};
}
