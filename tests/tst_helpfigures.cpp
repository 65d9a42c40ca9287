/*
 * Checks fillHelpFigures, which replaces {{word amount …}} figures in the help's source with
 * numbers in Finnish format, row by row against the expected text. euroiksi and markoiksi convert
 * an amount, with an optional count of decimals that also turns on thousands grouping; rahanarvo
 * takes an amount and two years. An unknown word, an unreadable number or an unusable year must
 * give no text, and each row also checks that the error is set exactly in that case.
 */
#include "finnishlocale.h"

#include "calculator/conversion.h"
#include "help/helpfigures.h"

#include <QTest>

class TestHelpFigures : public QObject

{
    Q_OBJECT

private slots:
    void fillHelpFigures_data();
    void fillHelpFigures();
};

void TestHelpFigures::fillHelpFigures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    // Uses the program's own conversion, so this row expects whatever the converter prints rather
    // than a fixed number.
    const QString hundredMarks = *convertAmount(QStringLiteral("100"), Direction::MarksToEuros, finnishLocale());
    QTest::newRow("the program's figure") << "100 mk = {{euroiksi 100}} eur"
                                          << "100 mk = " + hundredMarks + " eur";
    // 100 marks round to 16,82 euros at 2 decimals; at 3 decimals they give 16,819.
    QTest::newRow("rounded") << "<td>{{euroiksi 100 2}} €</td>"
                             << "<td>16,82 €</td>";
    // The help's example of a result exactly half-way must be one; an amount
    // to be paid has its thousands grouped, the program's figure not.
    QTest::newRow("half-way example") << "{{markoiksi 500}} → {{markoiksi 500 2}}"
                                      << QString::fromUtf8("2972,865 → 2\u202F972,87");
    // Thousands are grouped with U+202F, the narrow no-break space.
    QTest::newRow("millions grouped") << "{{markoiksi 1000000 0}}" << QString::fromUtf8("5\u202F945\u202F730");
    QTest::newRow("a thousand grouped") << "{{euroiksi 5945,73 2}}" << QString::fromUtf8("1\u202F000,00");
    QTest::newRow("negative, grouped after the sign")
        << "{{markoiksi -1000 2}} {{markoiksi -100 2}}" << QString::fromUtf8("-5\u202F945,73 -594,57");
    QTest::newRow("three decimals") << "{{euroiksi 100 3}}"
                                    << "16,819";
    // The display's 15 digits make this 0,005, which would round up; --round
    // prints 0,00.
    QTest::newRow("rounded exactly, as --round") << "{{euroiksi 0,0297286499999999999 2}}"
                                                 << "0,00";
    QTest::newRow("comment left out") << "<!-- {{nothing}} -->\n<p>{{markoiksi 1}}</p>"
                                      << "<p>5,94573</p>";
    QTest::newRow("money value, the worked example") << "5 mk = {{rahanarvo 5 1970 2021}} €"
                                                     << "5 mk = 7,62 €";
    QTest::newRow("money value, old marks") << "{{rahanarvo 100 1962 1963}}"
                                            << "1,05";
    // 1914 as the start year gives no text and an error.
    QTest::newRow("money value for 1914") << "{{rahanarvo 5 1914 2021}}" << QString();
    QTest::newRow("money value, unreadable") << "{{rahanarvo 5,0,0 1970 2021}}" << QString();
    QTest::newRow("unknown word") << "{{dollareiksi 1}}" << QString();
    QTest::newRow("unreadable amount") << "{{euroiksi 1,2,3}}" << QString();
    // 1 followed by 308 zeros is 1e308; times 5,94573 marks per euro it goes past the largest
    // double, so no text comes back.
    QTest::newRow("beyond the double range") << "{{markoiksi 1" + QString(308, QLatin1Char('0')) + "}}" << QString();
}

void TestHelpFigures::fillHelpFigures()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QString error;
    // The leading :: calls the free function, not this test slot of the same name.
    const std::optional<QString> filled = ::fillHelpFigures(source, &error);
    QCOMPARE(filled.value_or(QString()), expected);
    QCOMPARE(error.isEmpty(), filled.has_value());
}

QTEST_GUILESS_MAIN(TestHelpFigures)
#include "tst_helpfigures.moc"
