/*
 * Checks how search terms from the desktop become a canonical query and what answer is built from
 * it, without any bus. reading covers which term lists are accepted and their canonical text, and
 * also that this text reads back to itself. answers compares the title, description, copied figure
 * and program arguments against the built-in price table. theUsersTableAnswers passes the table as
 * a counting callback to show it is fetched only when a year is involved. The last case reads
 * queries whose results are too large and expects no answer.
 */
#include "searchprovider/searchanswer.h"

#include <QTest>

// What the desktop's search reads from a query and answers, without a bus.

namespace {
// Maps a rejected query to "(none)" so accepted and rejected inputs compare in one string column.
QString canonicalOf(const std::optional<SearchQuery> &query)
{
    return query ? query->canonical() : QStringLiteral("(none)");
}

// A user's table with a year beyond the built-in one.
PriceIndex withNextYear()
{
    // The parsed one-row table adds 2026 to the built-in years; the answers below expect it to
    // become the latest year, giving 180,83 € where the built-in table gives 176,78 €.
    return PriceIndex::builtIn().updatedBy(*PriceIndex::parse("2026;290000\n", nullptr));
}
} // namespace

class TestSearchAnswers : public QObject {
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void aLineReadsAsItsWords();
    void answers_data();
    void answers();
    void theUsersTableAnswers();
    void beyondTheLimitsNoAnswer_data();
    void beyondTheLimitsNoAnswer();
};

void TestSearchAnswers::reading_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("canonical");

    // Conversions, in the words of each language and in either order.
    QTest::newRow("mk") << QStringList {"100", "mk"} << "100 mk";
    QTest::newRow("markkaa") << QStringList {"100", "markkaa"} << "100 mk";
    QTest::newRow("FIM") << QStringList {"100", "FIM"} << "100 mk";
    QTest::newRow("Swedish and English mark") << QStringList {"100", "Mark"} << "100 mk";
    QTest::newRow("English marks") << QStringList {"100", "marks"} << "100 mk";
    QTest::newRow("unit first") << QStringList {"mk", "100"} << "100 mk";
    // Amount and unit in one term are split and written with a space in the canonical form.
    QTest::newRow("unit joined") << QStringList {"100mk"} << "100 mk";
    QTest::newRow("euro sign") << QStringList {"16,82", "€"} << "16,82 €";
    QTest::newRow("euro sign joined, before") << QStringList {"€16,82"} << "16,82 €";
    QTest::newRow("e") << QStringList {"16,82", "e"} << "16,82 €";
    // A decimal point reads like a comma, and the canonical form writes the comma.
    QTest::newRow("decimal point, eur") << QStringList {"16.82", "eur"} << "16,82 €";
    QTest::newRow("euroa") << QStringList {"16,82", "euroa"} << "16,82 €";
    QTest::newRow("English euros") << QStringList {"5", "EUROS"} << "5 €";
    // Worked: "007,50" drops its two leading zeros but keeps the trailing zero of the decimals,
    // giving "7,50".
    QTest::newRow("leading zeros dropped, decimals kept") << QStringList {"007,50", "mk"} << "7,50 mk";
    // Money values.
    QTest::newRow("one year") << QStringList {"100", "mk", "1970"} << "100 mk 1970";
    QTest::newRow("two years") << QStringList {"100", "mk", "1970", "2000"} << "100 mk 1970 2000";
    QTest::newRow("euros of a year") << QStringList {"5", "€", "2002"} << "5 € 2002";
    // A year missing from the table is still a valid query; the answer then explains the missing
    // year instead of converting.
    QTest::newRow("year out of the table still read") << QStringList {"100", "mk", "1850"} << "100 mk 1850";
    // Nothing that floods other searches or guesses.
    QTest::newRow("bare number") << QStringList {"100"} << "(none)";
    QTest::newRow("unit alone") << QStringList {"mk"} << "(none)";
    QTest::newRow("two units") << QStringList {"100", "mk", "€"} << "(none)";
    // Order matters: a year before the unit makes the whole query unreadable.
    QTest::newRow("year before the unit") << QStringList {"100", "1970", "mk"} << "(none)";
    QTest::newRow("three years") << QStringList {"100", "mk", "1970", "2000", "2010"} << "(none)";
    // Only plain digits are accepted, with at most one decimal separator: no sign, exponent,
    // second separator or digit groups split over terms.
    QTest::newRow("sign") << QStringList {"-100", "mk"} << "(none)";
    QTest::newRow("exponent") << QStringList {"1e5", "mk"} << "(none)";
    QTest::newRow("two separators") << QStringList {"1,000.5", "mk"} << "(none)";
    QTest::newRow("grouped") << QStringList {"1", "000", "mk"} << "(none)";
    QTest::newRow("other currency") << QStringList {"100", "kr"} << "(none)";
    // Years must be written without leading zeros and lie within bounds that exclude 0 and 99999.
    QTest::newRow("year 0") << QStringList {"100", "mk", "0"} << "(none)";
    QTest::newRow("year 99999") << QStringList {"100", "mk", "99999"} << "(none)";
    QTest::newRow("year with a leading zero") << QStringList {"100", "mk", "0970"} << "(none)";
    // Control characters, terminal escapes and invisible direction marks reject the query rather
    // than being stripped.
    QTest::newRow("control character") << QStringList {"100\amk"} << "(none)";
    QTest::newRow("escape sequence") << QStringList {"\x1b[31m100", "mk"} << "(none)";
    QTest::newRow("right-to-left mark") << QStringList {"100", QString::fromUtf8("\u200fmk")} << "(none)";
    // Only ASCII digits count; Arabic-Indic and fullwidth digits are rejected.
    QTest::newRow("Arabic-Indic digits") << QStringList {QString::fromUtf8("١٠٠"), "mk"} << "(none)";
    QTest::newRow("emoji") << QStringList {"100", QString::fromUtf8("💶")} << "(none)";
    QTest::newRow("fullwidth digits") << QStringList {QString::fromUtf8("１００"), "mk"} << "(none)";
    QTest::newRow("empty") << QStringList {} << "(none)";
    // Very many terms or a very long term are rejected outright.
    QTest::newRow("10,000 terms") << QStringList(10000, QStringLiteral("1")) << "(none)";
    QTest::newRow("term of 1 MB") << QStringList {QString(1 << 20, QLatin1Char('1')), "mk"} << "(none)";
    // 1001 digits is one past the longest accepted amount; beyondTheLimitsNoAnswer reads a
    // 1000-digit amount successfully.
    QTest::newRow("amount just too long") << QStringList {QString(1001, QLatin1Char('1')), "mk"} << "(none)";
}

void TestSearchAnswers::reading()
{
    QFETCH(QStringList, terms);
    QFETCH(QString, canonical);
    // The canonical text is what the shells hand back as a result id, so it must read back to the
    // same query.
    const std::optional<SearchQuery> query = readSearchQuery(terms);
    QCOMPARE(canonicalOf(query), canonical);
    // What the shells hand back as the result's id reads as the same query.
    if (query)
        QCOMPARE(canonicalOf(readSearchQuery(QStringView(query->canonical()))), canonical);
}

void TestSearchAnswers::aLineReadsAsItsWords()
{
    // KRunner's whole line, with any blanks between the words.
    QCOMPARE(canonicalOf(readSearchQuery(QStringView(u"  16,82\u00a0€\t2002  "))), QStringLiteral("16,82 € 2002"));
    // A whole line obeys the same limits as a term list, so three years are rejected here too.
    QCOMPARE(canonicalOf(readSearchQuery(QStringView(u"100 mk 1970 2000 2010"))), QStringLiteral("(none)"));
}

void TestSearchAnswers::answers_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QStringList>("arguments");

    // Shared by the rows below for a year outside the table.
    const QString outOfTable = "Vuotta 1850 ei ole taulukossa. Taulukon vuodet ovat 1860–2025 (paitsi 1914).";
    // The title rounds the result to two decimals, and the description shows more digits. Worked:
    // 100 mk gives 16,8187926461511 €, which is 16,82 in the title and figure. The arguments
    // repeat the amount after "--" in comma form.
    QTest::newRow("marks") << "100 mk"
                           << "100 mk = 16,82 €"
                           << "16,8187926461511 €"
                           << "16,82" << QStringList {"--ikkunassa", "--euroiksi", "--", "100"};
    QTest::newRow("euros") << "16,82 €"
                           << "16,82 € = 100,01 mk"
                           << "100,0071786 mk"
                           << "100,01" << QStringList {"--ikkunassa", "--markoiksi", "--", "16,82"};
    // Worked: 0,05 € is 0,2972865 mk, which shows as 0,30 at two decimals.
    QTest::newRow("half a cent rounds away from zero")
        << "0,05 €"
        << "0,05 € = 0,30 mk"
        << "0,2972865 mk"
        << "0,30" << QStringList {"--ikkunassa", "--markoiksi", "--", "0,05"};
    // With no end year the answer goes to the table's latest year, 2025, in euros. Worked: 176,78
    // € is about 1051,1 mk at 5,94573 mk per euro, which the description gives as 10,51 times the
    // 100 mk.
    QTest::newRow("money value to the latest year")
        << "100 mk 1970"
        << "100 mk (1970) = 176,78 € (2025)"
        << "Hinnat muuttuivat 10,51-kertaisiksi (+951,1 %)."
        << "176,78" << QStringList {"--ikkunassa", "--vuodesta", "1970", "--", "100"};
    // Between two mark years the result stays in marks: 674,19 mk is 6,742 times 100 mk.
    QTest::newRow("money value between two years")
        << "100 mk 1970 2000"
        << "100 mk (1970) = 674,19 mk (2000)"
        << "Hinnat muuttuivat 6,742-kertaisiksi (+574,2 %)."
        << "674,19" << QStringList {"--ikkunassa", "--vuodesta", "1970", "--vuoteen", "2000", "--", "100"};
    QTest::newRow("euros of 2002") << "5 € 2002"
                                   << "5 € (2002) = 7,48 € (2025)"
                                   << "Hinnat muuttuivat 1,497-kertaisiksi (+49,7 %)."
                                   << "7,48" << QStringList {"--ikkunassa", "--vuodesta", "2002", "--", "5"};
    // The figures show 1000 of these marks counting as 10 later ones: 10 × 28,66 = 286,6 mk, which
    // is 48,21 € at 5,94573 mk per euro.
    QTest::newRow("old marks") << "1000 mk 1950"
                               << "1000 vanhaa mk (1950) = 48,21 € (2025)"
                               << "Hinnat muuttuivat 28,66-kertaisiksi (+2\u00a0766,3 %)."
                               << "48,21" << QStringList {"--ikkunassa", "--vuodesta", "1950", "--", "1000"};
    // In one line, with nothing to copy; the window opens on the same.
    QTest::newRow("year out of the table") << "100 mk 1850" << outOfTable << ""
                                           << "" << QStringList {"--ikkunassa", "--vuodesta", "1850", "--", "100"};
    // An end year outside the table gets the same message but names that year; the arguments still
    // carry both years.
    QTest::newRow("end year out of the table")
        << "100 mk 1970 2030"
        << "Vuotta 2030 ei ole taulukossa. Taulukon vuodet ovat 1860–2025 (paitsi 1914)."
        << ""
        << "" << QStringList {"--ikkunassa", "--vuodesta", "1970", "--vuoteen", "2030", "--", "100"};
    // 1914 gets its own, longer message, although it falls inside the range of years.
    QTest::newRow("1914") << "100 mk 1914"
                          << "Vuotta 1914 ei ole taulukossa: sen tiedot ovat puutteelliset, eikä Tilastokeskuksen "
                             "rahanarvonmuunnin käytä sitä. Taulukon vuodet ovat 1860–2025 (paitsi 1914)."
                          << ""
                          << "" << QStringList {"--ikkunassa", "--vuodesta", "1914", "--", "100"};
    // A currency that does not match the year's currency gets a message naming the currency of
    // that year, and nothing to copy.
    QTest::newRow("euros in a year of marks") << "5 € 1970"
                                              << "Vuonna 1970 rahana olivat markat."
                                              << ""
                                              << "" << QStringList {"--ikkunassa", "--vuodesta", "1970", "--", "5"};
    QTest::newRow("marks in a year of euros") << "100 mk 2010"
                                              << "Vuonna 2010 rahana olivat eurot."
                                              << ""
                                              << "" << QStringList {"--ikkunassa", "--vuodesta", "2010", "--", "100"};
}

void TestSearchAnswers::answers()
{
    QFETCH(QString, query);
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(QString, figure);
    QFETCH(QStringList, arguments);
    const std::optional<SearchQuery> read = readSearchQuery(QStringView(query));
    QVERIFY(read);
    // The table is passed as a callable rather than a value, so answerSearch can avoid fetching it
    // when it is not needed.
    const std::optional<SearchAnswer> answer = answerSearch(*read, [] { return PriceIndex::builtIn(); });
    QVERIFY(answer);
    QCOMPARE(answer->title, title);
    QCOMPARE(answer->description, description);
    QCOMPARE(answer->figure, figure);
    QCOMPARE(answer->programArguments, arguments);
}

void TestSearchAnswers::theUsersTableAnswers()
{
    // Counts how often answerSearch calls the table source.
    int asked = 0;
    const auto table = [&asked] {
        ++asked;
        return withNextYear();
    };
    const std::optional<SearchAnswer> value = answerSearch(*readSearchQuery(QStringView(u"100 mk 1970")), table);
    QVERIFY(value);
    // Worked: 180,83 € against 176,78 € with the built-in table shows that the added year 2026
    // became the target year.
    QCOMPARE(value->title, QStringLiteral("100 mk (1970) = 180,83 € (2026)"));
    QCOMPARE(asked, 1);
    // A conversion needs no table, and no file is read for it.
    QVERIFY(answerSearch(*readSearchQuery(QStringView(u"100 mk")), table));
    // A plain conversion leaves the count at 1: the table source is not called for it.
    QCOMPARE(asked, 1);
}

void TestSearchAnswers::beyondTheLimitsNoAnswer_data()
{
    QTest::addColumn<QString>("query");
    // Results of 10^30 units and more are beyond what the program writes.
    const QString huge = QStringLiteral("1") + QString(31, QLatin1Char('0'));
    QTest::newRow("conversion") << huge + " mk";
    QTest::newRow("money value") << huge + " mk 1970";
    // A 1000-digit amount still reads, since only 1001 digits are rejected, but its mark result is
    // past the limit, so there is no answer.
    QTest::newRow("1000 digits") << QString(1000, QLatin1Char('9')) + " €";
}

void TestSearchAnswers::beyondTheLimitsNoAnswer()
{
    QFETCH(QString, query);
    const std::optional<SearchQuery> read = readSearchQuery(QStringView(query));
    QVERIFY(read);
    // Reading succeeds; only the answer step refuses.
    QVERIFY(!answerSearch(*read, [] { return PriceIndex::builtIn(); }));
}

QTEST_GUILESS_MAIN(TestSearchAnswers)
#include "tst_searchanswers.moc"
