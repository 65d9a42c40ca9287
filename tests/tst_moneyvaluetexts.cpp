/*
 * Tests the text layer behind the money-value window without any widget. evaluateMoneyValue takes
 * a price index, two year texts, an amount text and a locale, and returns a MoneyValueView; these
 * tests check its sentence, figure, unit, details, amount name and chart. Each slot named X_data
 * builds rows that QtTest feeds to slot X, which reads them with QFETCH or QTEST. The helper
 * evaluate chooses the built-in index or a small two-row table. euroText and tableInUseText are
 * checked directly.
 */
#include "finnishlocale.h"

#include "moneyvalue/moneyvaluetexts.h"

#include <QTest>

// What the Rahanarvo window shows, worked out without a window.

namespace {
// A user's table of recent years, which does not span 1914.
PriceIndex recentYears()
{
    // The table has only 2000 and 2025, so every year between them is missing, which the gap row
    // in answer_data relies on. It also has no 1914, so its span sentence carries no exception.
    return *PriceIndex::parse("2000;151000\n2025;283504\n", nullptr);
}

// Takes the fields in window order (from, amount, to) and passes them to evaluateMoneyValue, whose
// order is from, to, amount. A false recent, the default, selects the built-in table.
MoneyValueView evaluate(const QString &from, const QString &amount, const QString &to, bool recent = false)
{
    return evaluateMoneyValue(recent ? recentYears() : PriceIndex::builtIn(), from, to, amount, finnishLocale());
}
} // namespace

class TestMoneyValueTexts : public QObject {
    Q_OBJECT

private slots:
    void answer_data();
    void answer();
    void details_data();
    void details();
    void aChangeIsNeverRoundedToAllOrNone_data();
    void aChangeIsNeverRoundedToAllOrNone();
    void amountNameSaysItsMoney_data();
    void amountNameSaysItsMoney();
    void chart_data();
    void chart();
    void euroTextKeepsToADoublesDigits_data();
    void euroTextKeepsToADoublesDigits();
    void tableInUse();
};

// Figure is the bare rounded number with no unit. Unit is the currency of the from year. It is
// filled even when the sentence is an error, as long as the from year itself was read: "before the
// table" keeps "mk" from 1970, while the 1914 row leaves it empty.
void TestMoneyValueTexts::answer_data()
{
    QTest::addColumn<bool>("recent");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("unit");

    // Every year error against the built-in table ends with this span sentence.
    const QString tableYears = QStringLiteral("Taulukon vuodet ovat 1860–2025 (paitsi 1914).");
    // 5 marks of 1970 give 7.62 euros in 2021. The unit is "mk" because 1970 is a mark year.
    QTest::newRow("worked example") << false << "1970"
                                    << "5"
                                    << "2021"
                                    << "Vuoden 1970 5,00 mk vastaa vuonna 2021 7,62 €."
                                    << "7,62"
                                    << "mk";
    // Euros of 2021 taken back to 1950 come out in old marks. The unit is "€" because it follows
    // the from year, 2021.
    QTest::newRow("euros back into old marks") << false << "2021"
                                               << "7,62"
                                               << "1950"
                                               << "Vuoden 2021 7,62 € vastaa vuonna 1950 183,34 vanhaa mk."
                                               << "183,34"
                                               << "€";
    // Surrounding spaces in the year, a plus sign and leading zeros in the amount are all
    // accepted. The amount is printed with two decimals: "+001,5" becomes 1,50.
    QTest::newRow("written out") << false << " 1990 "
                                 << "+001,5"
                                 << "1990"
                                 << "Vuoden 1990 1,50 mk vastaa vuonna 1990 1,50 mk."
                                 << "1,50"
                                 << "mk";
    // A minus with no integer digit is read. The sentence keeps the amount's three decimals and
    // writes the typographic minus. The figure rounds to cents with a plain hyphen, so −0.125
    // becomes "-0,13".
    QTest::newRow("decimals as written") << false << "2025"
                                         << "-,125"
                                         << "2025"
                                         << "Vuoden 2025 −0,125 € vastaa vuonna 2025 −0,13 €."
                                         << "-0,13"
                                         << "€";
    // 1914 gets its own reason. The unit is empty because the from year is refused.
    QTest::newRow("1914") << false << "1914"
                          << "5"
                          << "2021"
                          << "Vuotta 1914 ei ole taulukossa: sen tiedot ovat puutteelliset, eikä "
                             "Tilastokeskuksen rahanarvonmuunnin käytä sitä. "
            + tableYears << ""
                          << "";
    // The to year 1859 lies one below the table. The from year 1970 still sets the unit "mk".
    QTest::newRow("before the table") << false << "1970"
                                      << "5"
                                      << "1859"
                                      << "Vuotta 1859 ei ole taulukossa. " + tableYears << ""
                                      << "mk";
    QTest::newRow("after the table") << false << "2026"
                                     << "5"
                                     << "2021"
                                     << "Vuotta 2026 ei ole taulukossa. " + tableYears << ""
                                     << "";
    QTest::newRow("no year") << false << ""
                             << "5"
                             << "2021"
                             << "Anna vuosi. " + tableYears << ""
                             << "";
    // A lone sign is not a year. The message quotes the text as typed.
    QTest::newRow("a sign alone") << false << "1970"
                                  << "5"
                                  << "-"
                                  << "Vuosi ”-” ei ole vuosiluku. " + tableYears << ""
                                  << "mk";
    // With the two-row table the span sentence has no "except 1914" clause.
    QTest::newRow("no year, a table without 1914") << true << ""
                                                   << "5"
                                                   << "2025"
                                                   << "Anna vuosi. Taulukon vuodet ovat 2000–2025."
                                                   << ""
                                                   << "";
    // 2010 lies inside 2000–2025 but is absent, so the message names the range with missing years
    // instead of the span.
    QTest::newRow("a gap in the table") << true << "2010"
                                        << "5"
                                        << "2025"
                                        << "Vuotta 2010 ei ole taulukossa; siitä puuttuu vuosia välillä 2000–2025."
                                        << ""
                                        << "";
    QTest::newRow("unreadable amount") << false << "1970"
                                       << "5,0,0"
                                       << "2021"
                                       << "Rahamäärää ei voi lukea. Kirjoita luku, esimerkiksi 4,50."
                                       << ""
                                       << "mk";
    // 1001 characters, one over the 1000 that the message names.
    QTest::newRow("amount too long") << false << "1970" << QString(1001, QLatin1Char('1')) << "2021"
                                     << "Rahamäärä on liian pitkä (yli 1000 merkkiä)."
                                     << ""
                                     << "mk";
    // 1 followed by 40 zeros in old marks of 1860 overflows the result. The unit still comes from
    // 1860.
    QTest::newRow("too large") << false << "1860"
                               << "1" + QString(40, QLatin1Char('0')) << "2025"
                               << "Tulos on liian suuri kirjoitettavaksi."
                               << ""
                               << "vanhaa mk";
    // A blank amount is no error: sentence and figure stay empty while the unit still shows.
    QTest::newRow("empty amount") << false << "1950"
                                  << " "
                                  << "2021"
                                  << ""
                                  << ""
                                  << "vanhaa mk";
}

void TestMoneyValueTexts::answer()
{
    QFETCH(bool, recent);
    QFETCH(QString, from);
    QFETCH(QString, amount);
    QFETCH(QString, to);
    const MoneyValueView view = evaluate(from, amount, to, recent);
    QTEST(view.sentence, "sentence");
    QTEST(view.figure, "figure");
    QTEST(view.unit, "unit");
    // Details are given exactly when a figure is, whether the row is an answer or an error.
    QCOMPARE(view.details.isEmpty(), view.figure.isEmpty());
}

// Details are three lines: both index values grouped with no-break spaces, the ratio with its
// percentage change, and the average yearly inflation. For 1970→2021: 244417/26972 ≈ 9.0619, shown
// "9,062" and +806.2 %. 9.0619^(1/51) ≈ 1.0442 gives 4.4 % a year.
void TestMoneyValueTexts::details_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("details");

    QTest::newRow("worked example") << "1970"
                                    << "2021"
                                    << QStringLiteral("Elinkustannusindeksi: vuonna 1970 26\u00a0972, vuonna 2021 "
                                                      "244\u00a0417.\nHinnat muuttuivat 9,062-kertaisiksi (+806,2 %).\n"
                                                      "Keskimääräinen inflaatio vuosina 1970–2021: 4,4 % vuodessa.");
    // Going back, 9891/244417 ≈ 0.040467 gives "0,04047" and −96.0 %. The inflation line still
    // names the years in rising order, 1950–2021, with a positive rate of 4.6 %.
    QTest::newRow("backwards") << "2021"
                               << "1950"
                               << QStringLiteral("Elinkustannusindeksi: vuonna 2021 244\u00a0417, vuonna "
                                                 "1950 9\u00a0891.\nHinnat muuttuivat 0,04047-kertaisiksi "
                                                 "(\u221296,0 %).\nKeskimääräinen inflaatio vuosina 1950–2021: "
                                                 "4,6 % vuodessa.");
    // Equal years give ratio "1", and the inflation line is replaced by a same-year sentence.
    QTest::newRow("same year") << "1990"
                               << "1990"
                               << QStringLiteral(
                                      "Elinkustannusindeksi: vuonna 1990 151\u00a0246, vuonna 1990 151\u00a0246.\n"
                                      "Hinnat muuttuivat 1-kertaisiksi (+0,0 %).\nSama vuosi: ei inflaatiota.");
}

// The amount is fixed at 5; only the years vary between rows.
void TestMoneyValueTexts::details()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QTEST(evaluate(from, QStringLiteral("5"), to).details, "details");
}

// These rows would read −100 % or 0 % at the usual digits, so the texts keep enough digits to show
// the change is not total or nil. 2025→1887 shows 0,0002363 and −99,98 %.
void TestMoneyValueTexts::aChangeIsNeverRoundedToAllOrNone_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("inflation");

    QTest::newRow("nearly all: the digits that tell it from all")
        << "2025"
        << "1887"
        << "Hinnat muuttuivat 0,0002363-kertaisiksi (−99,98 %)."
        << "Keskimääräinen inflaatio vuosina 1887–2025: 6,2 % "
           "vuodessa.";
    QTest::newRow("nearly none: the digits that tell it from none") << "2008"
                                                                    << "2009"
                                                                    << "Hinnat muuttuivat 1,0001-kertaisiksi (+0,01 %)."
                                                                    << "Keskimääräinen inflaatio vuosina 2008–2009: "
                                                                       "0,01 % vuodessa.";
    // An exact ratio of 1 stays short: "1" and "+0,0 %".
    QTest::newRow("none at all stays short") << "1990"
                                             << "1990"
                                             << "Hinnat muuttuivat 1-kertaisiksi (+0,0 %)."
                                             << "Sama vuosi: ei inflaatiota.";
}

void TestMoneyValueTexts::aChangeIsNeverRoundedToAllOrNone()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    const QStringList lines = evaluate(from, QStringLiteral("5"), to).details.split(QLatin1Char('\n'));
    // Checked first so that indexing lines[2] cannot run past the list.
    QCOMPARE(lines.size(), 3);
    QTEST(lines[1], "change");
    QTEST(lines[2], "inflation");
}

// The amount's name follows the from year. The rows show 1962 as old marks, 1963 through 2001 as
// marks, and 2002 as euros. A refused year gives the bare name.
void TestMoneyValueTexts::amountNameSaysItsMoney_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("name");

    QTest::newRow("old marks") << "1962"
                               << "Rahamäärä vanhoina markkoina";
    QTest::newRow("marks") << "1963"
                           << "Rahamäärä markkoina";
    QTest::newRow("marks to the end") << "2001"
                                      << "Rahamäärä markkoina";
    QTest::newRow("euros") << "2002"
                           << "Rahamäärä euroina";
    QTest::newRow("no year, no money") << "1914"
                                       << "Rahamäärä";
}

void TestMoneyValueTexts::amountNameSaysItsMoney()
{
    QFETCH(QString, from);
    QTEST(evaluate(from, QStringLiteral("5"), QStringLiteral("2025")).amountName, "name");
}

// Values holds one euro value per table year when a curve is drawn, else none. The two marks are
// optional years, compared as 0 when absent. Note says why nothing is drawn, or what to type.
void TestMoneyValueTexts::chart_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("values");
    QTest::addColumn<int>("fromMark"); // 0 for none
    QTest::addColumn<int>("toMark");
    QTest::addColumn<QString>("note");

    // A drawn curve has as many points as the built-in table has years.
    const int years = int(PriceIndex::builtIn().years().size());
    const QString noCurve
        = QStringLiteral("Käyrää ei piirretä: logaritminen asteikko tarvitsee rahamäärän, joka on yli nolla.");
    const QString writeAnAmount
        = QStringLiteral("Kirjoita rahamäärä, niin kaavio näyttää sen arvon euroina kunakin vuonna.");
    const QString writeAYear = QStringLiteral(
        "Kirjoita taulukon vuosi ja rahamäärä, niin kaavio näyttää rahamäärän arvon euroina kunakin vuonna.");
    QTest::newRow("worked example") << "1970"
                                    << "5"
                                    << "2021" << years << 1970 << 2021 << QString();
    // Refusing only the to year keeps the curve, which depends on the from year and the amount,
    // and drops just the to mark.
    QTest::newRow("end year refused: the curve stays") << "1970"
                                                       << "5"
                                                       << "1914" << years << 1970 << 0 << QString();
    // With the from year refused there is no curve and no from mark. The to mark at 2021 stays,
    // and the note asks for a year and an amount.
    QTest::newRow("start year refused: what it needs") << "1914"
                                                       << "5"
                                                       << "2021" << 0 << 0 << 2021 << writeAYear;
    // A negative amount cannot be drawn on a logarithmic scale. The markers stay anyway.
    QTest::newRow("nothing: a note, the marks stay") << "2001"
                                                     << "-5"
                                                     << "2025" << 0 << 2001 << 2025 << noCurve;
    QTest::newRow("no amount: what it needs") << "2001"
                                              << ""
                                              << "2025" << 0 << 2001 << 2025 << writeAnAmount;
    QTest::newRow("unreadable: what it needs") << "2001"
                                               << "x"
                                               << "2025" << 0 << 2001 << 2025 << writeAnAmount;
}

void TestMoneyValueTexts::chart()
{
    QFETCH(QString, from);
    QFETCH(QString, amount);
    QFETCH(QString, to);
    QFETCH(int, values);
    QFETCH(int, fromMark);
    QFETCH(int, toMark);
    const ChartView chart = evaluate(from, amount, to).chart;
    QCOMPARE(chart.values.size(), values);
    QCOMPARE(chart.fromYear.value_or(0), fromMark);
    QCOMPARE(chart.toYear.value_or(0), toMark);
    QTEST(chart.note, "note");
    // Only the rows with a curve (1970, 5) reach this check. Their 2021 point must read as the
    // worked answer, 7,62 €.
    for (const auto &[year, euros] : chart.values)
        if (year == 2021)
            QCOMPARE(euroText(euros, finnishLocale()), QStringLiteral("7,62 €"));
}

// The rows show cents for ordinary sums, two significant digits for 0.001234, and no exponent for
// huge values. At most 15 significant digits are written, then zeros.
void TestMoneyValueTexts::euroTextKeepsToADoublesDigits_data()
{
    QTest::addColumn<double>("euros");
    QTest::addColumn<QString>("text");
    // The grouping separator comes from the locale, so the expected texts match whatever space it
    // uses.
    const QString space = finnishLocale().groupSeparator();
    QTest::newRow("cents") << 7.62 << QStringLiteral("7,62 €");
    QTest::newRow("a thousandth") << 0.001234 << QStringLiteral("0,0012 €");
    // Off the chart's scale, and once a logarithm of nothing.
    QTest::newRow("nothing") << 0.0 << QStringLiteral("0,00 €");
    QTest::newRow("10^30, beyond a double's digits")
        << 1e30 << QStringList {"1", "000", "000", "000", "000", "000", "000", "000", "000", "000", "000"}.join(space) + " €";
    // 123456789012345678 keeps 15 digits, 123456789012345 rounded up to ...346, and the last three
    // become zeros. The minus comes from the locale.
    QTest::newRow("15 digits kept, then zeros")
        << -1.23456789012345678e17
        << finnishLocale().negativeSign() + QStringList {"123", "456", "789", "012", "346", "000"}.join(space) + " €";
}

void TestMoneyValueTexts::euroTextKeepsToADoublesDigits()
{
    QFETCH(double, euros);
    QTEST(euroText(euros, finnishLocale()), "text");
}

void TestMoneyValueTexts::tableInUse()
{
    IndexChoice choice {
        PriceIndex::builtIn(), QStringLiteral("/a/b.csv"), IndexFileError {IndexFileError::Malformed, 3}};
    QCOMPARE(tableInUseText(choice),
        QStringLiteral("Indeksitiedoston /\u200ba/\u200bb.csv rivi 3 ei ole muotoa vuosi;pisteluku. "
                       "Käytössä on ohjelman oma indeksitaulukko, vuodet 1860–2025 (paitsi 1914)."));
}

// Runs under a non-GUI application, since nothing here needs a widget.
QTEST_GUILESS_MAIN(TestMoneyValueTexts)
#include "tst_moneyvaluetexts.moc"
