// libFuzzer target for the money value's outside input: index tables and
// exact amounts. A broken property aborts, which libFuzzer reports with the
// input that broke it.
//
// Input: byte 0 picks a table (even) or an amount (odd) and, for an amount,
// the locale and the direction; the rest is the text.

#include "bench/fuzzproperty.h"
#include "moneyvalue/moneyvalue.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The value as a decimal that reads back exactly: a table's values are
// decimals, so their denominators divide a power of ten.
QByteArray decimalOf(const mpq_class &value)
{
    mpz_class power = 1;
    int scale = 0;
    while (power % value.get_den() != 0) {
        power *= 10;
        ++scale;
    }
    const Decimal decimal {value.get_num() * (power / value.get_den()), scale, 0, false};
    return decimalText(decimal, u",").toLatin1();
}

// A table that is accepted reads back the same when written out.
void checkTable(const QByteArray &text)
{
    const std::optional<PriceIndex> index = PriceIndex::parse(text, nullptr);
    if (!index)
        return;
    QByteArray written = "vuosi;pisteluku\n";
    for (int year : index->years())
        written += QByteArray::number(year) + ';' + decimalOf(*index->value(year)) + '\n';
    IndexFileError error;
    const std::optional<PriceIndex> again = PriceIndex::parse(written, &error);
    require(again.has_value(), "a table written out reads back", QString::fromLatin1(written));
    require(again->years() == index->years(), "the years read back", QString::fromLatin1(written));
    for (int year : index->years())
        require(again->value(year) == index->value(year), "a value reads back", QString::number(year));
    require(!index->hasYear(missingYear), "1914 is left out");
}

// An amount that is read, written back, reads the same; a rounded result is
// within half a unit of the exact one.
void checkAmount(const QString &text, const QLocale &locale, Direction direction)
{
    const std::optional<Decimal> amount = readAmount(text, locale);
    if (!amount)
        return;
    const QString written = decimalText(*amount, locale.decimalPoint());
    const std::optional<Decimal> again = readAmount(written, locale);
    require(again && again->mantissa == amount->mantissa && again->scale == amount->scale
            && again->negative == amount->negative && again->significantDigits == amount->significantDigits,
        "an amount written back reads the same", written);

    const std::optional<Rounded> rounded = convertRounded(*amount, direction);
    if (!rounded)
        return;
    const mpq_class marksPerEuro(594573, 100000);
    const mpq_class exact
        = decimalValue(*amount) * (direction == Direction::MarksToEuros ? 1 / marksPerEuro : marksPerEuro) * 100;
    require(abs(exact - rounded->units) <= mpq_class(1, 2), "rounded within half a cent", written);
    require(roundedText(*rounded).size() <= 34, "at most 30 digits before the separator", written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray text(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        checkTable(text);
    } else {
        static const QLocale locales[] = {QLocale(QLocale::Finnish, QLocale::Finland), QLocale::c()};
        const Direction direction = data[0] & 2 ? Direction::MarksToEuros : Direction::EurosToMarks;
        checkAmount(QString::fromUtf8(text), locales[(data[0] >> 2) % 2], direction);
    }
    return 0;
}
