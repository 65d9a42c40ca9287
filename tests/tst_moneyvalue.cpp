/*
 * Tests the money-value calculations and their inputs. These cover the built-in price index table,
 * converting an amount from one year's money to another's, converting between marks and euros to a
 * given number of decimals, reading amounts in a locale, and the command line's per-amount
 * answers. They also cover year checks and their texts, reading an index file and its errors,
 * choosing between a given file, the user's file and the built-in table, and a year-by-year series
 * of euro values. Amounts enter as Finnish text through amount(), and results are compared as
 * roundedText, with "-" standing for no result. Any file a test needs is written into its own
 * QTemporaryDir, which is removed when the test returns.
 */
#include "commandline/centanswers.h"
#include "moneyvalue/indexmessages.h"
#include "moneyvalue/moneyvalue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Lets IndexFileError be a column type in limitsAreNamed_data.
Q_DECLARE_METATYPE(IndexFileError)

// The expected figures were worked out apart from this code, with exact
// fractions, from the same table.

namespace {
// Finnish uses a decimal comma, so amounts read here and results written here look like "7,62".
const QLocale finnish(QLocale::Finnish, QLocale::Finland);

// The result's text, or "-" for no result.
QString resultText(const std::optional<Rounded> &rounded)
{
    // "-" marks an empty optional, which is how the rows spell "no result".
    return rounded ? roundedText(*rounded) : QStringLiteral("-");
}

// A row whose amount cannot be read stops the whole run with qFatal, since the mistake is in the
// test data rather than the code under test.
Decimal amount(const QString &text)
{
    const std::optional<Decimal> read = readAmount(text, finnish);
    if (!read)
        qFatal("Unreadable amount in a test row: %s", qPrintable(text));
    return *read;
}

// Returns true only if the file opened and every byte was written. QFile closes the file when it
// goes out of scope, before the code under test reads it.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

// Qt Test runs the slots in order, each name_data slot filling the rows of its partner.
class TestMoneyValue : public QObject
{
    Q_OBJECT

private slots:
    void builtInTable();
    void moneyValue_data();
    void moneyValue();
    void decimalIndexValues_data();
    void decimalIndexValues();
    void convertRounded_data();
    void convertRounded();
    void readAmount_data();
    void readAmount();
    void streamAnswers_data();
    void streamAnswers();
    void checkYear_data();
    void checkYear();
    void yearProblemText();
    void readFile_data();
    void readFile();
    void readsOnlyRegularFilesWithinTheBound_data();
    void readsOnlyRegularFilesWithinTheBound();
    void limitsAreNamed_data();
    void limitsAreNamed();
    void chooseIndex_data();
    void chooseIndex();
    void usersTableUpdatesTheBuiltIn();
    void euroValuesByYear();
};

void TestMoneyValue::builtInTable()
{
    const PriceIndex &index = PriceIndex::builtIn();
    // An empty path marks the built-in table, as opposed to one read from a file.
    QVERIFY(index.path().isEmpty());
    QCOMPARE(index.firstYear(), 1860);
    QCOMPARE(index.lastYear(), 2025);
    QVERIFY(!index.hasYear(1914));
    const QList<int> years = index.years();
    // 1860–2025 inclusive is 166 years; 165 entries mean exactly one year, 1914, is absent.
    QCOMPARE(years.size(), 2025 - 1860);
    QVERIFY(std::is_sorted(years.cbegin(), years.cend()));
    QCOMPARE(index.points(1860), 78.0);
    QCOMPARE(index.points(1970), 26972.0);
    QCOMPARE(index.points(2025), 283504.0);
    // Asking for a year the table lacks gives 0.0.
    QCOMPARE(index.points(1914), 0.0);
}

void TestMoneyValue::moneyValue_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("fromYear");
    QTest::addColumn<int>("toYear");
    // The expected value is text with a decimal comma, or "-" when no result is allowed.
    QTest::addColumn<QString>("expected");

    // The same figure appears in euroValuesByYear, where 5 from 1970 rounds to 762 cents in 2021.
    QTest::newRow("Statistics Finland's example") << "5" << 1970 << 2021 << "7,62";
    QTest::newRow("the example, negative") << "-5" << 1970 << 2021 << "-7,62";
    QTest::newRow("old marks into euros") << "100" << 1950 << 2025 << "4,82";
    QTest::newRow("euros into old marks") << "1" << 2025 << 1900 << "0,18";
    QTest::newRow("old marks into old marks") << "1000" << 1938 << 1962 << "16591,42";
    QTest::newRow("first year") << "100" << 1860 << 2025 << "611,31";
    QTest::newRow("into the first year") << "1" << 2025 << 1860 << "0,16";
    QTest::newRow("1962 to 1963") << "100" << 1962 << 1963 << "1,05";
    QTest::newRow("1963 to 1962") << "1" << 1963 << 1962 << "95,36";
    QTest::newRow("2001 to 2002") << "1" << 2001 << 2002 << "0,17";
    QTest::newRow("2002 to 2001") << "1" << 2002 << 2001 << "5,85";
    // The same year returns the amount itself, always written with two decimals, as in 12345
    // becoming "12345,00".
    QTest::newRow("same year, marks") << "123,45" << 1990 << 1990 << "123,45";
    QTest::newRow("same year, old marks") << "12345" << 1950 << 1950 << "12345,00";
    QTest::newRow("same year, euros") << "0,5" << 2025 << 2025 << "0,50";
    // As a double 1,005 is just below the half, and rounds down.
    QTest::newRow("half a penny") << "1,005" << 1990 << 1990 << "1,01";
    QTest::newRow("half a penny, negative") << "-1,005" << 1990 << 1990 << "-1,01";
    // 0,125 lies exactly on the half and rounds away from zero to 0,13.
    QTest::newRow("half a cent") << "0,125" << 2010 << 2010 << "0,13";
    QTest::newRow("below half a cent") << "0,004" << 1990 << 1990 << "0,00";
    // These two amounts differ from 0,005 only in the 31st decimal. They round differently only if
    // the amount is kept exactly, beyond what a double could hold.
    QTest::newRow("just over half, many decimals") << "0,0050000000000000000000000000001" << 2025 << 2025 << "0,01";
    QTest::newRow("just under half, many decimals") << "0,0049999999999999999999999999999" << 2025 << 2025 << "0,00";
    // A result that rounds to zero is written without a minus sign.
    QTest::newRow("negative to zero") << "-0,001" << 2025 << 2025 << "0,00";
    // Thirty integer digits fit: ,994 rounds down and stays in range, while ,995 rounds up to
    // 10^30 and is refused.
    QTest::newRow("largest") << "999999999999999999999999999999,994" << 2025 << 2025
                             << "999999999999999999999999999999,99";
    QTest::newRow("rounds up too large") << "999999999999999999999999999999,995" << 2025 << 2025 << "-";
    QTest::newRow("too large") << ("1" + QString(30, QLatin1Char('0'))) << 2025 << 2025 << "-";
    // Years outside 1860–2025, and 1914 as either end, give no result.
    QTest::newRow("1914 from") << "1" << 1914 << 2025 << "-";
    QTest::newRow("1914 to") << "1" << 1913 << 1914 << "-";
    QTest::newRow("before the table") << "1" << 1859 << 2025 << "-";
    QTest::newRow("after the table") << "1" << 2025 << 2026 << "-";
}

void TestMoneyValue::moneyValue()
{
    QFETCH(QString, amount);
    QFETCH(int, fromYear);
    QFETCH(int, toYear);
    QFETCH(QString, expected);
    QCOMPARE(resultText(::moneyValue(::amount(amount), fromYear, toYear, PriceIndex::builtIn())), expected);
}

void TestMoneyValue::decimalIndexValues_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("toYear");
    QTest::addColumn<QString>("expected");

    // From 2002 to 2010: 1 × 3,375 / 2,250 = 1,5, written as "1,50".
    QTest::newRow("times 1,5") << "1" << 2010 << "1,50";
    // 0,01 × 1,5 = 0,015 is exactly half a cent and rounds away from zero, to 0,02 or -0,02.
    QTest::newRow("half a cent") << "0,01" << 2010 << "0,02";
    QTest::newRow("half a cent, negative") << "-0,01" << 2010 << "-0,02";
    // 1 × 1,125 / 2,250 = 0,5, and the row expects 0,5 × 5,94573 = 2,972865, written as "2,97".
    QTest::newRow("into marks") << "1" << 2000 << "2,97";
}

// Index values with decimals are exact too.
void TestMoneyValue::decimalIndexValues()
{
    QFETCH(QString, amount);
    QFETCH(int, toYear);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.csv"));
    // The file mixes a decimal point (1.125) with decimal commas, and both are read as the same
    // value.
    QVERIFY(writeFile(path, "vuosi;pisteluku\n2000;1.125\n2002;2,250\n2010;3,375\n"));
    IndexFileError error;
    const std::optional<PriceIndex> index = PriceIndex::readFile(path, &error);
    QVERIFY(index);
    // 1.125 is an exact binary fraction, so an exact comparison holds.
    QCOMPARE(index->points(2000), 1.125);
    QCOMPARE(resultText(::moneyValue(::amount(amount), 2002, toYear, *index)), expected);
}

void TestMoneyValue::convertRounded_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // 1 / 5,94573 = 0,16819…, giving 0,17 at two decimals and 16,819 for 100 marks at three.
    QTest::newRow("1 mk") << "1" << Direction::MarksToEuros << 2 << "0,17";
    QTest::newRow("100 mk") << "100" << Direction::MarksToEuros << 2 << "16,82";
    QTest::newRow("100 mk to three decimals") << "100" << Direction::MarksToEuros << 3 << "16,819";
    QTest::newRow("1 EUR") << "1" << Direction::EurosToMarks << 2 << "5,95";
    QTest::newRow("1 cent") << "0,01" << Direction::EurosToMarks << 2 << "0,06";
    // With zero decimals no separator is written: 1000000 × 5,94573 = 5945730.
    QTest::newRow("to whole marks") << "1000000" << Direction::EurosToMarks << 0 << "5945730";
    // 1,005 euros in marks: a double makes it 1.005, just below the half.
    QTest::newRow("half a cent") << "5,97545865" << Direction::MarksToEuros << 2 << "1,01";
    QTest::newRow("half a cent, negative") << "-5,97545865" << Direction::MarksToEuros << 2 << "-1,01";
    // 500 × 5,94573 = 2972,865, which is exactly on the half and goes to 2972,87.
    QTest::newRow("half a penny") << "500" << Direction::EurosToMarks << 2 << "2972,87";
    QTest::newRow("half a penny, negative") << "-500" << Direction::EurosToMarks << 2 << "-2972,87";
    // A minus zero comes out without its sign.
    QTest::newRow("zero") << "-0" << Direction::EurosToMarks << 2 << "0,00";
    // The eighteen-digit amount and result must be kept exactly, down to the last cent.
    QTest::newRow("large") << "168187926461511033" << Direction::EurosToMarks << 2 << "999999999999999994,24";
    // 10^29 × 5,94573 has 30 integer digits and is written in full, while 10^30 gives 31 digits
    // and no result.
    QTest::newRow("largest marks") << ("1" + QString(29, QLatin1Char('0'))) << Direction::EurosToMarks << 2
                                   << "594573000000000000000000000000,00";
    QTest::newRow("too large") << ("1" + QString(30, QLatin1Char('0'))) << Direction::EurosToMarks << 2 << "-";
}

void TestMoneyValue::convertRounded()
{
    QFETCH(QString, amount);
    QFETCH(Direction, direction);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(resultText(::convertRounded(::amount(amount), direction, decimals)), expected);
}

void TestMoneyValue::readAmount_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // with two decimals at least; empty when refused

    // Surrounding blanks, including a tab, are ignored.
    QTest::newRow("blanks around") << finnish << " \t12,5 "
                                   << "12,50";
    QTest::newRow("plus, leading zeros") << finnish << "+003"
                                         << "3,00";
    QTest::newRow("minus") << finnish << "-0,50"
                           << "-0,50";
    // Unlike rounded results, the read amount keeps the sign of minus zero.
    QTest::newRow("minus zero") << finnish << "-0"
                                << "-0,00";
    QTest::newRow("comma first") << finnish << ",5"
                                 << "0,50";
    QTest::newRow("comma last") << finnish << "7,"
                                << "7,00";
    // Extra decimals are kept as written, so only a minimum of two is padded.
    QTest::newRow("decimals kept as written") << finnish << "1,2500"
                                              << "1,2500";
    QTest::newRow("point in C") << QLocale::c() << "7.25"
                                << "7.25";
    // 1000 characters is the longest amount accepted, and 1001 is refused.
    QTest::newRow("1000 characters") << finnish << QString(1000, QLatin1Char('1'))
                                     << QString(1000, QLatin1Char('1')) + ",00";
    QTest::newRow("over 1000 characters") << finnish << QString(1001, QLatin1Char('1')) << "";
    // Only the locale's own decimal point is accepted, so Finnish refuses a point.
    QTest::newRow("point in Finnish") << finnish << "7.25"
                                      << "";
    QTest::newRow("comma only") << finnish << ","
                                << "";
    QTest::newRow("empty") << finnish << ""
                           << "";
    QTest::newRow("two commas") << finnish << "1,2,3"
                                << "";
    // Group separators, exponents, repeated signs and digits other than 0–9 are all refused.
    QTest::newRow("grouping") << finnish << "1 000"
                              << "";
    QTest::newRow("exponent") << finnish << "1e5"
                              << "";
    QTest::newRow("two signs") << finnish << "--1"
                               << "";
    QTest::newRow("sign only") << finnish << "-"
                               << "";
    QTest::newRow("Arabic-Indic digits") << finnish << QString::fromUtf8("\u0665") << "";
}

void TestMoneyValue::readAmount()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, written);
    const std::optional<Decimal> amount = ::readAmount(text, locale);
    // A refused amount compares as the empty string.
    QCOMPARE(amount ? decimalText(*amount, locale.decimalPoint(), 2) : QString(), written);
}

void TestMoneyValue::streamAnswers_data()
{
    QTest::addColumn<QByteArray>("amount");
    QTest::addColumn<AmountStream::Fault>("fault");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("an answer") << QByteArray("5") << AmountStream::Fault::None << QByteArray("7.62");
    QTest::newRow("unreadable") << QByteArray("5,0,0") << AmountStream::Fault::Unreadable << QByteArray();
    // A thousand zeros read as zero and give "0.00".
    QTest::newRow("1000 characters") << QByteArray(1000, '0') << AmountStream::Fault::None << QByteArray("0.00");
    QTest::newRow("too long") << QByteArray(1001, '0') << AmountStream::Fault::TooLong << QByteArray();
    // An amount that reads fine but whose result overflows is a fault of its own kind, separate
    // from unreadable input.
    QTest::newRow("result too large") << "1" + QByteArray(30, '0') << AmountStream::Fault::ResultOutOfRange
                                      << QByteArray();
}

// The command line's money value, written with a decimal point.
void TestMoneyValue::streamAnswers()
{
    QFETCH(QByteArray, amount);
    QFETCH(AmountStream::Fault, fault);
    QFETCH(QByteArray, written);
    // The answer function is fixed to 1970 → 2021 on the built-in table, reading Finnish amounts
    // and writing with a point, so "5" gives "7.62" as in moneyValue.
    const AmountStream::Answer answer = moneyValueAnswer(1970, 2021, PriceIndex::builtIn(), finnish, QLatin1Char('.'));
    std::string out;
    // The function returns its fault and writes into out. For every faulty row in this data, out
    // stays empty.
    QCOMPARE(answer(std::string_view(amount.constData(), size_t(amount.size())), out), fault);
    QCOMPARE(QByteArray::fromStdString(out), written);
}

void TestMoneyValue::checkYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<YearCheck>("expected");

    QTest::newRow("1860") << 1860 << YearCheck::Fine;
    QTest::newRow("1913") << 1913 << YearCheck::Fine;
    // 1914 has its own result, distinct from out of range, while its neighbours and both ends of
    // the table are fine.
    QTest::newRow("1914") << 1914 << YearCheck::Is1914;
    QTest::newRow("1915") << 1915 << YearCheck::Fine;
    QTest::newRow("2025") << 2025 << YearCheck::Fine;
    QTest::newRow("1859") << 1859 << YearCheck::OutOfRange;
    QTest::newRow("2026") << 2026 << YearCheck::OutOfRange;
    QTest::newRow("0") << 0 << YearCheck::OutOfRange;
}

void TestMoneyValue::checkYear()
{
    QFETCH(int, year);
    QFETCH(YearCheck, expected);
    QCOMPARE(::checkYear(PriceIndex::builtIn(), year), expected);
}

void TestMoneyValue::yearProblemText()
{
    const PriceIndex &index = PriceIndex::builtIn();
    // A fine year produces no text.
    QVERIFY(::yearProblemText(YearCheck::Fine, 1990, index, true).isEmpty());
    // The boolean selects Finnish. The text names the table's span with an en dash, and the
    // English text adds "(except 1914)".
    const QString missing = ::yearProblemText(YearCheck::Is1914, 1914, index, true);
    QVERIFY2(missing.contains(QStringLiteral("puutteelliset")) && missing.contains(QStringLiteral("1860–2025")),
        qPrintable(missing));
    const QString outside = ::yearProblemText(YearCheck::OutOfRange, 2026, index, false);
    QVERIFY2(outside.contains(QStringLiteral("2026")) && outside.contains(QStringLiteral("1860–2025 (except 1914)")),
        qPrintable(outside));
}

void TestMoneyValue::readFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("errorKind"); // -1 when the file is taken
    QTest::addColumn<int>("errorLine");
    QTest::addColumn<QList<int>>("years");

    const int taken = -1;
    // "#" comment lines, blank lines and the "vuosi;pisteluku" header are skipped.
    QTest::newRow("comments, blanks, header") << QByteArray("# Comment\n\nvuosi;pisteluku\n2001;5\n\n# End\n2002;6\n")
                                              << taken << 0 << QList<int> {2001, 2002};
    // Rows may come in any order and with gaps; years() is returned sorted.
    QTest::newRow("unordered, gaps") << QByteArray("2020;5\n1990;4\n2000;3\n") << taken << 0
                                     << QList<int> {1990, 2000, 2020};
    // A UTF-8 byte order mark, CRLF endings and blanks around fields are accepted, and "5,5" reads
    // with a comma.
    QTest::newRow("byte order mark, CRLF, blanks")
        << QByteArray("\xEF\xBB\xBFvuosi;pisteluku\r\n 2001 ; 5,5 \r\n2002;6\r\n") << taken << 0
        << QList<int> {2001, 2002};
    // A 1914 row is dropped rather than refused.
    QTest::newRow("1914 left out") << QByteArray("1913;5\n1914;6\n1915;7\n") << taken << 0 << QList<int> {1913, 1915};
    QTest::newRow("bad year") << QByteArray("2001;5\n20x2;6\n") << int(IndexFileError::Malformed) << 2 << QList<int>();
    QTest::newRow("year too long") << QByteArray("20021;6\n") << int(IndexFileError::Malformed) << 1 << QList<int>();
    QTest::newRow("bad value") << QByteArray("2001;5\n2002;6x\n") << int(IndexFileError::Malformed) << 2
                               << QList<int>();
    QTest::newRow("two decimal points") << QByteArray("2002;6,5.1\n") << int(IndexFileError::Malformed) << 1
                                        << QList<int>();
    QTest::newRow("empty value") << QByteArray("2002;\n") << int(IndexFileError::Malformed) << 1 << QList<int>();
    // Leading and trailing zeros do not count, so 001234567,8900 has the nine significant digits
    // 123456789.
    QTest::newRow("nine significant digits") << QByteArray("2002;001234567,8900\n") << taken << 0 << QList<int> {2002};
    // 1234567,891 has ten significant digits, which is one too many.
    QTest::newRow("ten significant digits")
        << QByteArray("2002;1234567,891\n") << int(IndexFileError::TooManyDigits) << 1 << QList<int>();
    QTest::newRow("one field") << QByteArray("# x\n2002\n") << int(IndexFileError::Malformed) << 2 << QList<int>();
    QTest::newRow("three fields") << QByteArray("2002;5;6\n") << int(IndexFileError::Malformed) << 1 << QList<int>();
    // The header is accepted only before any data.
    QTest::newRow("header after data") << QByteArray("2001;5\nvuosi;pisteluku\n") << int(IndexFileError::Malformed) << 2
                                       << QList<int>();
    QTest::newRow("duplicate year") << QByteArray("2001;5\n2002;6\n\n2001;7\n") << int(IndexFileError::DuplicateYear)
                                    << 4 << QList<int>();
    QTest::newRow("zero") << QByteArray("2001;5\n2002;0,00\n") << int(IndexFileError::NotPositive) << 2 << QList<int>();
    QTest::newRow("negative") << QByteArray("2001;-5\n") << int(IndexFileError::NotPositive) << 1 << QList<int>();
    QTest::newRow("empty file") << QByteArray() << int(IndexFileError::NoYears) << 0 << QList<int>();
    QTest::newRow("header only") << QByteArray("# x\nvuosi;pisteluku\n") << int(IndexFileError::NoYears) << 0
                                 << QList<int>();
    QTest::newRow("1914 only") << QByteArray("1914;5\n") << int(IndexFileError::NoYears) << 0 << QList<int>();
}

void TestMoneyValue::readFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, errorKind);
    QFETCH(int, errorLine);
    QFETCH(QList<int>, years);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elinkustannusindeksi.csv"));
    QVERIFY(writeFile(path, content));
    // Starting the line at -1 makes the comparison fail unless readFile writes the line, even for
    // the NoYears rows that expect 0.
    IndexFileError error {IndexFileError::NoYears, -1};
    const std::optional<PriceIndex> index = PriceIndex::readFile(path, &error);
    if (errorKind < 0) {
        QVERIFY(index);
        QCOMPARE(index->years(), years);
        // A table read from a file remembers the path it came from.
        QCOMPARE(index->path(), path);
    } else {
        QVERIFY(!index);
        QCOMPARE(int(error.kind), errorKind);
        QCOMPARE(error.line, errorLine);
        // The error text must name the file and, when known, the line.
        const QString text = indexFileErrorText(error, path, true);
        QVERIFY2(text.contains(path), qPrintable(text));
        if (errorLine > 0)
            QVERIFY2(text.contains(QString::number(errorLine)), qPrintable(text));
    }
}

void TestMoneyValue::readsOnlyRegularFilesWithinTheBound_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("errorKind");

    QTest::newRow("FIFO") << "fifo" << int(IndexFileError::NotRegularFile);
    QTest::newRow("folder") << "folder" << int(IndexFileError::NotRegularFile);
    QTest::newRow("device") << "device" << int(IndexFileError::NotRegularFile);
    QTest::newRow("missing") << "missing" << int(IndexFileError::CannotRead);
    QTest::newRow("over 1 MiB") << "large" << int(IndexFileError::TooLarge);
}

// A FIFO would block the reader until someone wrote to it.
void TestMoneyValue::readsOnlyRegularFilesWithinTheBound()
{
    QFETCH(QString, kind);
    QFETCH(int, errorKind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("index.csv"));
    // Each kind builds a path that is not an ordinary readable file of allowed size. "missing"
    // leaves the path uncreated.
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        path = dir.path();
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/zero");
    else if (kind == QLatin1String("large"))
        QVERIFY(writeFile(path, "2001;5\n" + QByteArray(largestIndexFile, '#')));
    IndexFileError error;
    QVERIFY(!PriceIndex::readFile(path, &error));
    QCOMPARE(int(error.kind), errorKind);
}

void TestMoneyValue::limitsAreNamed_data()
{
    QTest::addColumn<IndexFileError>("error");
    QTest::addColumn<bool>("finnish");
    QTest::addColumn<QString>("limit");

    QTest::newRow("size") << IndexFileError {IndexFileError::TooLarge, 0} << true << "1 MiB";
    QTest::newRow("size, English") << IndexFileError {IndexFileError::TooLarge, 0} << false << "1 MiB";
    QTest::newRow("digits") << IndexFileError {IndexFileError::TooManyDigits, 3} << true << "yli 9 merkitsevää";
    QTest::newRow("digits, English") << IndexFileError {IndexFileError::TooManyDigits, 3} << false
                                     << "over 9 significant";
}

void TestMoneyValue::limitsAreNamed()
{
    QFETCH(IndexFileError, error);
    QFETCH(bool, finnish);
    QFETCH(QString, limit);
    // A path containing "%2" checks that it comes out literally rather than being taken as a
    // placeholder while the text is built.
    const QString text = indexFileErrorText(error, QStringLiteral("/tmp/index%2.csv"), finnish);
    QVERIFY2(text.contains(limit) && text.contains(QStringLiteral("/tmp/index%2.csv")), qPrintable(text));
}

void TestMoneyValue::chooseIndex_data()
{
    QTest::addColumn<QByteArray>("userFile"); // empty for none
    QTest::addColumn<QByteArray>("givenFile"); // empty for none; "missing" for a path with no file
    QTest::addColumn<QString>("expectedPath"); // "user", "given" or empty for the built-in table
    QTest::addColumn<QString>("expectedRefused");
    QTest::addColumn<int>("errorKind"); // -1 for none

    // When a table is refused the built-in one is used, and the refused file's path and error are
    // reported.
    QTest::newRow("no file") << QByteArray() << QByteArray() << ""
                             << "" << -1;
    QTest::newRow("user's table") << QByteArray("2001;5\n") << QByteArray() << "user"
                                  << "" << -1;
    QTest::newRow("user's table refused") << QByteArray("2001;x\n") << QByteArray() << ""
                                          << "user" << int(IndexFileError::Malformed);
    QTest::newRow("given table first") << QByteArray("2001;5\n") << QByteArray("2002;5\n") << "given"
                                       << "" << -1;
    QTest::newRow("given table refused") << QByteArray("2001;5\n") << QByteArray("2002;0\n") << ""
                                         << "given" << int(IndexFileError::NotPositive);
    QTest::newRow("given table missing") << QByteArray() << QByteArray("missing") << ""
                                         << "given" << int(IndexFileError::CannotRead);
    QTest::newRow("user's FIFO") << QByteArray("fifo") << QByteArray() << ""
                                 << "user" << int(IndexFileError::NotRegularFile);
}

// The data directory is named by the environment, so that is what the test sets.
void TestMoneyValue::chooseIndex()
{
    QFETCH(QByteArray, userFile);
    QFETCH(QByteArray, givenFile);
    QFETCH(QString, expectedPath);
    QFETCH(QString, expectedRefused);
    QFETCH(int, errorKind);
    QTemporaryDir dir;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    // The user's table is looked for under this directory, at kolikkomat/elinkustannusindeksi.csv.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    const QString userPath = dir.filePath(QStringLiteral("kolikkomat/elinkustannusindeksi.csv"));
    // An empty givenPath means no file was given.
    const QString givenPath = givenFile.isEmpty() ? QString() : dir.filePath(QStringLiteral("given.csv"));
    if (!userFile.isEmpty())
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kolikkomat")));
    if (userFile == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(userPath).constData(), 0600), 0);
    else if (!userFile.isEmpty())
        QVERIFY(writeFile(userPath, userFile));
    // "missing" names a path that is never created.
    if (!givenFile.isEmpty() && givenFile != "missing")
        QVERIFY(writeFile(givenPath, givenFile));
    const IndexChoice choice = ::chooseIndex(givenPath);
    // The variable is restored right after the call, before the checks below, which return early
    // on failure.
    qputenv("XDG_DATA_HOME", savedDataHome);

    // Maps the row's "user", "given" or empty value to the matching path, with empty meaning the
    // built-in table.
    const auto pathOf = [&](const QString &which) {
        return which == QLatin1String("user") ? userPath : which == QLatin1String("given") ? givenPath : QString();
    };
    QCOMPARE(choice.index.path(), pathOf(expectedPath));
    QCOMPARE(choice.refusedPath, pathOf(expectedRefused));
    QCOMPARE(choice.error ? int(choice.error->kind) : -1, errorKind);
    // Whichever table is chosen still starts at the built-in first year, because a file only adds
    // years to the built-in table or replaces some of its values.
    QCOMPARE(choice.index.firstYear(), PriceIndex::builtIn().firstYear());
    const QString text = indexChoiceText(choice, true);
    // The choice's text names the file in use, or contains "oma" when the built-in table is used.
    QVERIFY2(text.contains(expectedPath.isEmpty() ? QStringLiteral("oma") : pathOf(expectedPath)), qPrintable(text));
    if (choice.error)
        QVERIFY2(text.contains(choice.refusedPath), qPrintable(text));
}

// One line for a new year is enough: the rest stay the built-in ones.
void TestMoneyValue::usersTableUpdatesTheBuiltIn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.csv"));
    QVERIFY(writeFile(path, "2025;300000\n2026;310000,5\n"));
    const IndexChoice choice = ::chooseIndex(path);
    const PriceIndex &builtIn = PriceIndex::builtIn();
    QVERIFY(!choice.error);
    QCOMPARE(choice.index.path(), path);
    // The only new year is 2026, appended after all the built-in years.
    QCOMPARE(choice.index.years(), builtIn.years() << 2026);
    // Years the file does not list keep their built-in points, while 2025 takes the file's value.
    QCOMPARE(choice.index.points(1970), builtIn.points(1970));
    QCOMPARE(choice.index.points(2025), 300000.0);
    // 5 × 310000,5 / 26972 = 57,4671 marks, and divided by 5,94573 that is 9,665 euros, which
    // rounds to 9,67.
    QCOMPARE(resultText(::moneyValue(amount("5"), 1970, 2026, choice.index)), "9,67");
    // The exact Finnish text names the file and the merged span 1860–2026, except 1914.
    QCOMPARE(indexChoiceText(choice, true),
        QStringLiteral("Käytössä on ohjelman oma indeksitaulukko tiedoston %1 vuosin ja pisteluvuin, "
                       "vuodet 1860–2026 (paitsi 1914).")
            .arg(path));
}

void TestMoneyValue::euroValuesByYear()
{
    const PriceIndex &index = PriceIndex::builtIn();
    // Gives one (year, euros) pair for every year in the table, in order.
    const QList<QPair<int, double>> values = ::euroValuesByYear(amount("5"), 1970, index);
    QCOMPARE(values.size(), index.years().size());
    QCOMPARE(values.first().first, 1860);
    QCOMPARE(values.last().first, 2025);
    for (const auto &[year, euros] : values) {
        if (year == 1970)
            QCOMPARE(euros, 5 / 5.94573);
        if (year == 2021)
            QCOMPARE(qRound(euros * 100), 762);
    }
    const QPair<int, double> oldMarks = ::euroValuesByYear(amount("100"), 1950, index).last();
    QCOMPARE(oldMarks.first, 2025);
    // This matches moneyValue's "4,82" for the same amount and years, to within 1e-12.
    QVERIFY(qAbs(oldMarks.second - 4.8207410679955744) < 1e-12);
    // A starting year of 1914, or one outside the table, gives an empty list.
    QVERIFY(::euroValuesByYear(amount("5"), 1914, index).isEmpty());
    QVERIFY(::euroValuesByYear(amount("5"), 2026, index).isEmpty());
}

// No widgets are needed, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestMoneyValue)
#include "tst_moneyvalue.moc"
