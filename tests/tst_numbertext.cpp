/*
 * Tests the calculator's locale-aware number text. numberLocale picks a decimal-comma locale for
 * the user, readNumber turns typed text into an optional double, and writeNumber formats a result.
 * Each data-driven slot feeds its rows through one function and compares the outcome. A seeded
 * random test checks parsing against strtod and formatting against the C library's "%.15g" with a
 * comma.
 */
#include "calculator/module1.h"
#include "calculator/numbertext.h"
#include "finnishlocale.h"
#include "testseed.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstdio>

namespace {
const QLocale finnish = finnishLocale();
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale english(QLocale::English, QLocale::UnitedStates);
}

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void numberLocaleKeepsDecimalCommaLocales_data();
    void numberLocaleKeepsDecimalCommaLocales();
    void readNumber_data();
    void readNumber();
    void writeNumber_data();
    void writeNumber();
    void keyedAmountsMatchPrintf();
};

void TestNumberText::numberLocaleKeepsDecimalCommaLocales_data()
{
    QTest::addColumn<QLocale>("user");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("fi_FI") << finnish << "fi_FI";
    QTest::newRow("sv_SE") << swedish << "sv_SE";
    QTest::newRow("de_DE") << german << "de_DE";
    // Locales other than fi_FI, sv_SE and de_DE, here C and en_US, are expected to come back as
    // fi_FI.
    QTest::newRow("C falls back to Finnish") << QLocale::c() << "fi_FI";
    QTest::newRow("en_US falls back to Finnish") << english << "fi_FI";
}

void TestNumberText::numberLocaleKeepsDecimalCommaLocales()
{
    QFETCH(QLocale, user);
    QFETCH(QString, expectedName);
    QCOMPARE(numberLocale(user).name(), expectedName);
}

void TestNumberText::readNumber_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");

    // Typed amounts start with a blank, and a lone leading or trailing comma still reads as a
    // number.
    QTest::newRow("leading blank") << finnish << " 12,5" << true << 12.5;
    QTest::newRow("comma first") << finnish << " ,5" << true << 0.5;
    QTest::newRow("trailing comma") << finnish << " 7," << true << 7.0;
    QTest::newRow("leading zeros") << finnish << " 000" << true << 0.0;
    QTest::newRow("German") << german << " 12,5" << true << 12.5;
    QTest::newRow("Swedish") << swedish << " 12,5" << true << 12.5;
    // These rows must give no value. The expected column is then ignored, because the slot
    // compares values only when ok is true.
    QTest::newRow("empty") << finnish << "" << false << 0.0;
    QTest::newRow("blank") << finnish << " " << false << 0.0;
    QTest::newRow("blank comma") << finnish << " ," << false << 0.0;
    QTest::newRow("two commas") << finnish << " 1,2,3" << false << 0.0;
    QTest::newRow("a result") << finnish << " 1 eur \r= 5,94573 mk " << false << 0.0;
    QTest::newRow("beyond double") << finnish << QString(400, QLatin1Char('9')) << false << 0.0;
    QTest::newRow("infinity word") << finnish << "inf" << false << 0.0;
}

void TestNumberText::readNumber()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, expected);

    // The global qualifier reaches the free function rather than this slot of the same name.
    const std::optional<double> value = ::readNumber(text, locale);
    QCOMPARE(value.has_value(), ok);
    if (ok)
        QCOMPARE(*value, expected);
}

void TestNumberText::writeNumber_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // Results are written with at most 15 significant digits, so the quotient is cut to
    // 16,8187926461511.
    QTest::newRow("100 marks") << finnish << 100 / conversionFactor << "16,8187926461511";
    QTest::newRow("whole number") << finnish << 1.0 << "1";
    QTest::newRow("no trailing zeros") << finnish << 74.321625 << "74,321625";
    QTest::newRow("zero") << finnish << 0.0 << "0";
    QTest::newRow("no grouping") << finnish << 123456789012345.0 << "123456789012345";
    QTest::newRow("no grouping, German") << german << 1234567.5 << "1234567,5";
    // Exponent form starts at 1E+15 and below 1E-04, with a signed exponent of at least two
    // digits, as "%.15g" writes it.
    QTest::newRow("exponent from 1E+15") << finnish << 1e15 << "1E+15";
    QTest::newRow("rounded to 15 digits") << finnish << 1234567890123456.0 << "1,23456789012346E+15";
    QTest::newRow("small") << finnish << 0.00001 << "1E-05";
    QTest::newRow("small, no exponent") << finnish << 0.0001 << "0,0001";
    QTest::newRow("ASCII minus, Finnish") << finnish << -1 / (conversionFactor * 1e5) << "-1,68187926461511E-06";
    QTest::newRow("ASCII minus, Swedish") << swedish << -0.00001 << "-1E-05";
    QTest::newRow("three-digit exponent") << finnish << 1e300 << "1E+300";
    // 169.2637939453125 is exact in binary, and its 16th significant digit is a tie. Rounding
    // keeps the even 2, giving 169,263793945312.
    QTest::newRow("tie rounds to even") << finnish << 169.2637939453125 << "169,263793945312";
    QTest::newRow("C falls back") << numberLocale(QLocale::c()) << 2.5 << "2,5";
    // The digits and the decimal separator come from the locale, but the minus sign and the E stay
    // ASCII.
    QTest::newRow("the locale's own digits and point") << QLocale(QLocale::Arabic, QLocale::Egypt) << -12.5e-20
                                                       << QString::fromUtf8("-\u0661\u066b\u0662\u0665E-\u0661\u0669");
}

void TestNumberText::writeNumber()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(::writeNumber(value, locale), expected);
}

// An independent oracle: the C library's own "%.15g", with the decimal comma.
void TestNumberText::keyedAmountsMatchPrintf()
{
    // testSeed decides the seed, so a failing run can be repeated with the same sequence.
    QRandomGenerator random(testSeed(19990101));
    int compared = 0;
    for (int i = 0; i < 5000; ++i) {
        QString keyed = QStringLiteral(" ");
        // The whole part has 1 to 18 digits, since the upper bound is exclusive. The optional
        // fraction after the comma has 0 to 7 digits.
        const int whole = random.bounded(1, 19);
        for (int d = 0; d < whole; ++d)
            keyed += QChar(u'0' + random.bounded(10));
        if (random.bounded(2)) {
            keyed += QLatin1Char(',');
            const int fraction = random.bounded(0, 8);
            for (int d = 0; d < fraction; ++d)
                keyed += QChar(u'0' + random.bounded(10));
        }

        const std::optional<double> amount = ::readNumber(keyed, finnish);
        QVERIFY2(amount, qPrintable(keyed));
        // replace changes keyed itself, which is harmless because keyed is no longer needed after
        // strtod.
        QCOMPARE(*amount, std::strtod(keyed.replace(QLatin1Char(','), QLatin1Char('.')).toLatin1(), nullptr));

        for (const double result : {*amount / conversionFactor, *amount * conversionFactor}) {
            char printed[40];
            std::snprintf(printed, sizeof printed, "%.15g", result);
            // Only results that printf writes without an exponent are compared.
            if (std::strchr(printed, 'e'))
                continue;
            QCOMPARE(::writeNumber(result, finnish), QString::fromLatin1(printed).replace(QLatin1Char('.'), QLatin1Char(',')));
            ++compared;
        }
    }
    // Each amount gives two results, 10000 candidates in all. More than half of them must reach
    // the comparison, so the test can't pass by skipping almost everything.
    QVERIFY(compared > 5000);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
