/*
 * Tests the calculator's key logic with no window, through WindowlessForm1, which binds a
 * Form1Logic to a plain field struct and a Module1 and turns key names into calls on the logic's
 * click handlers. Each data-driven test presses a key sequence on a fresh instance, then compares
 * the display, the mirror, the converted and comma flags, the convert button's state and its
 * caption. A seeded random run checks the display's shape and the mirror rule after every press.
 * Further tests check the figure that displayFigure takes out of the display, and check that
 * showConversion leaves the same state as typing the amount and converting.
 */
#include "finnishlocale.h"
#include "testseed.h"

#include "calculator/displayfigure.h"
#include "calculator/form1logic.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

namespace {
// The window-free main window, with the toolkit's part of an option click
// (selecting the option) done here.
struct WindowlessForm1
{
    // fields and module1 are declared before logic, so both are already constructed when logic's
    // constructor receives them; reordering the members would break this. The locale defaults to
    // the Finnish one.
    explicit WindowlessForm1(const QLocale &locale = finnishLocale()) : logic(fields, module1, locale) {}

    void press(const QString &key)
    {
        // Built once and shared by every instance. It covers only the digit, comma and convert
        // keys; "C", "eur" and "mk" are handled before the lookup, and any other name trips the
        // assertion.
        static const QHash<QString, void (Form1Logic::*)()> keys = {
            {"1", &Form1Logic::Command1_Click},   {"2", &Form1Logic::command2_Click},
            {"3", &Form1Logic::Command3_Click},   {"4", &Form1Logic::Command4_Click},
            {"5", &Form1Logic::Command5_Click},   {"6", &Form1Logic::Command6_Click},
            {"7", &Form1Logic::Command7_Click},   {"8", &Form1Logic::Command8_Click},
            {"9", &Form1Logic::Command9_Click},   {"0", &Form1Logic::Command10_Click},
            {"00", &Form1Logic::Command11_Click}, {"000", &Form1Logic::Command12_Click},
            {",", &Form1Logic::Command13_Click},  {"=", &Form1Logic::Command14_Click},
        };
        if (key == QLatin1String("C")) {
            // Clearing is driven through the clear button's mouse-up handler, here with a left
            // button, no modifiers and the origin as the point.
            logic.Command15_MouseUp(Qt::LeftButton, Qt::NoModifier, QPointF());
        } else if (key == QLatin1String("eur")) {
            // The flag is set before the handler runs, so the handler sees the option already
            // selected. Euros and marks share this one flag, which is false for marks.
            fields.option1Selected = true;
            logic.Option1_Click();
        } else if (key == QLatin1String("mk")) {
            fields.option1Selected = false;
            logic.Option2_Click();
        } else {
            Q_ASSERT(keys.contains(key));
            (logic.*keys.value(key))();
        }
    }

    void pressAll(const QStringList &sequence)
    {
        // Keys are applied in order with no reset between them, so each press sees the state left
        // by the previous ones.
        for (const QString &key : sequence)
            press(key);
    }

    Form1Fields fields;
    Module1 module1;
    Form1Logic logic;
};
}

class TestForm1Logic : public QObject
{
    Q_OBJECT

private slots:
    void keySequences_data();
    void keySequences();
    void conversionResults_data();
    void conversionResults();
    void mirrorAndActivationFollowCheck1_data();
    void mirrorAndActivationFollowCheck1();
    void failuresLeaveTheDisplay_data();
    void failuresLeaveTheDisplay();
    void randomUseKeepsInvariants();
    void copiedFigure_data();
    void copiedFigure();
    void shownConversionIsAsKeyed_data();
    void shownConversionIsAsKeyed();
};

void TestForm1Logic::keySequences_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("mirror");
    QTest::addColumn<int>("converted");
    QTest::addColumn<int>("commaEntered");
    QTest::addColumn<bool>("convertEnabled");
    QTest::addColumn<QString>("caption");

    const QString toEuros = QStringLiteral("Muuta euroiksi");
    const QString toMarks = QStringLiteral("Muuta markoiksi");
    // A finished conversion: the blank left by "C", the amount and its unit, a carriage return, "=
    // ", the result and its unit, and a trailing blank.
    const QString hundred = QStringLiteral(" 100 mk \r= 16,8187926461511 eur ");

    // Before any "C" the display has no leading blank; after "C" it holds one blank that the
    // digits follow.
    QTest::newRow("no blank at start") << QStringList{"1", "2"} << "12" << "12" << 0 << 0 << true << toEuros;
    QTest::newRow("blank after clear") << QStringList{"C", "1", "2"} << " 12" << " 12" << 0 << 0 << true << toEuros;
    QTest::newRow("clear alone") << QStringList{"1", "C"} << " " << " " << 0 << 0 << true << toEuros;
    QTest::newRow("00 and 000") << QStringList{"C", "00", "000"} << " 00000" << " 00000" << 0 << 0 << true << toEuros;
    QTest::newRow("comma on blank") << QStringList{"C", ","} << " ," << " ," << 0 << 1 << false << toEuros;
    // A second comma adds nothing, but like the first it disables convert. The digit row below
    // shows that a digit enables it again.
    QTest::newRow("second comma appends nothing") << QStringList{"C", ",", "5", ","} << " ,5" << " ,5" << 0 << 1 << false << toEuros;
    QTest::newRow("digit after comma enables") << QStringList{"C", ",", "5"} << " ,5" << " ,5" << 0 << 1 << true << toEuros;
    QTest::newRow("comma at start") << QStringList{","} << "," << "," << 0 << 1 << false << toEuros;
    // With Check1 clear, the conversion does not reach the mirror, which keeps the typed " 100".
    QTest::newRow("convert") << QStringList{"C", "1", "00", "="} << hundred << " 100" << 1 << 0 << true << toEuros;
    // Once converted is 1, digits no longer append, yet the key still copies the whole result
    // display into the mirror.
    QTest::newRow("keys append nothing after convert")
        << QStringList{"C", "1", "00", "=", "5", "000"} << hundred << hundred << 1 << 0 << true << toEuros;
    QTest::newRow("comma after convert") << QStringList{"C", "1", "00", "=", ","} << hundred << hundred << 1 << 1 << false << toEuros;
    QTest::newRow("comma then convert then key re-enables")
        << QStringList{"C", "1", "00", "=", ",", "7"} << hundred << hundred << 1 << 1 << true << toEuros;
    // Converting a result again leaves the display and both flags as they were.
    QTest::newRow("convert again on a result") << QStringList{"C", "1", "00", "=", "="} << hundred << " 100" << 1 << 0 << true << toEuros;
    QTest::newRow("convert on blank") << QStringList{"C", ",", "C", "="} << " " << " " << 0 << 0 << true << toEuros;
    QTest::newRow("convert on blank keeps keypad") << QStringList{"C", "=", "4"} << " 4" << " 4" << 0 << 0 << true << toEuros;
    // On the empty start display, "=" sets converted to 1 and blocks later keys. After "C", as in
    // the row above, it sets nothing and the keypad keeps working.
    QTest::newRow("convert on empty start blocks keys") << QStringList{"=", "4", "00"} << "" << "" << 1 << 0 << true << toEuros;
    // A lone comma cannot be converted: the display stays, converted becomes 1 and commaEntered is
    // reset to 0.
    QTest::newRow("convert on blank comma") << QStringList{"C", ",", "="} << " ," << " ," << 1 << 0 << false << toEuros;
    QTest::newRow("clear after convert") << QStringList{"C", "1", "=", "C", "2"} << " 2" << " 2" << 0 << 0 << true << toEuros;
    // Either option clears the display to one blank, resets both flags and sets the caption to the
    // other direction.
    QTest::newRow("euros option clears") << QStringList{"1", ",", "eur"} << " " << " " << 0 << 0 << true << toMarks;
    QTest::newRow("marks option clears") << QStringList{"eur", "1", "=", "mk"} << " " << " " << 0 << 0 << true << toEuros;
}

void TestForm1Logic::keySequences()
{
    QFETCH(QStringList, keys);
    WindowlessForm1 calc;
    calc.pressAll(keys);

    QTEST(calc.fields.display, "display");
    QTEST(calc.fields.mirror, "mirror");
    QTEST(calc.module1.converted, "converted");
    QTEST(calc.module1.commaEntered, "commaEntered");
    QTEST(calc.fields.convertEnabled, "convertEnabled");
    QTEST(calc.fields.convertCaption, "caption");
}

void TestForm1Logic::conversionResults_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("display");

    const QLocale locales[] = {finnishLocale(), QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Swedish, QLocale::Sweden), QLocale::c(),
                               QLocale(QLocale::English, QLocale::UnitedStates)};
    for (const QLocale &user : locales) {
        // Every user locale expects the same comma-separated text, so the output must not follow
        // the user locale's own separator. For example, the US locale would write a point.
        const QLocale locale = numberLocale(user);
        const QByteArray name = user.name().toLatin1();
        QTest::newRow(name + ": 100 marks") << locale << QStringList{"C", "1", "0", "0", "="}
                                            << " 100 mk \r= 16,8187926461511 eur ";
        QTest::newRow(name + ": 1 euro") << locale << QStringList{"eur", "1", "="} << " 1 eur \r= 5,94573 mk ";
        // Worked example: 12.5 × 5.94573 = 74.321625, which is shown in full with a comma.
        QTest::newRow(name + ": 12,5 euros") << locale << QStringList{"eur", "1", "2", ",", "5", "="}
                                             << " 12,5 eur \r= 74,321625 mk ";
    }
    // An exact result shows no comma and no trailing zeros.
    QTest::newRow("one euro exactly") << finnishLocale() << QStringList{"C", "5", ",", "9", "4", "5", "7", "3", "="}
                                      << " 5,94573 mk \r= 1 eur ";
    QTest::newRow("leading zeros kept") << finnishLocale() << QStringList{"C", "000", "="} << " 000 mk \r= 0 eur ";
    // 7 mk gives 7 × 0.168187926461511 = 1.177315485230577, shown rounded to 15 significant digits
    // as 1,17731548523058.
    QTest::newRow("no blank at start") << finnishLocale() << QStringList{"7", "="} << "7 mk \r= 1,17731548523058 eur ";
    QTest::newRow("comma first") << finnishLocale() << QStringList{"eur", ",", "5", "="} << " ,5 eur \r= 2,972865 mk ";
    // Very small and very large results use E notation with a signed exponent of at least two
    // digits, such as E-06 and E+15.
    QTest::newRow("small exponent") << finnishLocale() << QStringList{"C", "0", ",", "0", "0", "0", "0", "1", "="}
                                    << " 0,00001 mk \r= 1,68187926461511E-06 eur ";
    QTest::newRow("large exponent") << finnishLocale() << QStringList{"eur", "1", "000", "000", "000", "000", "000", "="}
                                    << " 1000000000000000 eur \r= 5,94573E+15 mk ";
}

void TestForm1Logic::conversionResults()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, keys);
    WindowlessForm1 calc(locale);
    calc.pressAll(keys);
    QTEST(calc.fields.display, "display");
}

void TestForm1Logic::mirrorAndActivationFollowCheck1_data()
{
    QTest::addColumn<int>("check1");
    QTest::addColumn<QString>("mirror");
    QTest::addColumn<int>("activations");

    // Only with Check1 set does the conversion reach the mirror, and the activation count goes
    // from 0 to 1.
    QTest::newRow("checked") << 1 << " 1 mk \r= 0,168187926461511 eur " << 1;
    QTest::newRow("clear") << 0 << " 1" << 0;
}

void TestForm1Logic::mirrorAndActivationFollowCheck1()
{
    QFETCH(int, check1);
    WindowlessForm1 calc;
    calc.pressAll({"C", "1"});
    calc.fields.check1 = check1;
    calc.press("=");
    QTEST(calc.fields.mirror, "mirror");
    QTEST(calc.fields.activations, "activations");
}

void TestForm1Logic::failuresLeaveTheDisplay_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("display");

    // The display is written straight into the fields, bypassing the keys; 400 nines is beyond the
    // range of a double.
    QTest::newRow("marks beyond double") << "mk" << " " + QString(400, QLatin1Char('9'));
    QTest::newRow("euros beyond double") << "eur" << " " + QString(400, QLatin1Char('9'));
    // The value 1e308 itself fits in a double, but multiplying it by 5.94573 overflows.
    QTest::newRow("product overflows") << "eur" << " 1" + QString(308, QLatin1Char('0'));
    // The display is already a result text, which cannot be read back as an amount.
    QTest::newRow("unreadable") << "mk" << " 1 mk \r= 0,168187926461511 eur ";
}

void TestForm1Logic::failuresLeaveTheDisplay()
{
    QFETCH(QString, direction);
    QFETCH(QString, display);
    WindowlessForm1 calc;
    calc.press(direction);
    // Every failure must leave the display unchanged and copy it into the mirror, even with Check1
    // set. It must also set converted to 1 and clear commaEntered.
    calc.fields.display = display;
    calc.fields.check1 = 1;
    calc.press("=");
    QCOMPARE(calc.fields.display, display);
    QCOMPARE(calc.fields.mirror, display);
    QCOMPARE(calc.module1.converted, 1);
    QCOMPARE(calc.module1.commaEntered, 0);
}

void TestForm1Logic::randomUseKeepsInvariants()
{
    // An entry is an optional leading blank, digits and at most one comma followed by digits.
    static const QRegularExpression entry(QStringLiteral("^ ?[0-9]*(,[0-9]*)?$"));
    static const QRegularExpression result(
        QStringLiteral("^( ?[0-9]*(,[0-9]*)?) (mk|eur) \r= [0-9]+(,[0-9]+)?(E[+-][0-9]{2,3})? (eur|mk) $"));
    const QStringList keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", "000", ",", "=", "C", "eur", "mk"};

    // The seed comes from testSeed, so a failing run can be repeated. There are 20 fresh runs of
    // 5000 presses each, drawn from all 17 keys.
    QRandomGenerator random(testSeed(1999));
    for (int run = 0; run < 20; ++run) {
        WindowlessForm1 calc;
        QStringList pressed;
        for (int step = 0; step < 5000; ++step) {
            const QString key = keys.at(random.bounded(int(keys.size())));
            calc.press(key);
            pressed << key;
            const QString &display = calc.fields.display;
            const auto match = result.match(display);
            // The units must be opposite. For mk→eur both sides are true, for eur→mk both are
            // false, and mk→mk gives true against false, which is rejected.
            const bool isResult = match.hasMatch() && (match.captured(3) == QLatin1String("mk")) == (match.captured(6) == QLatin1String("eur"));
            if (!entry.match(display).hasMatch() && !isResult)
                QFAIL(qPrintable(QStringLiteral("display %1 after %2").arg(display, pressed.join(QLatin1Char(' ')))));
            // While nothing has been converted, a comma on the display requires the comma flag to
            // be set.
            if (calc.module1.converted == 0 && display.contains(QLatin1Char(',')))
                QCOMPARE(calc.module1.commaEntered, 1);
            // Check1 is never set here, so every key except "=" must leave the mirror equal to the
            // display.
            if (key != QLatin1String("="))
                QCOMPARE(calc.fields.mirror, display);
        }
    }
}

void TestForm1Logic::copiedFigure_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("figure");

    // For an entry, displayFigure drops the leading blank. For a result it returns only the number
    // after "= ", without its unit.
    QTest::newRow("empty start") << QStringList{} << "";
    QTest::newRow("entry") << QStringList{"C", "1", "2", ",", "5"} << "12,5";
    QTest::newRow("entry without blank") << QStringList{"0", "0"} << "00";
    QTest::newRow("marks to euros") << QStringList{"C", "1", "0", "0", "="} << "16,8187926461511";
    QTest::newRow("euros to marks") << QStringList{"eur", "1", "="} << "5,94573";
    QTest::newRow("exponent") << QStringList{"C", "0", ",", "0", "0", "0", "0", "1", "="} << "1,68187926461511E-06";
    // A failed conversion leaves the entry, so the figure is the bare comma.
    QTest::newRow("failed conversion") << QStringList{"C", ",", "="} << ",";
}

void TestForm1Logic::copiedFigure()
{
    QFETCH(QStringList, keys);
    WindowlessForm1 calc;
    calc.pressAll(keys);
    QTEST(displayFigure(calc.fields.display), "figure");
}

void TestForm1Logic::shownConversionIsAsKeyed_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QStringList>("keyed");

    QTest::newRow("on a fresh window") << QStringList {} << "100" << QStringList {"C", "1", "00", "="};
    // The amount uses the comma form, and showing it works even when an earlier conversion has
    // blocked the keys.
    QTest::newRow("after a conversion") << QStringList {"7", "="} << "16,82"
                                        << QStringList {"C", "1", "6", ",", "8", "2", "="};
    // The euros direction chosen earlier is kept, and the half-typed entry is discarded just as
    // "C" discards it on the typed side.
    QTest::newRow("euros, mid-entry") << QStringList {"eur", "5", ","} << "0,5"
                                      << QStringList {"eur", "C", "0", ",", "5", "="};
    QTest::newRow("comma first") << QStringList {} << ",5" << QStringList {"C", ",", "5", "="};
}

void TestForm1Logic::shownConversionIsAsKeyed()
{
    QFETCH(QStringList, before);
    QFETCH(QString, amount);
    QFETCH(QStringList, keyed);
    WindowlessForm1 shown;
    shown.pressAll(before);
    // The result must equal, field by field, clearing, typing the amount and converting on a
    // second instance.
    shown.logic.showConversion(amount);
    WindowlessForm1 typed;
    typed.pressAll(keyed);
    QCOMPARE(shown.fields.display, typed.fields.display);
    QCOMPARE(shown.fields.mirror, typed.fields.mirror);
    QCOMPARE(shown.fields.convertEnabled, typed.fields.convertEnabled);
    QCOMPARE(shown.module1.converted, typed.module1.converted);
    QCOMPARE(shown.module1.commaEntered, typed.module1.commaEntered);
}

QTEST_GUILESS_MAIN(TestForm1Logic)
#include "tst_form1logic.moc"
