#include "indexupdate/jsonstat.h"

#include "indexupdate/updatetexts.h"
#include "moneyvalue/decimal.h"
#include "moneyvalue/priceindex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any index value; keeps an absurd exponent from making a huge text.
constexpr int maxExponent = 30;
const QLatin1String pointFigure("pisteluku");

bool allDigits(const QByteArray &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

enum class DecimalCheck { Fine, NotANumber, NotPositive, TooManyDigits };

// The JSON number's own text made plain ("2.8e5" → "280000"): read by the
// core's decimal reader, the exponent moved into the scale, trailing zeros
// after the point left out; its digits then counted as a table file's are.
DecimalCheck plainDecimal(const QByteArray &token, QByteArray *plain)
{
    QByteArray number = token;
    int exponent = 0;
    const qsizetype e = std::max(token.indexOf('e'), token.indexOf('E'));
    if (e >= 0) {
        bool ok = false;
        exponent = token.mid(e + 1).toInt(&ok);
        if (!ok || std::abs(exponent) > maxExponent)
            return DecimalCheck::NotANumber;
        number.truncate(e);
    }
    std::optional<Decimal> decimal = readDecimal(QString::fromLatin1(number), u".");
    if (!decimal)
        return DecimalCheck::NotANumber;
    if (decimal->negative || decimal->mantissa == 0)
        return DecimalCheck::NotPositive;
    decimal->scale -= exponent;
    if (decimal->scale < 0) {
        multiplyByPowerOfTen(decimal->mantissa, unsigned(-decimal->scale));
        decimal->scale = 0;
    }
    while (decimal->scale > 0 && mpz_divisible_ui_p(decimal->mantissa.get_mpz_t(), 10)) {
        decimal->mantissa /= 10;
        --decimal->scale;
    }
    const QString text = decimalText(*decimal, u".");
    if (readDecimal(text, u".")->significantDigits > mostIndexDigits)
        return DecimalCheck::TooManyDigits;
    *plain = text.toLatin1();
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
        *why = UpdateMessage(UpdateTexts::notJson, {error.errorString(), QString::number(error.offset)});
        return std::nullopt;
    }
    if (!document.isObject()) {
        *why = UpdateMessage(UpdateTexts::notJson, {QStringLiteral("not an object"), QString::number(0)});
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
        return refuse(
            UpdateMessage(UpdateTexts::valueCount, {QString::number(tokens->size()), QString::number(count)}));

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
            return refuse(
                UpdateMessage(UpdateTexts::tooManyDigits, arguments + QStringList {QString::number(mostIndexDigits)}));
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
