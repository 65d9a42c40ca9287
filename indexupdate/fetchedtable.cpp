#include "indexupdate/fetchedtable.h"

#include "calculator/moneyvalue.h"
#include "indexupdate/updatetexts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>

namespace {

constexpr int firstRequiredYear = 1860;
constexpr int missingYear = 1914;
constexpr int maxSignificantDigits = 9;
// Far beyond any index value; keeps an absurd exponent from making a huge text.
constexpr int maxExponent = 30;
const QLatin1String pointFigure("pisteluku");

QString number(qint64 value)
{
    return QString::number(value);
}

bool allDigits(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The plain decimal as the user reads it: grouped by threes, with the
// language's separators.
QString valueText(const QByteArray &plain, bool finnish)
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

enum class DecimalCheck { Fine, NotANumber, NotPositive, TooManyDigits };

// The JSON number's own text made plain ("2.8e5" → "280000"), without leading
// zeros or trailing zeros after the point, counted as PriceIndex::readFile
// counts significant digits.
DecimalCheck plainDecimal(QByteArray text, QByteArray *plain)
{
    const bool negative = text.startsWith('-');
    if (negative)
        text.remove(0, 1);
    int exponent = 0;
    const qsizetype e = std::max(text.indexOf('e'), text.indexOf('E'));
    if (e >= 0) {
        bool ok = false;
        exponent = text.mid(e + 1).toInt(&ok);
        if (!ok || std::abs(exponent) > maxExponent)
            return DecimalCheck::NotANumber;
        text.truncate(e);
    }
    QByteArray digits = text;
    int scale = 0;
    if (const qsizetype point = text.indexOf('.'); point >= 0) {
        digits = text.left(point) + text.mid(point + 1);
        scale = int(text.size() - point - 1);
    }
    if (!allDigits(digits))
        return DecimalCheck::NotANumber;
    qsizetype leadingZeros = 0;
    while (leadingZeros < digits.size() && digits[leadingZeros] == '0')
        ++leadingZeros;
    digits.remove(0, leadingZeros);
    if (digits.isEmpty() || negative)
        return DecimalCheck::NotPositive;
    scale -= exponent;
    if (scale < 0) {
        digits.append(QByteArray(-scale, '0'));
        scale = 0;
    }
    while (scale > 0 && digits.endsWith('0')) {
        digits.chop(1);
        --scale;
    }
    if (digits.size() > maxSignificantDigits)
        return DecimalCheck::TooManyDigits;
    if (scale >= digits.size())
        digits.prepend(QByteArray(scale - digits.size() + 1, '0'));
    *plain = scale == 0 ? digits : digits.left(digits.size() - scale) + '.' + digits.right(scale);
    return DecimalCheck::Fine;
}

// QJsonDocument keeps a number only as a double, so the values' own digits are
// read from the text, which QJsonDocument has already found well formed: the
// tokens of the top-level "value" array, numbers or null.
class ValueScanner {
public:
    explicit ValueScanner(const QByteArray &text)
        : text(text)
    {
    }

    std::optional<QList<QByteArray>> valueTokens()
    {
        if (text.startsWith("\xEF\xBB\xBF"))
            at = 3;
        if (!expect('{'))
            return std::nullopt;
        while (true) {
            skipSpace();
            if (at >= text.size() || text[at] != '"')
                return std::nullopt;
            const qsizetype keyStart = at;
            skipString();
            const QString key
                = QJsonDocument::fromJson('[' + text.mid(keyStart, at - keyStart) + ']').array().first().toString();
            if (!expect(':'))
                return std::nullopt;
            if (key == QLatin1String("value"))
                return arrayTokens();
            skipValue();
            if (!expect(','))
                return std::nullopt;
        }
    }

private:
    void skipSpace()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }

    bool expect(char c)
    {
        skipSpace();
        if (at >= text.size() || text[at] != c)
            return false;
        ++at;
        return true;
    }

    void skipString()
    {
        for (++at; at < text.size(); ++at) {
            if (text[at] == '\\')
                ++at;
            else if (text[at] == '"') {
                ++at;
                return;
            }
        }
    }

    void skipValue()
    {
        skipSpace();
        int depth = 0;
        while (at < text.size()) {
            const char c = text[at];
            if (c == '"') {
                skipString();
                if (depth == 0)
                    return;
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (depth == 0)
                    return;
                if (--depth == 0) {
                    ++at;
                    return;
                }
            } else if (depth == 0 && c == ',')
                return;
            ++at;
        }
    }

    std::optional<QList<QByteArray>> arrayTokens()
    {
        QList<QByteArray> tokens;
        if (!expect('['))
            return std::nullopt;
        skipSpace();
        if (at < text.size() && text[at] == ']')
            return tokens;
        while (true) {
            skipSpace();
            const qsizetype start = at;
            while (at < text.size() && QByteArrayView("0123456789+-.eEnul").contains(text[at]))
                ++at;
            if (at == start)
                return std::nullopt;
            tokens.append(text.mid(start, at - start));
            skipSpace();
            if (at < text.size() && text[at] == ']')
                return tokens;
            if (!expect(','))
                return std::nullopt;
        }
    }

    const QByteArray &text;
    qsizetype at = 0;
};

std::optional<QJsonObject> parseObject(const QByteArray &json, UpdateMessage *why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        *why = UpdateMessage(UpdateTexts::notJson, {error.errorString(), number(error.offset)});
        return std::nullopt;
    }
    if (!document.isObject()) {
        *why = UpdateMessage(UpdateTexts::notJson, {QStringLiteral("not an object"), number(0)});
        return std::nullopt;
    }
    return document.object();
}

// The index of the category labelled as the point figure, preferring an exact
// label to one that merely holds the word; -1 when none.
qsizetype pointFigureIndex(const QStringList &labels, const QStringList &codes)
{
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (labels[i].compare(pointFigure, Qt::CaseInsensitive) == 0 || codes.value(i) == pointFigure)
            return i;
    for (qsizetype i = 0; i < labels.size(); ++i)
        if (labels[i].contains(pointFigure, Qt::CaseInsensitive))
            return i;
    return -1;
}

QStringList strings(const QJsonArray &array)
{
    QStringList result;
    for (const QJsonValue &value : array)
        result.append(value.isString() ? value.toString() : QString::number(value.toDouble()));
    return result;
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
    if (index.isArray()) {
        result.codes = strings(index.toArray());
    } else if (index.isObject()) {
        const QJsonObject positions = index.toObject();
        result.codes.resize(positions.size());
        for (auto it = positions.begin(); it != positions.end(); ++it) {
            const qsizetype position = it.value().toInteger(-1);
            if (position < 0 || position >= result.codes.size() || !result.codes[position].isEmpty())
                return std::nullopt;
            result.codes[position] = it.key();
        }
    } else if (labels.size() == 1) {
        result.codes = labels.keys();
    }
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
        if (texts.size() != values.size())
            texts = values;
        QStringList selected;
        if (variable.value(QLatin1String("time")).toBool()) {
            selected = values;
        } else if (values.size() == 1) {
            selected = values;
        } else {
            const qsizetype index = pointFigureIndex(texts, values);
            if (index < 0) {
                const QString name = variable.value(QLatin1String("text")).toString(code);
                *why = UpdateMessage(UpdateTexts::noPointFigure, {name, texts.join(QLatin1String(", "))});
                return std::nullopt;
            }
            selected = {values[index]};
        }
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
    const std::optional<QList<QByteArray>> tokens = ValueScanner(json).valueTokens();
    if (!values.isArray() || !tokens || tokens->size() != values.toArray().size())
        return notJsonStat("\"value\" is not an array of numbers");
    if (tokens->size() != count)
        return refuse(UpdateMessage(UpdateTexts::valueCount, {number(tokens->size()), number(count)}));

    FetchedSeries series;
    for (qsizetype t = 0; t < time.codes.size(); ++t) {
        const QString &period = time.codes[t];
        const QByteArray code = period.toLatin1();
        if (!allDigits(code) || code.size() > 4 || code.toInt() < 1)
            return refuse(UpdateMessage(UpdateTexts::notWholeYear, {period}));
        const int year = code.toInt();
        if (series.values.contains(year) || series.nullYears.contains(year))
            return refuse(UpdateMessage(UpdateTexts::repeatedYear, {period}));
        const QJsonValue value = values.toArray().at(offset + t * timeStride);
        const QByteArray &token = (*tokens)[offset + t * timeStride];
        if (value.isNull()) {
            series.nullYears.append(year);
            continue;
        }
        if (!value.isDouble())
            return notJsonStat("\"value\" is not an array of numbers");
        QByteArray plain;
        const QStringList arguments {period, QString::fromLatin1(token)};
        switch (plainDecimal(token, &plain)) {
        case DecimalCheck::NotANumber:
            return refuse(UpdateMessage(UpdateTexts::notANumber, arguments));
        case DecimalCheck::NotPositive:
            return refuse(UpdateMessage(UpdateTexts::notPositive, arguments));
        case DecimalCheck::TooManyDigits:
            return refuse(UpdateMessage(UpdateTexts::tooManyDigits, arguments));
        case DecimalCheck::Fine:
            break;
        }
        // The scanner and QJsonDocument must have read the same array; a
        // second "value" member could set them apart.
        if (plain.toDouble() != value.toDouble())
            return notJsonStat("\"value\" is given twice");
        // Checked like any other year, then left out as the built-in table
        // leaves it: its data are deficient.
        if (year != missingYear)
            series.values.insert(year, plain);
    }
    return series;
}

qint64 roundedPoints(const QByteArray &decimal)
{
    const qsizetype point = decimal.indexOf('.');
    const qint64 whole = decimal.left(point < 0 ? decimal.size() : point).toLongLong();
    const bool half = point >= 0 && point + 1 < decimal.size() && decimal[point + 1] >= '5';
    return whole + (half ? 1 : 0);
}

std::optional<UpdateMessage> checkSeries(const FetchedSeries &series, const PriceIndex &builtIn)
{
    const int first
        = series.values.isEmpty() ? firstRequiredYear : std::min(series.values.firstKey(), firstRequiredYear);
    const int last
        = series.values.isEmpty() ? builtIn.lastYear() : std::max(series.values.lastKey(), builtIn.lastYear());
    for (int year = first; year <= last; ++year)
        if (year != missingYear && !series.values.contains(year))
            return UpdateMessage(UpdateTexts::missingYear, {number(year)});
    for (const int year : builtIn.years()) {
        const QByteArray &value = series.values[year];
        // The built-in values are whole points, exact in a double.
        const qint64 own = std::llround(builtIn.points(year));
        if (roundedPoints(value) != own)
            return UpdateMessage(UpdateTexts::differentSeries,
                {number(year), valueText(value, true), valueText(QByteArray::number(own), true)},
                {number(year), valueText(value, false), valueText(QByteArray::number(own), false)});
    }
    return std::nullopt;
}

QByteArray tableFileText(const FetchedSeries &series, const QUrl &source, const QDate &fetched)
{
    const int first = series.values.firstKey();
    const int last = series.values.lastKey();
    QByteArray text;
    text += "# Elinkustannusindeksi (1914:1-6=100), vuosikeskiarvot " + QByteArray::number(first) + '-'
        + QByteArray::number(last) + '\n';
    text += "# Cost-of-living index (1914:1-6=100), annual averages, " + QByteArray::number(first) + '-'
        + QByteArray::number(last) + '\n';
    text += "# Lähde: Tilastokeskus, elinkustannusindeksi 1914:1–6=100, CC BY 4.0, "
            "https://creativecommons.org/licenses/by/4.0/deed.fi\n";
    text += "# Source: Statistics Finland (Tilastokeskus), StatFin database, table 11xy; licence CC BY 4.0, "
            "https://creativecommons.org/licenses/by/4.0/\n";
    text += "# Osoite / address: " + source.toEncoded() + '\n';
    text += "# Haettu / fetched: " + fetched.toString(Qt::ISODate).toLatin1() + '\n';
    text += "# 1914 puuttuu, koska sen tiedot ovat puutteelliset. / 1914 is left out: its data are deficient.\n";
    text += "# Tarkistettu: jokainen vuosi 1860 alkaen; ohjelman omat vuodet samat kokonaisiksi pisteiksi "
            "pyöristettyinä.\n";
    text += "# Checked: every year from 1860; the program's own years the same when rounded to whole points.\n";
    text += "vuosi;pisteluku\n";
    for (auto it = series.values.begin(); it != series.values.end(); ++it)
        text += QByteArray::number(it.key()) + ';' + it.value() + '\n';
    return text;
}

QString userIndexPath(const QString &xdgDataHome, const QString &home)
{
    // A relative XDG_DATA_HOME is to be ignored, as XDG base directories say.
    const QString dataHome = xdgDataHome.isEmpty() || QDir::isRelativePath(xdgDataHome)
        ? home + QStringLiteral("/.local/share")
        : xdgDataHome;
    return dataHome + QStringLiteral("/kolikkomat/elinkustannusindeksi.csv");
}

QString userIndexPath()
{
    return userIndexPath(qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}

namespace {

// The same years with the same values. Both sides are correctly rounded
// doubles of decimals of at most 9 significant digits, which stay distinct
// in a double, so equal doubles mean equal decimals.
bool sameTable(const FetchedSeries &series, const PriceIndex &index)
{
    if (index.years() != series.values.keys())
        return false;
    for (auto it = series.values.begin(); it != series.values.end(); ++it)
        if (index.points(it.key()) != it.value().toDouble())
            return false;
    return true;
}

} // namespace

KeepResult keepSeries(const FetchedSeries &series, const QString &path, const QUrl &source, const QDate &fetched)
{
    if (const std::optional<UpdateMessage> why = checkSeries(series, PriceIndex::builtIn()))
        return {KeepResult::Refused, *why, {}};
    const QString range = yearRange(series.values.firstKey(), series.values.lastKey());

    // A user's table that does not read is no table to compare with.
    std::optional<PriceIndex> users;
    if (QFileInfo::exists(path))
        users = PriceIndex::readFile(path, nullptr);
    const PriceIndex &current = users ? *users : PriceIndex::builtIn();
    if (sameTable(series, current))
        return {KeepResult::AlreadyCurrent, UpdateMessage(UpdateTexts::alreadyCurrent, {range}), {}};

    const QByteArray text = tableFileText(series, source, fetched);
    const QString nativePath = QDir::toNativeSeparators(path);
    {
        // Read back through the program's own reader before the old file is
        // replaced, so that nothing it would refuse is ever kept.
        QTemporaryFile probe;
        IndexFileError error;
        if (!probe.open() || probe.write(text) != text.size() || !probe.flush())
            return {KeepResult::Refused,
                UpdateMessage(UpdateTexts::cannotWrite, {probe.fileName(), probe.errorString()}), {}};
        const std::optional<PriceIndex> readBack = PriceIndex::readFile(probe.fileName(), &error);
        if (!readBack || !sameTable(series, *readBack)) {
            const auto why = [&](bool finnish) {
                return readBack ? QString::fromUtf8(finnish ? "arvot eroavat" : "the values differ")
                                : indexFileErrorText(error, probe.fileName(), finnish);
            };
            return {KeepResult::Refused, UpdateMessage(UpdateTexts::doesNotReadBack, {why(true)}, {why(false)}), {}};
        }
    }

    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {KeepResult::Refused, UpdateMessage(UpdateTexts::cannotWrite, {nativePath, QStringLiteral("no folder")}),
            {}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return {KeepResult::Refused, UpdateMessage(UpdateTexts::cannotWrite, {nativePath, file.errorString()}), {}};

    QList<int> newYears;
    int changed = 0;
    for (auto it = series.values.begin(); it != series.values.end(); ++it) {
        if (!current.hasYear(it.key()))
            newYears.append(it.key());
        else if (current.points(it.key()) != it.value().toDouble())
            ++changed;
    }
    UpdateMessage what;
    if (newYears.size() == 1) {
        const QByteArray &value = series.values[newYears.first()];
        what = UpdateMessage(UpdateTexts::updatedNewYears, {range, number(newYears.first()), valueText(value, true)},
            {range, number(newYears.first()), valueText(value, false)});
    } else if (newYears.size() > 1) {
        what = UpdateMessage(UpdateTexts::updatedManyNewYears, {range, yearRange(newYears.first(), newYears.last())});
    } else {
        what = UpdateMessage(UpdateTexts::updatedValues, {range, number(changed)});
    }
    const UpdateMessage saved(UpdateTexts::savedTo, {nativePath});
    return {KeepResult::Updated,
        UpdateMessage(Bilingual {"%1 %2", "%1 %2"}, {what.in(true), saved.in(true)}, {what.in(false), saved.in(false)}),
        newYears};
}
