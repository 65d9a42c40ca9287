// Work per key press on the real main window: a number key clicked on
// displays of growing length, and a conversion, each with the display's
// repaint. Each iteration first puts the display back as it was (one more
// setText, no paint), so that it does not grow while a size is measured.

#include "tests/programtest.h"

#include <QRadioButton>

#include <memory>

class BenchKeyPress : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void numberKey_data();
    void numberKey();
    void conversion_data();
    void conversion();

private:
    // Clears with the mouse, then sets the display as if it had been keyed.
    void startFrom(const QString &display);

    std::unique_ptr<Program> program;
    Form1 *form1 = nullptr;
};

void BenchKeyPress::initTestCase()
{
    program = std::make_unique<Program>(finnishLocale());
    QVERIFY(startAndWaitActive(*program));
    form1 = program->form1();
    QVERIFY(QTest::qWaitForWindowExposed(form1));
}

void BenchKeyPress::cleanupTestCase()
{
    program.reset();
}

void BenchKeyPress::startFrom(const QString &display)
{
    click(form1->Command15);
    form1->setDisplayText(display);
    // Lays the text out once, so that the sample sees only the key's own work.
    form1->Label1->repaint();
}

void BenchKeyPress::numberKey_data()
{
    QTest::addColumn<int>("length");
    for (int length : {10, 1000, 10000, 100000})
        QTest::newRow(qPrintable(QString::number(length))) << length;
}

void BenchKeyPress::numberKey()
{
    QFETCH(int, length);
    QString digits = QStringLiteral(" ");
    while (digits.size() < length)
        digits += QString::number(digits.size() % 10);
    startFrom(digits);

    QBENCHMARK {
        form1->setDisplayText(digits);
        form1->Command1->click();
        form1->Label1->repaint();
    }
    QCOMPARE(form1->displayText(), digits + QLatin1Char('1'));
}

void BenchKeyPress::conversion_data()
{
    QTest::addColumn<bool>("eurosToMarks");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("result");
    QTest::newRow("marks to euros") << false << QStringLiteral(" 100")
                                    << QStringLiteral(" 100 mk \r= 16,8187926461511 eur ");
    QTest::newRow("euros to marks") << true << QStringLiteral(" 12,5") << QStringLiteral(" 12,5 eur \r= 74,321625 mk ");
}

void BenchKeyPress::conversion()
{
    QFETCH(bool, eurosToMarks);
    QFETCH(QString, amount);
    QFETCH(QString, result);
    (eurosToMarks ? form1->Option1 : form1->Option2)->setChecked(true);
    startFrom(amount);

    QBENCHMARK {
        form1->setDisplayText(amount);
        form1->Command14->click();
        form1->Label1->repaint();
    }
    QCOMPARE(form1->displayText(), result);
}

PROGRAM_TEST_MAIN(BenchKeyPress)

#include "bench_keypress.moc"
