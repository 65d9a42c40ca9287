#include "searchprovider/searchanswer.h"

#include "calculator/conversion.h"
#include "commandline/options.h"
#include "moneyvalue/indexmessages.h"
#include "moneyvalue/moneyvalue.h"
#include "moneyvalue/moneyvaluetexts.h"

#include <QCoreApplication>

namespace {
// Formulas rather than sentences, but each in one piece so that a language
// can place the units as it writes them.
const char *const marksToEuros = QT_TRANSLATE_NOOP("SearchAnswer", "%1 mk = %2 €");
const char *const eurosToMarks = QT_TRANSLATE_NOOP("SearchAnswer", "%1 € = %2 mk");
const char *const exactEuros = QT_TRANSLATE_NOOP("SearchAnswer", "%1 €");
const char *const exactMarks = QT_TRANSLATE_NOOP("SearchAnswer", "%1 mk");
// %1 the amount, %2 its unit, %3 its year; %4 the value, %5 its unit, %6 its year.
const char *const moneyValueFormula = QT_TRANSLATE_NOOP("SearchAnswer", "%1 %2 (%3) = %4 %5 (%6)");
// A unit that was not the money of the year; %1 the year.
const char *const yearOfMarks = QT_TRANSLATE_NOOP("SearchAnswer", "Vuonna %1 rahana olivat markat.");
const char *const yearOfEuros = QT_TRANSLATE_NOOP("SearchAnswer", "Vuonna %1 rahana olivat eurot.");
const char *const copyFigure = QT_TRANSLATE_NOOP("SearchAnswer", "Kopioi %1 leikepöydälle");
const char *const copyAction = QT_TRANSLATE_NOOP("SearchAnswer", "Kopioi leikepöydälle");

QString translated(const char *text)
{
    return QCoreApplication::translate("SearchAnswer", text);
}

// Numbers are written with the Finnish decimal comma in every language.
QLocale finnishNumbers()
{
    return QLocale(QLocale::Finnish, QLocale::Finland);
}

QString optionName(OptionDeclaration::Id id)
{
    return QStringLiteral("--") + declaration(id).nameList().constFirst();
}

std::optional<SearchAnswer> answerConversion(const SearchQuery &query)
{
    const bool toEuros = query.unit == SearchQuery::Unit::Marks;
    const Direction direction = toEuros ? Direction::MarksToEuros : Direction::EurosToMarks;
    const QString amount = query.amountText();
    const std::optional<Rounded> rounded = convertRounded(query.amount, direction);
    const std::optional<QString> exact = convertAmount(amount, direction, finnishNumbers());
    if (!rounded || !exact)
        return std::nullopt;
    SearchAnswer answer;
    answer.figure = roundedText(*rounded);
    answer.title = translated(toEuros ? marksToEuros : eurosToMarks).arg(amount, answer.figure);
    answer.description = translated(toEuros ? exactEuros : exactMarks).arg(*exact);
    answer.programArguments = {optionName(OptionDeclaration::InWindow),
        optionName(toEuros ? OptionDeclaration::ToEuros : OptionDeclaration::ToMarks), QStringLiteral("--"), amount};
    return answer;
}

std::optional<SearchAnswer> answerMoneyValue(const SearchQuery &query, const PriceIndex &index)
{
    const int from = *query.fromYear;
    const int to = query.toYear.value_or(index.lastYear());
    SearchAnswer answer;
    answer.programArguments = QStringList {
        optionName(OptionDeclaration::InWindow), optionName(OptionDeclaration::FromYear), QString::number(from)};
    if (query.toYear)
        answer.programArguments << optionName(OptionDeclaration::ToYear) << QString::number(to);
    answer.programArguments << QStringLiteral("--") << query.amountText();
    // A year the table lacks, or a unit that was not the year's money, is
    // told in one line: the window opens on it to say the same.
    for (const int year : {from, to}) {
        if (const YearCheck check = checkYear(index, year); check != YearCheck::Fine) {
            answer.title = yearProblemText(check, year, index, true);
            return answer;
        }
    }
    const bool eurosThen = currencyOfYear(from) == Currency::Euros;
    if (eurosThen != (query.unit == SearchQuery::Unit::Euros)) {
        answer.title = translated(eurosThen ? yearOfEuros : yearOfMarks).arg(from);
        return answer;
    }
    const MoneyValueView view
        = evaluateMoneyValue(index, QString::number(from), QString::number(to), query.amountText(), finnishNumbers());
    if (view.figure.isEmpty())
        return std::nullopt;
    answer.figure = view.figure;
    answer.title = translated(moneyValueFormula)
                       .arg(query.amountText(), view.unit, QString::number(from), view.figure,
                           unitText(currencyOfYear(to)), QString::number(to));
    answer.description = view.priceChange;
    return answer;
}
} // namespace

std::optional<SearchAnswer> answerSearch(const SearchQuery &query, const std::function<PriceIndex()> &index)
{
    return query.fromYear ? answerMoneyValue(query, index()) : answerConversion(query);
}

QString copyTitle(const QString &figure)
{
    return translated(copyFigure).arg(figure);
}

QString copyActionText()
{
    return translated(copyAction);
}
