// STAND-IN for the money-value core, in doubles, so that the window can be
// built and tested before the exact core lands. To be dropped when it does.
#include "calculator/moneyvalue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace {
const double marksPerEuro = 5.94573;

const char builtInTable[] =
    "1860;78\n"
    "1861;86\n"
    "1862;101\n"
    "1863;94\n"
    "1864;89\n"
    "1865;91\n"
    "1866;84\n"
    "1867;90\n"
    "1868;89\n"
    "1869;81\n"
    "1870;77\n"
    "1871;82\n"
    "1872;88\n"
    "1873;88\n"
    "1874;95\n"
    "1875;95\n"
    "1876;95\n"
    "1877;92\n"
    "1878;83\n"
    "1879;77\n"
    "1880;86\n"
    "1881;91\n"
    "1882;85\n"
    "1883;82\n"
    "1884;81\n"
    "1885;76\n"
    "1886;69\n"
    "1887;67\n"
    "1888;68\n"
    "1889;72\n"
    "1890;75\n"
    "1891;85\n"
    "1892;89\n"
    "1893;84\n"
    "1894;76\n"
    "1895;74\n"
    "1896;75\n"
    "1897;78\n"
    "1898;81\n"
    "1899;84\n"
    "1900;86\n"
    "1901;85\n"
    "1902;85\n"
    "1903;84\n"
    "1904;85\n"
    "1905;84\n"
    "1906;88\n"
    "1907;91\n"
    "1908;95\n"
    "1909;94\n"
    "1910;94\n"
    "1911;98\n"
    "1912;100\n"
    "1913;100\n"
    "1915;116\n"
    "1916;157\n"
    "1917;313\n"
    "1918;1058\n"
    "1919;938\n"
    "1920;937\n"
    "1921;1171\n"
    "1922;1139\n"
    "1923;1147\n"
    "1924;1170\n"
    "1925;1212\n"
    "1926;1183\n"
    "1927;1207\n"
    "1928;1233\n"
    "1929;1225\n"
    "1930;1129\n"
    "1931;1039\n"
    "1932;1025\n"
    "1933;1001\n"
    "1934;983\n"
    "1935;997\n"
    "1936;998\n"
    "1937;1051\n"
    "1938;1072\n"
    "1939;1100\n"
    "1940;1302\n"
    "1941;1546\n"
    "1942;1827\n"
    "1943;2060\n"
    "1944;2182\n"
    "1945;3058\n"
    "1946;4885\n"
    "1947;6343\n"
    "1948;8533\n"
    "1949;8680\n"
    "1950;9891\n"
    "1951;11524\n"
    "1952;11988\n"
    "1953;12152\n"
    "1954;11953\n"
    "1955;11543\n"
    "1956;12889\n"
    "1957;14621\n"
    "1958;15956\n"
    "1959;16201\n"
    "1960;16724\n"
    "1961;17027\n"
    "1962;17786\n"
    "1963;18652\n"
    "1964;20583\n"
    "1965;21576\n"
    "1966;22424\n"
    "1967;23686\n"
    "1968;25671\n"
    "1969;26256\n"
    "1970;26972\n"
    "1971;28722\n"
    "1972;30772\n"
    "1973;34380\n"
    "1974;40362\n"
    "1975;47557\n"
    "1976;54375\n"
    "1977;61257\n"
    "1978;65885\n"
    "1979;70691\n"
    "1980;78867\n"
    "1981;88353\n"
    "1982;96557\n"
    "1983;104813\n"
    "1984;112144\n"
    "1985;118737\n"
    "1986;123000\n"
    "1987;127504\n"
    "1988;133758\n"
    "1989;142569\n"
    "1990;151246\n"
    "1991;157487\n"
    "1992;161581\n"
    "1993;164981\n"
    "1994;166777\n"
    "1995;168410\n"
    "1996;169396\n"
    "1997;171483\n"
    "1998;173893\n"
    "1999;175915\n"
    "2000;181842\n"
    "2001;186534\n"
    "2002;189439\n"
    "2003;191101\n"
    "2004;191459\n"
    "2005;193107\n"
    "2006;196509\n"
    "2007;201440\n"
    "2008;209614\n"
    "2009;209632\n"
    "2010;212189\n"
    "2011;219545\n"
    "2012;225711\n"
    "2013;229048\n"
    "2014;231432\n"
    "2015;230957\n"
    "2016;231778\n"
    "2017;233529\n"
    "2018;236055\n"
    "2019;238475\n"
    "2020;239166\n"
    "2021;244417\n"
    "2022;261824\n"
    "2023;278191\n"
    "2024;282549\n"
    "2025;283504\n";

double toEuros(double amount, int year)
{
    switch (currencyOfYear(year)) {
    case Currency::OldMarks:
        return amount / 100 / marksPerEuro;
    case Currency::Marks:
        return amount / marksPerEuro;
    case Currency::Euros:
        break;
    }
    return amount;
}

double fromEuros(double euros, int year)
{
    switch (currencyOfYear(year)) {
    case Currency::OldMarks:
        return euros * marksPerEuro * 100;
    case Currency::Marks:
        return euros * marksPerEuro;
    case Currency::Euros:
        break;
    }
    return euros;
}

std::optional<Cents> rounded(double value)
{
    if (!std::isfinite(value) || std::abs(value) > 1e30)
        return std::nullopt;
    Cents cents;
    cents.cents = std::round(value * 100);
    return cents;
}
} // namespace

Currency currencyOfYear(int year)
{
    return year <= 1962 ? Currency::OldMarks : year <= 2001 ? Currency::Marks : Currency::Euros;
}

QString unitText(Currency currency)
{
    switch (currency) {
    case Currency::OldMarks:
        return QStringLiteral("vanhaa mk");
    case Currency::Marks:
        return QStringLiteral("mk");
    case Currency::Euros:
        break;
    }
    return QStringLiteral("€");
}

std::optional<PriceIndex> parseIndex(const QString &text, const QString &path, IndexFileError *error)
{
    PriceIndex index;
    index.filePath = path;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto fail = [&](IndexFileError::Kind kind, int line) {
        if (error)
            *error = {kind, line};
        return std::nullopt;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line == QLatin1String("vuosi;pisteluku"))
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        bool yearOk = false;
        bool valueOk = false;
        const int year = fields.value(0).toInt(&yearOk);
        const double value = QString(fields.value(1)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&valueOk);
        if (fields.size() != 2 || !yearOk || !valueOk || year == 1914)
            return fail(IndexFileError::Malformed, i + 1);
        if (index.hasYear(year))
            return fail(IndexFileError::DuplicateYear, i + 1);
        if (value <= 0)
            return fail(IndexFileError::NotPositive, i + 1);
        index.values.append({year, value});
    }
    if (index.values.isEmpty())
        return fail(IndexFileError::NoYears, 0);
    std::sort(index.values.begin(), index.values.end());
    return index;
}

const PriceIndex &PriceIndex::builtIn()
{
    static const PriceIndex index = *parseIndex(QString::fromLatin1(builtInTable), {}, nullptr);
    return index;
}

std::optional<PriceIndex> PriceIndex::readFile(const QString &path, IndexFileError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = {IndexFileError::CannotRead, 0};
        return std::nullopt;
    }
    return parseIndex(QString::fromUtf8(file.readAll()), path, error);
}

QString PriceIndex::path() const
{
    return filePath;
}

int PriceIndex::firstYear() const
{
    return values.first().first;
}

int PriceIndex::lastYear() const
{
    return values.last().first;
}

bool PriceIndex::hasYear(int year) const
{
    return points(year) > 0;
}

double PriceIndex::points(int year) const
{
    for (const auto &[y, value] : values)
        if (y == year)
            return value;
    return 0;
}

QList<int> PriceIndex::years() const
{
    QList<int> result;
    for (const auto &value : values)
        result.append(value.first);
    return result;
}

IndexChoice chooseIndex(const QString &givenPath)
{
    QString path = givenPath;
    if (path.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        path = data + QStringLiteral("/kolikkomat/elinkustannusindeksi.csv");
        if (!QFileInfo::exists(path))
            return {PriceIndex::builtIn(), {}, std::nullopt};
    }
    IndexFileError error;
    if (auto index = PriceIndex::readFile(path, &error))
        return {*index, {}, std::nullopt};
    return {PriceIndex::builtIn(), path, error};
}

YearCheck checkYear(const PriceIndex &index, int year)
{
    if (year == 1914)
        return YearCheck::Is1914;
    return index.hasYear(year) ? YearCheck::Fine : YearCheck::OutOfRange;
}

std::optional<ExactAmount> readStandIn(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression pattern(QStringLiteral("^[-+]?(\\d+([%1]\\d*)?|[%1]\\d+)$"));
    const QString decimal = QRegularExpression::escape(locale.decimalPoint());
    const QRegularExpression shape(pattern.pattern().arg(decimal));
    if (trimmed.size() > 1000 || !shape.match(trimmed).hasMatch())
        return std::nullopt;
    ExactAmount amount;
    amount.value = QString(trimmed).replace(locale.decimalPoint(), QLatin1String(".")).toDouble();
    return amount;
}

std::optional<ExactAmount> ExactAmount::read(const QString &text, const QLocale &locale)
{
    return readStandIn(text, locale);
}

double ExactAmount::toDouble() const
{
    return value;
}

QString Cents::text(QChar decimalPoint) const
{
    const qint64 whole = qint64(std::abs(cents));
    QString result = QString::number(whole / 100) + decimalPoint + QStringLiteral("%1").arg(whole % 100, 2, 10, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + result : result;
}

double Cents::toDouble() const
{
    return cents / 100;
}

bool Cents::isNegative() const
{
    return cents < 0;
}

std::optional<Cents> moneyValue(const ExactAmount &amount, int fromYear, int toYear, const PriceIndex &index)
{
    if (checkYear(index, fromYear) != YearCheck::Fine || checkYear(index, toYear) != YearCheck::Fine)
        return std::nullopt;
    const double euros = toEuros(amount.toDouble(), fromYear) * index.points(toYear) / index.points(fromYear);
    return rounded(fromEuros(euros, toYear));
}

std::optional<Cents> convertRounded(const ExactAmount &amount, Direction direction)
{
    return rounded(direction == Direction::MarksToEuros ? amount.toDouble() / marksPerEuro
                                                        : amount.toDouble() * marksPerEuro);
}

QList<QPair<int, double>> euroValuesByYear(double amount, int fromYear, const PriceIndex &index)
{
    QList<QPair<int, double>> result;
    if (checkYear(index, fromYear) != YearCheck::Fine)
        return result;
    const double euros = toEuros(amount, fromYear) / index.points(fromYear);
    for (const int year : index.years())
        result.append({year, euros * index.points(year)});
    return result;
}
