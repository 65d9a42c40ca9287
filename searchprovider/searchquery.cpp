#include "searchprovider/searchquery.h"

#include "moneyvalue/moneyvalue.h"
#include "moneyvalue/priceindex.h"

#include <algorithm>
#include <array>

namespace {
// An amount, its unit and two years.
constexpr qsizetype mostWords = 4;
// Room for the longest amount the program reads and the rest of a query.
constexpr qsizetype longestQuery = longestExactAmount + 32;

// The unit words: the marks' and the euros' in Finnish, Swedish and English.
constexpr std::array markWords {
    u"mk", u"smk", u"fim", u"markka", u"markkaa", u"markkoja", u"markat", u"markan", u"mark", u"marks", u"marker"};
constexpr std::array euroWords {u"€", u"e", u"eur", u"euro", u"euroa", u"euroja", u"eurot", u"euron", u"euros"};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What an amount is written with; a unit word holds none of it.
bool isFigure(QChar c)
{
    return isDigit(c) || c == QLatin1Char(',') || c == QLatin1Char('.');
}

template <size_t count> bool isOneOf(QStringView word, const std::array<const char16_t *, count> &words)
{
    return std::any_of(words.begin(), words.end(),
        [word](const char16_t *unit) { return word.compare(QStringView(unit), Qt::CaseInsensitive) == 0; });
}

std::optional<SearchQuery::Unit> unitOf(QStringView word)
{
    if (isOneOf(word, markWords))
        return SearchQuery::Unit::Marks;
    if (isOneOf(word, euroWords))
        return SearchQuery::Unit::Euros;
    return std::nullopt;
}

// Four digits, the first not a zero; the value as the year fields read it.
std::optional<int> yearOf(QStringView word)
{
    if (word.size() != 4 || word[0] == QLatin1Char('0') || !std::all_of(word.begin(), word.end(), isDigit))
        return std::nullopt;
    return typedYear(word.toString());
}

// The words of the text, a word split where figures meet other characters,
// so that "100mk" is "100" and "mk"; false when there are too many.
bool splitWords(QStringView text, QList<QStringView> &words)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i].isSpace();
        const bool turn = !end && i > start && isFigure(text[i]) != isFigure(text[i - 1]);
        if ((end || turn) && i > start) {
            if (words.size() == mostWords)
                return false;
            words.append(text.mid(start, i - start));
        }
        if (end)
            start = i + 1;
        else if (turn)
            start = i;
    }
    return true;
}

std::optional<SearchQuery> readWords(const QList<QStringView> &words)
{
    if (words.size() < 2)
        return std::nullopt;
    SearchQuery query;
    // The unit before or after the amount.
    const bool unitFirst = unitOf(words[0]).has_value();
    const std::optional<SearchQuery::Unit> unit = unitOf(words[unitFirst ? 0 : 1]);
    const QStringView amount = words[unitFirst ? 1 : 0];
    if (!unit || !isFigure(amount[0]) || amount.size() > longestExactAmount)
        return std::nullopt;
    std::optional<Decimal> exact = readDecimal(amount, u",", u".");
    if (!exact)
        return std::nullopt;
    query.amount = std::move(*exact);
    query.unit = *unit;
    for (qsizetype i = 2; i < words.size(); ++i) {
        const std::optional<int> year = yearOf(words[i]);
        if (!year)
            return std::nullopt;
        (i == 2 ? query.fromYear : query.toYear) = year;
    }
    return query;
}
} // namespace

QString SearchQuery::amountText() const
{
    return decimalText(amount, u",");
}

QString SearchQuery::canonical() const
{
    QString text = amountText() + (unit == Unit::Marks ? QStringLiteral(" mk") : QStringLiteral(" €"));
    for (const std::optional<int> &year : {fromYear, toYear}) {
        if (year)
            text += QLatin1Char(' ') + QString::number(*year);
    }
    return text;
}

std::optional<SearchQuery> readSearchQuery(const QStringList &terms)
{
    // Too many words or characters are no query, however many were sent.
    if (terms.size() > mostWords)
        return std::nullopt;
    qsizetype length = 0;
    for (const QString &term : terms)
        length += term.size();
    if (length > longestQuery)
        return std::nullopt;
    QList<QStringView> words;
    for (const QString &term : terms) {
        if (!splitWords(term, words))
            return std::nullopt;
    }
    return readWords(words);
}

std::optional<SearchQuery> readSearchQuery(QStringView line)
{
    if (line.size() > longestQuery)
        return std::nullopt;
    QList<QStringView> words;
    if (!splitWords(line, words))
        return std::nullopt;
    return readWords(words);
}
