/*
 * Reads the two PxWeb answers the update needs, and finds a moved table in its folder's list.
 * dataQuery turns a table's description into a POST query for every time value and, in each other
 * variable with several values, only the point figure's value. readJsonStat reads the json-stat2
 * answer into a series keyed by year. tableListUrl gives the folder's address, and listedTableUrl
 * picks the table's new file name from the folder's list. Each failure writes a message to why and
 * returns nothing.
 */
#include "indexupdate/jsonstat.h"

#include "indexupdate/updatetexts.h"
#include "moneyvalue/priceindex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace {

const QLatin1String pointFigure("pisteluku");

std::optional<QJsonObject> parseObject(const QByteArray &json, UpdateMessage *why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The offset where parsing stopped goes into the message; a valid document that is not an
    // object is refused with offset 0.
    if (error.error != QJsonParseError::NoError) {
        *why = UpdateMessage(UpdateTexts::notJson, {error.errorString(), QString::number(error.offset)});
        return std::nullopt;
    }
    if (!document.isObject()) {
        *why = UpdateMessage(UpdateTexts::notJson, {QStringLiteral("not an object"), QString::number(0)});
        return std::nullopt;
    }
    return document.object();
}

// The index of the category labelled or coded as the point figure, the code
// perhaps with the statistics' prefix ("khi-pisteluku"), preferring that to a
// label that merely holds the word; -1 when none.
qsizetype pointFigureIndex(const QStringList &labels, const QStringList &codes)
{
    // On the first pass, a label must equal the word, case aside, or a code's part after its last
    // '-' must be the word, as in "khi-pisteluku" or "pisteluku"; "khi-pisteluku-x" ends in "x"
    // and fails.
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (labels[i].compare(pointFigure, Qt::CaseInsensitive) == 0
            || codes.value(i).section(QLatin1Char('-'), -1) == pointFigure)
            return i;
    // Only when nothing matched exactly, the first label holding the word anywhere is taken.
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (labels[i].contains(pointFigure, Qt::CaseInsensitive))
            return i;
    return -1;
}

// Numbers too, as codes may be.
QStringList strings(const QJsonArray &array)
{
    return QVariant(array.toVariantList()).toStringList();
}

// A JSON-stat dimension's category codes in their order, with their labels.
struct Categories {
    QStringList codes;
    QStringList labels;
};

std::optional<Categories> readCategories(const QJsonObject &category, qsizetype size)
{
    Categories result;
    const QJsonValue index = category.value(QLatin1String("index"));
    const QJsonObject labels = category.value(QLatin1String("label")).toObject();
    // index is either an array of codes in order or an object of code to position; with neither, a
    // single label gives the only code.
    if (index.isArray()) {
        result.codes = strings(index.toArray());
    } else if (index.isObject()) {
        const QJsonObject positions = index.toObject();
        result.codes.resize(positions.size());
        for (auto it = positions.begin(); it != positions.end(); ++it) {
            // A position that is not an integer reads as -1, and each position must fall in range
            // and on an empty slot. With n keys, the positions must therefore be exactly 0 to n-1:
            // {"a":0,"b":0} fails on "b".
            const qsizetype position = it.value().toInteger(-1);
            if (position < 0 || position >= result.codes.size() || !result.codes[position].isEmpty())
                return std::nullopt;
            result.codes[position] = it.key();
        }
    } else if (labels.size() == 1) {
        result.codes = labels.keys();
    }
    // The codes must number the dimension's declared size, so a missing index fails unless the
    // size is 0, which the caller refuses; a code without a label is its own label.
    if (result.codes.size() != size)
        return std::nullopt;
    for (const QString &code : std::as_const(result.codes))
        result.labels.append(labels.value(code).toString(code));
    return result;
}

} // namespace

std::optional<QByteArray> dataQuery(const QByteArray &metadata, UpdateMessage *why)
{
    const std::optional<QJsonObject> root = parseObject(metadata, why);
    if (!root)
        return std::nullopt;
    const QJsonArray variables = root->value(QLatin1String("variables")).toArray();
    if (variables.isEmpty()) {
        *why = UpdateMessage(UpdateTexts::notTableMetadata, {QStringLiteral("no \"variables\"")});
        return std::nullopt;
    }
    const bool haveTime = std::any_of(variables.begin(), variables.end(),
        [](const QJsonValue &variable) { return variable.toObject().value(QLatin1String("time")).toBool(); });
    if (!haveTime) {
        *why = UpdateMessage(UpdateTexts::noTimeVariable);
        return std::nullopt;
    }
    QJsonArray query;
    for (const QJsonValue &value : variables) {
        const QJsonObject variable = value.toObject();
        const QString code = variable.value(QLatin1String("code")).toString();
        const QStringList values = strings(variable.value(QLatin1String("values")).toArray());
        QStringList texts = strings(variable.value(QLatin1String("valueTexts")).toArray());
        if (code.isEmpty() || values.isEmpty()) {
            *why = UpdateMessage(UpdateTexts::notTableMetadata, {QStringLiteral("a variable without code or values")});
            return std::nullopt;
        }
        // Mismatched valueTexts give way to the codes, so texts and codes stay aligned by index
        // for pointFigureIndex.
        if (texts.size() != values.size())
            texts = values;
        QStringList selected = values;
        // Time variables and one-value variables keep all their values, and any other variable
        // narrows to the point figure's value: values ["1","2"] with texts ["Other","Pisteluku"]
        // select ["2"].
        if (!variable.value(QLatin1String("time")).toBool() && values.size() > 1) {
            const qsizetype index = pointFigureIndex(texts, values);
            if (index < 0) {
                const QString name = variable.value(QLatin1String("text")).toString(code);
                *why = UpdateMessage(UpdateTexts::noPointFigure, {name, texts.join(QLatin1String(", "))});
                return std::nullopt;
            }
            selected = {values[index]};
        }
        // Each variable becomes a code with an item filter of its selected values, and the answer
        // is asked for as json-stat2, the form readJsonStat reads.
        query.append(QJsonObject {{QLatin1String("code"), code},
            {QLatin1String("selection"),
                QJsonObject {{QLatin1String("filter"), QLatin1String("item")},
                    {QLatin1String("values"), QJsonArray::fromStringList(selected)}}}});
    }
    const QJsonObject body {{QLatin1String("query"), query},
        {QLatin1String("response"), QJsonObject {{QLatin1String("format"), QLatin1String("json-stat2")}}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::optional<FetchedSeries> readJsonStat(const QByteArray &json, UpdateMessage *why)
{
    const auto refuse = [why](const UpdateMessage &message) {
        *why = message;
        return std::nullopt;
    };
    const auto notJsonStat = [&refuse](const char *what) {
        return refuse(UpdateMessage(UpdateTexts::notJsonStat, {QString::fromUtf8(what)}));
    };
    const std::optional<QJsonObject> root = parseObject(json, why);
    if (!root)
        return std::nullopt;
    if (root->value(QLatin1String("class")).toString() != QLatin1String("dataset"))
        return notJsonStat("its class is not \"dataset\"");
    const QStringList ids = strings(root->value(QLatin1String("id")).toArray());
    const QJsonArray sizes = root->value(QLatin1String("size")).toArray();
    const QJsonObject dimensions = root->value(QLatin1String("dimension")).toObject();
    if (ids.isEmpty() || ids.size() != sizes.size())
        return notJsonStat("\"id\" and \"size\" do not match");
    const QJsonArray timeRole = root->value(QLatin1String("role")).toObject().value(QLatin1String("time")).toArray();
    if (timeRole.size() != 1 || !ids.contains(timeRole.first().toString()))
        return refuse(UpdateMessage(UpdateTexts::noTimeDimension));
    const QString timeId = timeRole.first().toString();

    // Row-major: the last dimension varies fastest.
    qsizetype count = 1;
    qsizetype offset = 0;
    qsizetype timeStride = 0;
    Categories time;
    for (qsizetype k = ids.size() - 1; k >= 0; --k) {
        const qsizetype size = sizes[k].toInteger(-1);
        const std::optional<Categories> categories
            = readCategories(dimensions.value(ids[k]).toObject().value(QLatin1String("category")).toObject(), size);
        // A size that is not an integer reads as -1, and any size below 1 is refused; a non-time
        // dimension of size one adds nothing to offset.
        if (size < 1 || !categories)
            return notJsonStat("a dimension's categories do not match its size");
        if (ids[k] == timeId) {
            time = *categories;
            timeStride = count;
        } else if (size > 1) {
            const qsizetype index = pointFigureIndex(categories->labels, categories->codes);
            if (index < 0) {
                const QString name = dimensions.value(ids[k]).toObject().value(QLatin1String("label")).toString(ids[k]);
                return refuse(
                    UpdateMessage(UpdateTexts::noPointFigure, {name, categories->labels.join(QLatin1String(", "))}));
            }
            offset += index * count;
        }
        count *= size;
    }

    const QJsonValue values = root->value(QLatin1String("value"));
    if (!values.isArray())
        return notJsonStat("\"value\" is not an array of numbers");
    if (values.toArray().size() != count)
        return refuse(
            UpdateMessage(UpdateTexts::valueCount, {QString::number(values.toArray().size()), QString::number(count)}));

    FetchedSeries series;
    QList<int> years;
    for (qsizetype t = 0; t < time.codes.size(); ++t) {
        const QString &period = time.codes[t];
        // readYear decides what counts as a year; a period it cannot read refuses the whole
        // series, as does a year met twice.
        const std::optional<int> year = readYear(period.toLatin1());
        if (!year)
            return refuse(UpdateMessage(UpdateTexts::notWholeYear, {period}));
        if (years.contains(*year))
            return refuse(UpdateMessage(UpdateTexts::repeatedYear, {period}));
        years.append(*year);
        const QJsonValue value = values.toArray().at(offset + t * timeStride);
        // A null cell leaves its year out of the series, though the year still counts against
        // repeats.
        if (value.isNull())
            continue;
        if (!value.isDouble())
            return notJsonStat("\"value\" is not an array of numbers");
        // Kept as text in the shortest form that reads back as the same double: 1862.3 as "1862.3"
        // and 2000.0 as "2000"; tableFileText writes it unchanged.
        series.values.insert(*year, QByteArray::number(value.toDouble(), 'f', QLocale::FloatingPointShortest));
    }
    return series;
}

namespace {
// "11xy" from "11xy.px", "statfin_khi_pxt_11xy.px" or "11xy".
QString bareTableId(QString name)
{
    if (name.endsWith(QLatin1String(".px"), Qt::CaseInsensitive))
        name.chop(3);
    const QLatin1String prefix("_pxt_");
    const qsizetype at = name.lastIndexOf(prefix);
    return at < 0 ? name : name.mid(at + prefix.size());
}
} // namespace

QUrl tableListUrl(const QUrl &tableUrl)
{
    // Dropping the file name, query and trailing slash gives the folder: ".../khi/TABLE.px"
    // becomes ".../khi".
    return tableUrl.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash | QUrl::RemoveQuery);
}

std::optional<QUrl> listedTableUrl(const QByteArray &list, const QUrl &tableUrl, UpdateMessage *why)
{
    const QString listUrl = tableListUrl(tableUrl).toString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(list, &error);
    if (error.error != QJsonParseError::NoError) {
        const UpdateMessage notJson(UpdateTexts::notJson, {error.errorString(), QString::number(error.offset)});
        *why = UpdateMessage(UpdateTexts::listUnreadable, {listUrl, notJson.in(true)}, {listUrl, notJson.in(false)});
        return std::nullopt;
    }
    const QString wanted = bareTableId(tableUrl.fileName());
    QString found;
    // Anything but an array holds no table.
    for (const QJsonValue &entry : document.array()) {
        const QString id = entry.toObject().value(QLatin1String("id")).toString();
        // An entry counts only with type "t", no '/' in its id, and a bare id equal to the wanted
        // one or to it followed by '_' and more.
        const QString bare = bareTableId(id);
        // A plain file name, so that the list can name nothing outside its folder.
        if (entry.toObject().value(QLatin1String("type")).toString() != QLatin1String("t") || id.contains(u'/')
            || !(bare == wanted || bare.startsWith(wanted + u'_')))
            continue;
        // The bare id before one with a version suffix.
        if (found.isEmpty() || bare == wanted)
            found = id;
        // The bare id ends the search, replacing any versioned id found before it; among versioned
        // ids alone, the first listed is kept.
        if (bare == wanted)
            break;
    }
    if (found.isEmpty()) {
        *why = UpdateMessage(UpdateTexts::notListed, {listUrl, wanted});
        return std::nullopt;
    }
    // The found id is appended to the folder's path after a '/', keeping the table's scheme and
    // host.
    QUrl url = tableListUrl(tableUrl);
    url.setPath(url.path() + u'/' + found);
    return url;
}
