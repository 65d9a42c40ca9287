// libFuzzer target for the desktop search's query reader, whose input is
// whatever is typed into the shell's search field, and for the answers it
// leads to. A broken property aborts, which libFuzzer reports with the input
// that broke it.
//
// Input: the text, split at line ends into the terms GNOME Shell sends and
// read whole, as KRunner sends it.

#include "bench/fuzzproperty.h"
#include "calculator/numbertext.h"
#include "searchprovider/searchanswer.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>

namespace {
// The program's arguments the answers may carry: options of ours, years and
// amounts of digits and a comma, never the typed text.
bool safeArgument(const QString &argument)
{
    static const QRegularExpression safe(QStringLiteral(
        "^(--ikkunassa|--euroiksi|--markoiksi|--vuodesta|--vuoteen|--|[1-9][0-9]{3}|[0-9]+(,[0-9]+)?)$"));
    return safe.match(argument).hasMatch();
}

void checkAnswer(const SearchQuery &query)
{
    const std::optional<SearchAnswer> answer = answerSearch(query, [] { return PriceIndex::builtIn(); });
    if (!answer)
        return;
    const QString detail = query.canonical();
    require(!answer->title.isEmpty() && !answer->title.contains(QLatin1Char('\n')), "an answer is one line", detail);
    for (const QString &argument : answer->programArguments)
        require(safeArgument(argument), "the program's arguments are built, not copied", argument);
    static const QRegularExpression cents(QStringLiteral("^[0-9]+,[0-9]{2}$"));
    require(answer->figure.isEmpty() || cents.match(answer->figure).hasMatch(), "the figure is in cents", detail);
    if (query.fromYear || answer->figure.isEmpty())
        return;
    // The rounded answer and the exact figure of a conversion agree.
    const QLocale finnish(QLocale::Finnish, QLocale::Finland);
    const std::optional<double> rounded = readNumber(answer->figure, finnish);
    const std::optional<double> exact = readNumber(answer->description.section(QLatin1Char(' '), 0, 0), finnish);
    require(rounded && exact, "both figures read back", detail);
    require(std::abs(*rounded - *exact) <= 0.005 + 1e-14 * std::abs(*exact), "rounded within half a cent", detail);
}

void checkQuery(const std::optional<SearchQuery> &query)
{
    if (!query)
        return;
    const QString canonical = query->canonical();
    const std::optional<SearchQuery> again = readSearchQuery(QStringView(canonical));
    require(again && again->canonical() == canonical, "a query written out reads back the same", canonical);
    require(query->amount.mantissa >= 0 && !query->amount.negative, "amounts are unsigned", canonical);
    for (const std::optional<int> &year : {query->fromYear, query->toYear})
        require(!year || (*year >= 1000 && *year <= 9999), "years have four digits", canonical);
    checkAnswer(*query);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkQuery(readSearchQuery(text.split(QLatin1Char('\n'))));
    checkQuery(readSearchQuery(QStringView(text)));
    return 0;
}
