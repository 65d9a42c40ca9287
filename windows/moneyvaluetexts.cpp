/*
 * Turns what the user typed in the money value window into what the window shows: the answer
 * sentence or the reason there is none, the bare figure, and the index figures with the average
 * yearly inflation. The years are read and checked against the table before the amount, and each
 * failure returns at once with only a sentence. Also words which index table is in use and why a
 * user's file was refused, and formats chart values in euros.
 */
#include "windows/moneyvaluetexts.h"

#include <QRegularExpression>

#include <cmath>

namespace {
QString tableRange(const PriceIndex &index)
{
    // An en dash joins the table's first and last year.
    return QStringLiteral("%1–%2").arg(index.firstYear()).arg(index.lastYear());
}

// The command line's words for a year the table refuses; its own for one not
// yet written as a year.
QString refusedYear(const PriceIndex &index, const QString &typed, std::optional<int> year)
{
    if (year)
        return yearProblemText(checkYear(index, *year), *year, index, true);
    const QString range = QStringLiteral(" Taulukon vuodet ovat %1 paitsi 1914, jonka tiedot ovat puutteelliset.")
                              .arg(tableRange(index));
    // A blank field asks for a year; any other text is quoted back, trimmed.
    if (typed.trimmed().isEmpty())
        return QStringLiteral("Anna vuosi.") + range;
    return QStringLiteral("”%1” ei ole vuosiluku.").arg(typed.trimmed()) + range;
}

// The amount as the user wrote it, with at least two decimals.
QString amountAsWritten(const QString &typed, const QLocale &locale)
{
    // With a comma as decimal point, "+007" becomes "7,00", ",5" becomes "0,50" and "-,5" becomes
    // "-0,50"; an amount with two or more decimals keeps them as typed.
    QString text = typed.trimmed();
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    // The lookahead keeps one digit, so "000" becomes "0" rather than empty, and "0,5" is left
    // alone.
    static const QRegularExpression leadingZeros(QStringLiteral("^(-?)0+(?=[0-9])"));
    text.replace(leadingZeros, QStringLiteral("\\1"));
    const QString point = locale.decimalPoint();
    const qsizetype at = text.indexOf(point);
    if (at < 0)
        return text + point + QStringLiteral("00");
    if (at == 0 || (at == 1 && text.startsWith(QLatin1Char('-'))))
        text.insert(at, QLatin1Char('0'));
    // The point is found again because a zero may have been inserted before it.
    const qsizetype decimals = text.size() - text.indexOf(point) - point.size();
    return decimals < 2 ? text + QString(2 - decimals, QLatin1Char('0')) : text;
}

QString pointsText(double points, const QLocale &locale)
{
    // Whole points show with no decimals and others with two, so 100 stays 100 and 105.5 shows as
    // 105,50 in a comma locale.
    return locale.toString(points, 'f', points == std::floor(points) ? 0 : 2);
}

QString indexDetails(const PriceIndex &index, int from, int to, const QLocale &locale)
{
    // The ratio is taken in the direction asked, to over from, so going back from a later year to
    // an earlier one with lower points gives less than one and a negative percent.
    const double ratio = index.points(to) / index.points(from);
    QString details = QStringLiteral("Elinkustannusindeksi: vuonna %1 %2, vuonna %3 %4.\n")
                          .arg(from)
                          .arg(pointsText(index.points(from), locale))
                          .arg(to)
                          .arg(pointsText(index.points(to), locale));
    const double percent = (ratio - 1) * 100;
    // Four significant digits keep both large and small ratios short; the plus sign is added here
    // because the locale writes only the minus.
    details += QStringLiteral("Hinnat muuttuivat %1-kertaisiksi (%2%3 %).\n")
                   .arg(locale.toString(ratio, 'g', 4), percent >= 0 ? QStringLiteral("+") : QString(),
                       locale.toString(percent, 'f', 1));
    const int years = std::abs(to - from);
    if (years == 0)
        return details + QStringLiteral("Sama vuosi: ei inflaatiota.");
    // The average uses the earlier and later points whatever the direction, so it is the same both
    // ways: 100 and 121 two years apart give sqrt(1.21) − 1, 10,0 % a year.
    const double earlier = index.points(std::min(from, to));
    const double later = index.points(std::max(from, to));
    const double inflation = (std::pow(later / earlier, 1.0 / years) - 1) * 100;
    return details
        + QStringLiteral("Keskimääräinen inflaatio vuosina %1–%2: %3 % vuodessa.")
              .arg(std::min(from, to))
              .arg(std::max(from, to))
              .arg(locale.toString(inflation, 'f', 1));
}
} // namespace

std::optional<int> yearOf(const QString &text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(year) : std::nullopt;
}

MoneyValueAnswer answerMoneyValue(const PriceIndex &index, const QString &fromYear, const QString &toYear,
    const QString &amount, const QLocale &locale)
{
    const std::optional<int> from = yearOf(fromYear);
    const std::optional<int> to = yearOf(toYear);
    // The from year is checked first and the amount only after both years, so only one reason
    // shows at a time.
    if (!from || checkYear(index, *from) != YearCheck::Fine)
        return {refusedYear(index, fromYear, from), {}, {}};
    if (!to || checkYear(index, *to) != YearCheck::Fine)
        return {refusedYear(index, toYear, to), {}, {}};
    // An empty amount gives an all-empty answer, so the window shows nothing rather than a
    // complaint.
    if (amount.trimmed().isEmpty())
        return {};
    const std::optional<ExactAmount> exact = ExactAmount::read(amount, locale);
    if (!exact)
        return {QStringLiteral("Rahamäärää ei voi lukea. Kirjoita luku, esimerkiksi 4") + locale.decimalPoint()
                + QStringLiteral("50."),
            {}, {}};
    const std::optional<Cents> value = moneyValue(*exact, *from, *to, index);
    // An empty result from moneyValue is reported as too large to write.
    if (!value)
        return {QStringLiteral("Tulos on liian suuri kirjoitettavaksi."), {}, {}};
    // Only the first character of the locale's decimal point is used in the figure.
    const QString figure = value->text(locale.decimalPoint().at(0));
    // The amount is echoed as the user wrote it, and each side takes the unit of its own year's
    // currency.
    const QString sentence = QStringLiteral("Vuoden %1 %2 %3 vastaa vuonna %4 %5 %6.")
                                 .arg(*from)
                                 .arg(amountAsWritten(amount, locale), unitText(currencyOfYear(*from)))
                                 .arg(*to)
                                 .arg(figure, unitText(currencyOfYear(*to)));
    return {sentence, figure, indexDetails(index, *from, *to, locale)};
}

QString indexInUse(const IndexChoice &choice)
{
    const PriceIndex &index = choice.index;
    // A long path may break after any slash.
    const auto breakable = [](QString path) { return path.replace(QLatin1Char('/'), QStringLiteral("/\u200b")); };
    QString text = index.path().isEmpty()
        ? QStringLiteral("Taulukko: ohjelman oma, vuodet %1.").arg(tableRange(index))
        : QStringLiteral("Taulukko: %1, vuodet %2.").arg(breakable(index.path()), tableRange(index));
    if (!choice.error)
        return text;
    const int line = choice.error->line;
    QString why;
    switch (choice.error->kind) {
    case IndexFileError::CannotRead:
        why = QStringLiteral("sitä ei voi lukea");
        break;
    case IndexFileError::Malformed:
        why = QStringLiteral("rivi %1 ei ole muotoa vuosi;pisteluku").arg(line);
        break;
    case IndexFileError::DuplicateYear:
        why = QStringLiteral("rivin %1 vuosi on jo aiemmin").arg(line);
        break;
    case IndexFileError::NotPositive:
        why = QStringLiteral("rivin %1 pisteluku ei ole positiivinen").arg(line);
        break;
    case IndexFileError::NoYears:
        why = QStringLiteral("siinä ei ole yhtään vuotta");
        break;
    }
    // The reason the file was refused comes first, followed by the description of the table used.
    return QStringLiteral("Tiedostoa %1 ei käytetty: %2. ").arg(breakable(choice.refusedPath), why) + text;
}

QString euroText(double euros, const QLocale &locale)
{
    const double size = std::abs(euros);
    // Sizes of 100 or more show whole, from 0.01 with two decimals, and smaller ones down to the
    // first significant digit plus one: 0.003 gives ceil(2.52) + 1 = 4, so "0,0030". The result is
    // capped at 12 decimals.
    const int decimals = size >= 100 ? 0 : size >= 0.01 ? 2 : int(std::ceil(-std::log10(size))) + 1;
    return locale.toString(euros, 'f', std::min(decimals, 12)) + QStringLiteral(" €");
}
