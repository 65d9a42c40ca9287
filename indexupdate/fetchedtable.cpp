/*
 * Turns a fetched index series into the text of the user's table file, and keeps it only after the
 * year checks, the program's own table parser and the built-in years check accept it. keepSeries
 * builds the text once and parses that same text. It compares the table in use now with the
 * built-in table updated by the parsed one, and writes the file only when some year was added,
 * changed or dropped, naming those years in its message.
 */
#include "indexupdate/fetchedtable.h"

#include "indexupdate/seriescheck.h"
#include "indexupdate/updatetexts.h"
#include "moneyvalue/indexmessages.h"
#include "moneyvalue/priceindex.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

QByteArray tableFileText(const FetchedSeries &series, const QUrl &source, const QDate &fetched)
{
    // keepSeries calls this only after checkYears; the header's range runs from the series' first
    // key to its last.
    const QByteArray first = QByteArray::number(series.values.firstKey());
    const QByteArray last = QByteArray::number(series.values.lastKey());
    const QByteArray checkedFrom = QByteArray::number(PriceIndex::builtIn().firstYear());
    QByteArray text;
    text += "# Elinkustannusindeksi (1914:1-6=100), vuosikeskiarvot " + first + '-' + last + '\n';
    text += "# Cost-of-living index (1914:1-6=100), annual averages, " + first + '-' + last + '\n';
    text += "# " + indexSourceText().toUtf8() + '\n';
    text += "# Osoite / address: " + source.toEncoded() + '\n';
    text += "# Haettu / fetched: " + fetched.toString(Qt::ISODate).toLatin1() + '\n';
    text
        += "# 1914 ei ole käytössä, koska sen tiedot ovat puutteelliset. / 1914 is not used: its data are deficient.\n";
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

IndexUpdateOutcome refused(const UpdateMessage &why)
{
    return {IndexUpdateOutcome::Refused, why};
}

// Why the table file reader refused the text, told by the year and the value
// on the line at fault.
UpdateMessage refusedValue(const QByteArray &text, const IndexFileError &error)
{
    // error.line counts from 1 over the whole text, header included, so the same text is split
    // here; a line out of range gives empty fields.
    const QList<QByteArray> fields = text.split('\n').value(error.line - 1).split(';');
    const QStringList figures {QString::fromLatin1(fields.value(0)), QString::fromLatin1(fields.value(1))};
    switch (error.kind) {
    case IndexFileError::NotPositive:
        return UpdateMessage(UpdateTexts::notPositive, figures);
    case IndexFileError::TooManyDigits:
        return UpdateMessage(UpdateTexts::tooManyDigits, figures + QStringList {QString::number(mostIndexDigits)});
    default:
        return UpdateMessage(UpdateTexts::notANumber, figures);
    }
}

// Each count a sentence of its own, the years named.
QList<UpdateMessage> changes(const PriceIndex &current, const PriceIndex &updated, const FetchedSeries &series)
{
    QList<int> added;
    QList<int> changed;
    QList<int> dropped;
    // The updated table's years give the added and changed ones, and the current table's years
    // give the dropped ones.
    for (const int year : updated.years()) {
        if (!current.hasYear(year))
            added.append(year);
        else if (current.value(year) != updated.value(year))
            changed.append(year);
    }
    for (const int year : current.years())
        if (!updated.hasYear(year))
            dropped.append(year);

    QList<UpdateMessage> said;
    // One year is named by itself, several as their count with the list, and none not at all.
    const auto count = [&said](const QList<int> &years, const Bilingual &one, const Bilingual &many) {
        if (years.size() == 1)
            said.append(UpdateMessage(one, {QString::number(years.first())}));
        else if (years.size() > 1)
            said.append(UpdateMessage(many, {QString::number(years.size()), yearsText(years)}));
    };
    // One new year, the usual update, is said with its value.
    if (added.size() == 1) {
        const QString year = QString::number(added.first());
        // The new year's value is shown from the fetched text, once for each of the message's two
        // forms.
        const QByteArray &value = series.values[added.first()];
        said.append(
            UpdateMessage(UpdateTexts::newYear, {year, pointsText(value, true)}, {year, pointsText(value, false)}));
    } else if (added.size() > 1) {
        said.append(UpdateMessage(UpdateTexts::newYears, {QString::number(added.size()), yearsText(added)}));
    }
    count(changed, UpdateTexts::valueChanged, UpdateTexts::valuesChanged);
    count(dropped, UpdateTexts::yearDropped, UpdateTexts::yearsDropped);
    return said;
}

} // namespace

IndexUpdateOutcome keepSeries(
    const FetchedSeries &series, const QString &path, const QUrl &source, const QDate &fetched)
{
    // checkYears needs only the series; checkBuiltInYears needs the parsed table too, so it comes
    // after parsing.
    if (const std::optional<UpdateMessage> why = checkYears(series, PriceIndex::builtIn()))
        return refused(*why);
    // What a value may be, the program's own reader of table files decides,
    // before the old file is replaced, so that nothing it would refuse is
    // ever kept.
    const QByteArray text = tableFileText(series, source, fetched);
    IndexFileError error;
    const std::optional<PriceIndex> incoming = PriceIndex::parse(text, &error);
    if (!incoming)
        return refused(refusedValue(text, error));
    if (const std::optional<UpdateMessage> why = checkBuiltInYears(series, *incoming, PriceIndex::builtIn()))
        return refused(*why);

    // Compared as the program would use them: the built-in table with the
    // file's years added, now and after.
    const PriceIndex current = chooseIndex(path).index;
    const PriceIndex updated = PriceIndex::builtIn().updatedBy(*incoming);
    const QString range = yearRange(updated.firstYear(), updated.lastYear());
    const QList<UpdateMessage> said = changes(current, updated, series);
    // When no year differs, the file is left untouched, even though its header, the fetch date for
    // one, would change.
    if (said.isEmpty())
        return {IndexUpdateOutcome::AlreadyCurrent, UpdateMessage(UpdateTexts::alreadyCurrent, {range})};

    const QString nativePath = QDir::toNativeSeparators(path);
    // mkpath also succeeds when the folder already exists; its failure carries no detail, so the
    // message names no folder.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return refused(UpdateMessage(UpdateTexts::cannotWrite, {nativePath, QStringLiteral("no folder")}));
    // QSaveFile writes a temporary file and replaces path only on commit, so a short write or a
    // failed commit leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return refused(UpdateMessage(UpdateTexts::cannotWrite, {nativePath, file.errorString()}));

    // The message gives the new range, then the changes, then where the file was saved.
    return {IndexUpdateOutcome::Updated,
        UpdateMessage::joined(QList {UpdateMessage(UpdateTexts::updated, {range})} + said
            + QList {UpdateMessage(UpdateTexts::savedTo, {nativePath})})};
}
