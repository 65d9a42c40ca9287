/*
 * Drives the real money-value window with keys, mouse clicks, the clipboard, accessibility
 * interfaces and screen grabs. Its shown texts must match what evaluateMoneyValue says for the
 * same fields. Most tests open the window alone through startAlone, which keeps the Program and
 * window in members; others build a local Program with the main window Form1. cleanup drops the
 * members and the file URL handler after each test. initTestCase hides any user table and turns
 * accessibility on before any window exists.
 */
#include "programtest.h"
#include "screenreader.h"
#include "urlcatcher.h"

#include "moneyvalue/indexmessages.h"
#include "moneyvalue/moneyvaluetexts.h"
#include "desktop/help.h"
#include "moneyvaluewindow/moneyvaluefields.h"
#include "moneyvaluewindow/moneyvaluewindow.h"
#include "moneyvaluewindow/valuechart.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>
#include <QWindow>

class TestMoneyValueWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void typingShowsTheEvaluation_data();
    void typingShowsTheEvaluation();
    void ctrlCCopiesTheFigureOrTheSelection();
    void tabFollowsTheReadingOrder();
    void theDisplaysMenuCarriesItsAmount_data();
    void theDisplaysMenuCarriesItsAmount();
    void f1OpensTheHelpAtItsSection();
    void closingEndsOnlyAWindowOpenedAlone_data();
    void closingEndsOnlyAWindowOpenedAlone();
    void upAndDownStepThroughTheTable();
    void lopetaClosesItToo();
    void chartMarksTheYears();
    void chartShowsAYearOnHover();
    void chartHasNoCurveForNothing();
    void refusedTableFileIsNamed();
    void nothingIsClipped();
    void aPauseInTypingAnnouncesTheAnswerOnce();
    void theAmountsMoneyIsSpokenWithIt_data();
    void theAmountsMoneyIsSpokenWithIt();
    void upAndDownTellTheYearAsASpinBox();
    void enteringAFieldSelectsNothingForAScreenReader_data();
    void enteringAFieldSelectsNothingForAScreenReader();
    void aRefusedKeyIsToldOnce();
    void theAnswerAndTheDetailsAreReadWhole();
    void theWindowAndTheChartSayWhatTheyAre();
    void theResultsFrameIsWhole();

private:
    // The window as the program opens it alone, active.
    bool startAlone();

    // An empty directory used as XDG_DATA_HOME for the whole run. refusedTableFileIsNamed writes
    // its table file under it.
    QTemporaryDir dataHome;
    // Records URLs once it is registered as the file URL handler; cleanup empties it.
    UrlCatcher desktop;
    std::unique_ptr<Program> program;
    // Points into the program's window. It is cleared in cleanup before program is reset so it
    // never outlives its window.
    MoneyValueWindow *window = nullptr;
};

namespace {
// With no interface it returns a marker text, so the comparison fails showing that text instead of
// dereferencing null.
QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(kind) : QStringLiteral("<no interface>");
}

// The columns of the chart, in its own coordinates, where at least half the
// plot's height shows the colour as the X server holds it.
QList<int> columnsOf(const QColor &colour, ValueChart *chart)
{
    // The grab is in device pixels and the widget in logical ones. ratio scales the chart's area
    // up for scanning, and the found column is scaled back. With a window 800 wide and a shot 1600
    // wide, ratio is 2 and device column 961 past the left edge reports 480.
    QWidget *window = chart->window();
    const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
    const qreal ratio = shot.width() / qreal(window->width());
    const QRect area(chart->mapTo(window, QPoint(0, 0)) * ratio, chart->size() * ratio);
    QList<int> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        int hits = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            hits += shot.pixelColor(x, y).rgb() == colour.rgb();
        // A column counts only if the exact colour fills more than half its height, so text or a
        // curve crossing it does not make a mark.
        if (hits > area.height() / 2)
            columns.append(int((x - area.left()) / ratio));
    }
    return columns;
}

// Sends to the window handle, so the key reaches whichever widget has focus, as a real key press
// would.
void key(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

// Asks for the line containing offset the way a screen reader does. The start and end it returns
// are not used.
QString lineAt(QWidget *widget, int offset)
{
    int start = 0;
    int end = 0;
    return QAccessible::queryAccessibleInterface(widget)->textInterface()->textAtOffset(
        offset, QAccessible::LineBoundary, &start, &end);
}

// True when every column of the colour lies within 2 pixels of x. For x = 300, columns 299–301
// pass, but a stray column at 320 fails, and no columns at all fails.
bool markedAt(const QList<int> &columns, int x)
{
    return !columns.isEmpty() && columns.first() >= x - 2 && columns.last() <= x + 2;
}
} // namespace

void TestMoneyValueWindow::initTestCase()
{
    // No table of the user's own.
    QVERIFY(dataHome.isValid());
    // Set before any Program is built, so the index chooser finds no user file and the built-in
    // table is used.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
    // Without this, accessible interfaces and the events the ScreenReader helper collects are not
    // produced.
    QAccessible::setActive(true);
}

void TestMoneyValueWindow::cleanup()
{
    // Tests that install the handler rely on this to leave later tests with normal file URL
    // handling.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    desktop.opened.clear();
    // Cleared before the reset, since resetting program destroys the window this points to.
    window = nullptr;
    program.reset();
}

bool TestMoneyValueWindow::startAlone()
{
    // The window is opened alone here, without the main window.
    program = std::make_unique<Program>(finnishLocale());
    program->startMoneyValue();
    window = program->loadedMoneyValue();
    // False if no window was loaded or it did not become active within the default wait.
    return window && QTest::qWaitForWindowActive(window);
}

void TestMoneyValueWindow::typingShowsTheEvaluation_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("to");

    QTest::newRow("an answer") << "1970"
                               << "5"
                               << "2021";
    QTest::newRow("a refused year") << "1914"
                                    << "5"
                                    << "2021";
    QTest::newRow("no amount") << "1950"
                               << ""
                               << "2021";
}

// What the keys give is what the evaluation of the fields' texts says.
void TestMoneyValueWindow::typingShowsTheEvaluation()
{
    QFETCH(QString, from);
    QFETCH(QString, amount);
    QFETCH(QString, to);
    QVERIFY(startAlone());

    type(window->fromYear, from);
    type(window->amount, amount);
    type(window->toYear, to);

    // Uses the window's own index and the same texts, so the window must show exactly this
    // evaluation. The argument order is from, to, amount.
    const MoneyValueView view = evaluateMoneyValue(window->index(), from, to, amount, finnishLocale());
    QCOMPARE(window->result->reading(), view.sentence);
    QCOMPARE(window->result->figure(), view.figure);
    QCOMPARE(window->unit->text(), view.unit);
    QCOMPARE(accessibleText(window->amount, QAccessible::Name), view.amountName);
    // The note is compared only when the evaluation gives one; otherwise the chart's description
    // holds its own text about the curve.
    if (!view.chart.note.isEmpty())
        QCOMPARE(accessibleText(window->chart, QAccessible::Description), view.chart.note);
    // What a screen reader is given: the answer under the field's name.
    QCOMPARE(accessibleText(window->result, QAccessible::Name), QStringLiteral("Tulos"));
    QCOMPARE(accessibleText(window->result, QAccessible::Value), view.sentence);
    QCOMPARE(window->details->reading(), view.details);
    // The details field is hidden when there are no details, as for a refused year or an empty
    // amount.
    QCOMPARE(window->details->isVisible(), !view.details.isEmpty());
}

void TestMoneyValueWindow::ctrlCCopiesTheFigureOrTheSelection()
{
    QVERIFY(startAlone());
    type(window->fromYear, QStringLiteral("1970"));
    type(window->amount, QStringLiteral("5"));
    type(window->toYear, QStringLiteral("2021"));
    // A known text first, so a copy that did nothing would leave "before" and fail.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // With nothing selected, Ctrl+C copies only the figure, 7,62.
    click(window->result);
    QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7,62"));

    // After select-all, the copy is the whole sentence.
    QTest::keyClick(window->windowHandle(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), window->result->reading());
    QCOMPARE(window->result->reading(), QStringLiteral("Vuoden 1970 5,00 mk vastaa vuonna 2021 7,62 €."));

    // A negative figure pastes as a number; the sentence has the typographic minus.
    type(window->amount, QStringLiteral("-5"));
    click(window->result);
    QTest::keyClick(window->windowHandle(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-7,62"));
    QCOMPARE(window->result->reading(), QStringLiteral("Vuoden 1970 \u22125,00 mk vastaa vuonna 2021 \u22127,62 €."));
}

void TestMoneyValueWindow::tabFollowsTheReadingOrder()
{
    QVERIFY(startAlone());
    // An amount is typed so details exist; the details field is hidden and out of the tab chain
    // when empty.
    type(window->amount, QStringLiteral("5"));
    const QList<QWidget *> order {
        window->fromYear, window->amount, window->toYear, window->result, window->details, window->chart};
    // The widgets are first checked to stand top to bottom in this order, so the tab order matches
    // the reading order.
    for (int i = 1; i < order.size(); ++i)
        QVERIFY2(order[i - 1]->y() < order[i]->y(), qPrintable(order[i]->objectName()));
    click(window->fromYear);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // Shift+Tab walks back from the chart to the from year.
    for (int i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

void TestMoneyValueWindow::theDisplaysMenuCarriesItsAmount_data()
{
    QTest::addColumn<bool>("euros");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("fromYear");
    QTest::addColumn<QString>("answer");

    QTest::newRow("marks as keyed") << false << false << "100"
                                    << "mk"
                                    << "2001"
                                    << "Vuoden 2001 100,00 mk vastaa vuonna 2025 25,56 €.";
    QTest::newRow("marks, converted") << false << true << "100"
                                      << "mk"
                                      << "2001"
                                      << "Vuoden 2001 100,00 mk vastaa vuonna 2025 25,56 €.";
    QTest::newRow("euros, converted") << true << true << "100"
                                      << "€"
                                      << "2025"
                                      << "Vuoden 2025 100,00 € vastaa vuonna 2025 100,00 €.";
    QTest::newRow("nothing keyed") << true << false << ""
                                   << "€"
                                   << "2025"
                                   << "";
}

void TestMoneyValueWindow::theDisplaysMenuCarriesItsAmount()
{
    QFETCH(bool, euros);
    QFETCH(bool, convert);
    QFETCH(QString, amount);
    Program program(finnishLocale());
    QVERIFY(startAndWaitActive(program));
    Form1 *form1 = program.form1();
    // The row's amount is whatever these clicks on the main window leave on its display; the empty
    // row clicks no keys.
    click(euros ? form1->Option1 : form1->Option2);
    if (!amount.isEmpty()) {
        click(form1->Command1);
        click(form1->Command11);
    }
    if (convert)
        click(form1->Command14);

    QStringList offered;
    QTimer chooser;
    // The popup appears while the right click is being handled, so this timer, polling every 20
    // ms, waits until it shows with at least two actions. It records their texts and clicks the
    // second one to open the money-value window.
    connect(&chooser, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu->actions().size() < 2)
            return;
        chooser.stop();
        for (const QAction *action : menu->actions())
            offered.append(action->text());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(1)).center());
    });
    chooser.start(20);
    QTest::mouseClick(form1->windowHandle(), Qt::RightButton, {}, form1->Label1->geometry().center());

    // The window opens from the menu action after the click returns, so the test waits for it.
    QTRY_VERIFY(program.loadedMoneyValue() && program.loadedMoneyValue()->isVisible());
    QCOMPARE(offered, (QStringList {QStringLiteral("Kopioi"), QStringLiteral("Rahanarvo…")}));
    MoneyValueWindow *window = program.loadedMoneyValue();
    QCOMPARE(window->amount->text(), amount);
    QTEST(window->unit->text(), "unit");
    QTEST(window->fromYear->text(), "fromYear");
    QCOMPARE(window->toYear->text(), QStringLiteral("2025"));
    QTEST(window->result->reading(), "answer");
    QTRY_VERIFY(window->isActiveWindow());
    // Opened from the menu, the window starts with focus in the amount.
    QCOMPARE(QApplication::focusWidget(), window->amount);
}

void TestMoneyValueWindow::f1OpensTheHelpAtItsSection()
{
    // File URLs go to the catcher, so F1 opens nothing on the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "openUrl");
    QVERIFY(startAlone());
    click(window->amount);

    QTest::keyClick(window->windowHandle(), Qt::Key_F1);

    QUrl expected = QUrl::fromLocalFile(helpFilePath());
    expected.setFragment(QStringLiteral("rahanarvo"));
    QCOMPARE(desktop.opened, QList<QUrl> {expected});
    // F1 types nothing into the field, and the window stays loaded.
    QCOMPARE(window->amount->text(), QString());
    QVERIFY(program->isLoaded(window));
}

void TestMoneyValueWindow::closingEndsOnlyAWindowOpenedAlone_data()
{
    QTest::addColumn<bool>("alone");
    // The objectName of the field to press Esc in. Empty means closing through the window handle,
    // like the close box.
    QTest::addColumn<QString>("escapeFrom");
    QTest::newRow("alone, Esc in Rahamäärä") << true << "amount";
    QTest::newRow("alone, Esc in Tulos") << true << "result";
    QTest::newRow("alone, close box") << true << "";
    QTest::newRow("from the main window, Esc in a year") << false << "toYear";
    QTest::newRow("from the main window, close box") << false << "";
}

void TestMoneyValueWindow::closingEndsOnlyAWindowOpenedAlone()
{
    QFETCH(bool, alone);
    QFETCH(QString, escapeFrom);
    Program program(finnishLocale());
    QSignalSpy ended(&program, &Program::ended);
    if (!alone) {
        QVERIFY(startAndWaitActive(program));
        program.openMoneyValue(QStringLiteral("5"), Direction::MarksToEuros);
    } else {
        program.startMoneyValue();
    }
    MoneyValueWindow *window = program.loadedMoneyValue();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // A window opened alone has no main window behind it.
    QCOMPARE(program.loadedForm1() != nullptr, !alone);

    if (!escapeFrom.isEmpty()) {
        click(window->findChild<QWidget *>(escapeFrom));
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
    } else {
        window->windowHandle()->close();
    }

    QVERIFY(!program.loadedMoneyValue());
    // Only a window opened alone ends the program; otherwise focus returns to the main window.
    QCOMPARE(ended.size(), alone ? 1 : 0);
    if (!alone)
        QTRY_VERIFY(program.form1()->isActiveWindow());
}

void TestMoneyValueWindow::upAndDownStepThroughTheTable()
{
    QVERIFY(startAlone());
    // Up from 1913 skips the missing 1914 to 1915, and Down comes back. From 1700, below the
    // table, Up goes to the first year, 1860. At 2025, the last year, Up stays put.
    type(window->fromYear, QStringLiteral("1913"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Up);
    QCOMPARE(window->fromYear->text(), QStringLiteral("1915"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Down);
    QCOMPARE(window->fromYear->text(), QStringLiteral("1913"));
    type(window->fromYear, QStringLiteral("1700"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Up);
    QCOMPARE(window->fromYear->text(), QStringLiteral("1860"));
    type(window->fromYear, QStringLiteral("2025"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Up);
    QCOMPARE(window->fromYear->text(), QStringLiteral("2025"));
    QCOMPARE(window->unit->text(), QStringLiteral("€"));
}

void TestMoneyValueWindow::lopetaClosesItToo()
{
    Program program(finnishLocale());
    QSignalSpy ended(&program, &Program::ended);
    QVERIFY(startAndWaitActive(program));
    program.openMoneyValue(QString(), Direction::MarksToEuros);
    QVERIFY(QTest::qWaitForWindowActive(program.loadedMoneyValue()));
    // Focus goes back to the main window so its button can be clicked while the money-value window
    // is still open.
    program.activate(program.form1());
    QVERIFY(QTest::qWaitForWindowActive(program.form1()));

    click(program.form1()->Command16);

    QVERIFY(!program.loadedForm1());
    QVERIFY(!program.loadedMoneyValue());
    // One click closes both windows and ends the program once.
    QCOMPARE(ended.size(), 1);
}

void TestMoneyValueWindow::chartMarksTheYears()
{
    QVERIFY(startAlone());
    ValueChart *chart = window->chart;
    type(window->fromYear, QStringLiteral("1970"));
    type(window->amount, QStringLiteral("5"));
    type(window->toYear, QStringLiteral("2021"));
    // The years lie where the axis puts them: a year's share of the plot's width.
    const int x1860 = chart->xOfYear(1860);
    const int x2025 = chart->xOfYear(2025);
    QVERIFY(x1860 > 0 && x2025 < chart->width() && x2025 - x1860 > chart->width() / 2);
    // xOfYear is linear in the year. 1970 lies 110 of the 165 years from 1860 to 2025, so with
    // x1860 = 40 and x2025 = 700 it is 40 + round(660 × 110/165) = 480.
    QCOMPARE(chart->xOfYear(1970), x1860 + qRound((x2025 - x1860) * 110 / 165.0));

    // Waited for, since the chart repaints after the typing is handled.
    QTRY_VERIFY(markedAt(columnsOf(ValueChart::fromColour, chart), chart->xOfYear(1970)));
    QVERIFY(markedAt(columnsOf(ValueChart::toColour, chart), chart->xOfYear(2021)));

    type(window->fromYear, QStringLiteral("1900"));
    QTRY_VERIFY(markedAt(columnsOf(ValueChart::fromColour, chart), chart->xOfYear(1900)));
    QVERIFY(markedAt(columnsOf(ValueChart::toColour, chart), chart->xOfYear(2021)));

    type(window->toYear, QStringLiteral("1914"));
    // A refused to year removes its marker but leaves the from marker in place.
    QTRY_VERIFY(columnsOf(ValueChart::toColour, chart).isEmpty());
    QVERIFY(markedAt(columnsOf(ValueChart::fromColour, chart), chart->xOfYear(1900)));
}

void TestMoneyValueWindow::chartShowsAYearOnHover()
{
    QVERIFY(startAlone());
    // With the amount taken in 2021 itself, the point at 2021 is the amount as typed.
    type(window->fromYear, QStringLiteral("2021"));
    type(window->amount, QStringLiteral("7,62"));
    ValueChart *chart = window->chart;

    QTest::mouseMove(chart, QPoint(chart->xOfYear(2021), chart->height() / 2));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("2021: 7,62 €"));
    // The chart's description carries the same per-year text for a screen reader.
    QVERIFY(accessibleText(chart, QAccessible::Description).contains(QStringLiteral("Vuonna 2021 7,62 €.")));
    QCOMPARE(accessibleText(chart, QAccessible::Name), QStringLiteral("Kaavio"));
    QToolTip::hideText();
}

void TestMoneyValueWindow::chartHasNoCurveForNothing()
{
    QVERIFY(startAlone());
    type(window->amount, QStringLiteral("-5"));
    QVERIFY(window->result->reading().contains(QStringLiteral("\u22125,00 mk vastaa")));
    QVERIFY(accessibleText(window->chart, QAccessible::Description).contains(QStringLiteral("logaritminen")));
    // The markers stay.
    QTRY_VERIFY(markedAt(columnsOf(ValueChart::fromColour, window->chart), window->chart->xOfYear(2001)));
}

void TestMoneyValueWindow::refusedTableFileIsNamed()
{
    const QString path = dataHome.filePath(QStringLiteral("kolikkomat/elinkustannusindeksi.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Two rows for 1990, which the index chooser refuses.
    file.write("vuosi;pisteluku\n1990;5\n1990;6\n");
    file.close();
    // The expected text is computed from the same file before the Program reads it.
    const QString expected = indexChoiceText(chooseIndex(), true);
    Program program(finnishLocale());
    MoneyValueWindow *window = program.moneyValue();
    // Removed only after the window is built, since the window reads the file while it is being
    // built.
    QFile::remove(path);

    QVERIFY2(expected.contains(path), qPrintable(expected));
    // The label inserts zero-width spaces for wrapping; they are stripped before comparing.
    QCOMPARE(window->table->text().remove(QChar(0x200b)), expected);
    QCOMPARE(
        window->source->text(), QStringLiteral("Lähde: Tilastokeskus, elinkustannusindeksi 1914:1–6=100 (CC BY 4.0)"));
}

void TestMoneyValueWindow::nothingIsClipped()
{
    QVERIFY(startAlone());
    QCOMPARE(window->windowTitle(), QStringLiteral("Rahanarvo"));
    QCOMPARE(window->objectName(), QStringLiteral("Rahanarvo"));
    QVERIFY(window->windowIcon().cacheKey() == flagIcon().cacheKey());
    // The longest answers: a refused year's reason, and the details.
    for (const QString &year : {QStringLiteral("1914"), QStringLiteral("1860")}) {
        type(window->fromYear, year);
        type(window->amount, QStringLiteral("123456789,12"));
        // Lets the layout settle after the texts change.
        QTest::qWait(50);
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (!label->isVisible())
                continue;
            // A wrapping label needs its height at its current width; other labels need their full
            // size hint.
            const QSize needed = label->wordWrap()
                ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                : label->sizeHint();
            QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(), qPrintable(label->text()));
            QVERIFY(
                window->rect().contains(label->geometry().translated(label->mapTo(window, QPoint()) - label->pos())));
        }
        for (ReadingField *field : window->findChildren<ReadingField *>()) {
            const QTextDocument *text = field->document();
            QVERIFY2(text->size().height() <= field->viewport()->height(), qPrintable(text->toPlainText()));
        }
        for (QLineEdit *field : window->findChildren<QLineEdit *>())
            QVERIFY(field->width() >= field->fontMetrics().horizontalAdvance(QStringLiteral("20255")));
    }
}

void TestMoneyValueWindow::aPauseInTypingAnnouncesTheAnswerOnce()
{
    QVERIFY(startAlone());
    // The answers are announced only when this timer runs out after typing.
    auto *pause = window->findChild<QTimer *>(QStringLiteral("answerPause"));
    QVERIFY(pause);
    QSignalSpy paused(pause, &QTimer::timeout);
    ScreenReader reader;
    click(window->amount);

    key(window, Qt::Key_5);
    key(window, Qt::Key_0);
    // Nothing is said while typing continues.
    QCOMPARE(reader.announcements(), QStringList());
    QTRY_COMPARE(paused.size(), 1);
    // 50 marks of 2001, the window's starting from year, give 12,78 € in 2025.
    QCOMPARE(reader.announcements(), QStringList {QStringLiteral("Vuoden 2001 50,00 mk vastaa vuonna 2025 12,78 €.")});

    // Typed and taken back: the answer is as it was, and nothing more is said.
    key(window, Qt::Key_0);
    // Typing a digit and erasing it restores the same answer, so the pause passes without a new
    // announcement.
    key(window, Qt::Key_Backspace);
    QTRY_COMPARE(paused.size(), 2);
    QCOMPARE(reader.announcements().size(), 1);

    // An error is told as an answer is.
    key(window, Qt::Key_Comma);
    key(window, Qt::Key_Comma);
    QTRY_COMPARE(paused.size(), 3);
    QCOMPARE(reader.announcements().size(), 2);
    QCOMPARE(reader.announcements().last(), QStringLiteral("Rahamäärää ei voi lukea. Kirjoita luku, esimerkiksi 4,50."));
}

void TestMoneyValueWindow::theAmountsMoneyIsSpokenWithIt_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("said");

    QTest::newRow("into euros") << "2001" << int(Qt::Key_Up) << "Rahamäärä euroina"
                                << "Rahamäärä euroina. Vuoden 2002 5,00 € vastaa vuonna 2025 7,48 €.";
    QTest::newRow("into old marks") << "1963" << int(Qt::Key_Down) << "Rahamäärä vanhoina markkoina"
                                    << "Rahamäärä vanhoina markkoina. Vuoden 1962 5,00 vanhaa mk vastaa vuonna "
                                       "2025 0,13 €.";
    QTest::newRow("the same money: the answer alone") << "2003" << int(Qt::Key_Up) << "Rahamäärä euroina"
                                                      << "Vuoden 2004 5,00 € vastaa vuonna 2025 7,40 €.";
}

void TestMoneyValueWindow::theAmountsMoneyIsSpokenWithIt()
{
    QFETCH(QString, year);
    QFETCH(int, step);
    QVERIFY(startAlone());
    type(window->amount, QStringLiteral("5"));
    type(window->fromYear, year);
    auto *pause = window->findChild<QTimer *>(QStringLiteral("answerPause"));
    // Waits out the pause from setting up, so the reader created next hears only the step.
    QTRY_VERIFY(!pause->isActive());
    ScreenReader reader;

    // Stepping across a currency boundary renames the amount, and the announcement speaks the new
    // name before the answer. The same money gives the answer alone.
    key(window, Qt::Key(step));

    QTEST(accessibleText(window->amount, QAccessible::Name), "name");
    // Orca names a field by its caption.
    QTEST(accessibleText(window->amountCaption, QAccessible::Name), "name");
    QTRY_COMPARE(reader.announcements().size(), 1);
    QTEST(reader.announcements().first(), "said");
}

void TestMoneyValueWindow::upAndDownTellTheYearAsASpinBox()
{
    QVERIFY(startAlone());
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window->fromYear);
    // The year field presents itself as a spin box bounded by the table's years.
    QCOMPARE(face->role(), QAccessible::SpinBox);
    QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Minkä vuoden raha?"));
    QVERIFY(face->valueInterface() && face->textInterface() && face->editableTextInterface());
    QCOMPARE(face->valueInterface()->minimumValue().toInt(), 1860);
    QCOMPARE(face->valueInterface()->maximumValue().toInt(), 2025);
    click(window->fromYear);
    ScreenReader reader;

    key(window, Qt::Key_Up);
    key(window, Qt::Key_Up);
    QCOMPARE(window->fromYear->text(), QStringLiteral("2003"));
    // Each step is told as a value change: from 2001 to 2002, then to 2003.
    QCOMPARE(reader.valueChanges(), (QList<QPair<QObject *, QVariant>> {{window->fromYear, 2002}, {window->fromYear, 2003}}));
    QCOMPARE(face->valueInterface()->currentValue().toInt(), 2003);

    // At the end of the table nothing changes, and nothing is told.
    type(window->toYear, QStringLiteral("2025"));
    key(window, Qt::Key_Up);
    QCOMPARE(reader.valueChanges().size(), 2);
}

void TestMoneyValueWindow::enteringAFieldSelectsNothingForAScreenReader_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("field");

    QTest::newRow("Tab") << "fromYear" << int(Qt::Key_Tab) << int(Qt::NoModifier) << "amount";
    QTest::newRow("Shift+Tab") << "result" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "toYear";
    // Alt+V is the from year caption's access key; it moves focus from the to year into the from
    // year.
    QTest::newRow("the caption's Alt key") << "toYear" << int(Qt::Key_V) << int(Qt::AltModifier) << "fromYear";
}

void TestMoneyValueWindow::enteringAFieldSelectsNothingForAScreenReader()
{
    QFETCH(QString, from);
    QFETCH(int, entry);
    QFETCH(int, modifiers);
    QFETCH(QString, field);
    ScreenReader reader;
    // Opened with an amount, as from the main window.
    Program program(finnishLocale());
    QVERIFY(startAndWaitActive(program));
    // Opened with an amount, as from the main window, so the fields already hold text that
    // entering them could select.
    program.openMoneyValue(QStringLiteral("5"), Direction::MarksToEuros);
    MoneyValueWindow *window = program.loadedMoneyValue();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCOMPARE(QApplication::focusWidget(), window->amount);
    QVERIFY(!window->amount->hasSelectedText());
    auto *entered = window->findChild<QLineEdit *>(field);
    click(window->findChild<QWidget *>(from));
    // Events from the click are dropped so only the entry itself is judged.
    reader.events.clear();

    key(window, Qt::Key(entry), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), entered);
    QVERIFY(!entered->text().isEmpty());
    QVERIFY(!entered->hasSelectedText());
    key(window, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != entered);
    // Even a selection that was made and removed again would have sent this event.
    QVERIFY(!reader.senders(QAccessible::TextSelectionChanged).contains(entered));
}

void TestMoneyValueWindow::aRefusedKeyIsToldOnce()
{
    QVERIFY(startAlone());
    type(window->fromYear, QStringLiteral("19"));
    ScreenReader reader;

    // Three refused keys give a single announcement, and the field keeps "19".
    for (const Qt::Key letter : {Qt::Key_A, Qt::Key_B, Qt::Key_Period})
        key(window, letter);
    QCOMPARE(window->fromYear->text(), QStringLiteral("19"));
    QCOMPARE(reader.announcements(), QStringList {QStringLiteral("Vuoteen käyvät vain numerot.")});
    QVERIFY(reader.senders(QAccessible::TextSelectionChanged).isEmpty());

    key(window, Qt::Key_7);
    key(window, Qt::Key_0);
    QCOMPARE(window->fromYear->text(), QStringLiteral("1970"));
}

void TestMoneyValueWindow::theAnswerAndTheDetailsAreReadWhole()
{
    QVERIFY(startAlone());
    // A refused year's reason takes more than one line on screen.
    type(window->fromYear, QStringLiteral("1914"));
    const QString reason = window->result->reading();
    // The reason wraps onto several lines on screen, yet offsets at its start and end both return
    // the whole reason as one line.
    QVERIFY(window->result->document()->firstBlock().layout()->lineCount() > 1);
    QCOMPARE(lineAt(window->result, 0), reason);
    QCOMPARE(lineAt(window->result, int(reason.size()) - 1), reason);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window->result);
    // The result is read-only and single-line for a screen reader.
    QVERIFY(face->state().readOnly && !face->state().multiLine);

    type(window->fromYear, QStringLiteral("1970"));
    type(window->amount, QStringLiteral("5"));
    type(window->toYear, QStringLiteral("2021"));
    const QStringList details = window->details->reading().split(QLatin1Char('\n'));
    QCOMPARE(details.size(), 3);
    QCOMPARE(accessibleText(window->details, QAccessible::Name), QStringLiteral("Tiedot"));
    QVERIFY(QAccessible::queryAccessibleInterface(window->details)->state().multiLine);
    const QImage unfocused = window->details->grab().toImage();
    click(window->result);
    key(window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window->details);
    // The focus shows on more than a caret.
    const QImage focused = window->details->grab().toImage();
    // Counts pixels that differ once the field has focus. More than its width plus height means a
    // frame or ground change, not just a caret.
    int changed = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            changed += focused.pixel(x, y) != unfocused.pixel(x, y);
    QVERIFY(changed > focused.width() + focused.height());
    // Up and Down go a detail at a time, even one that wraps on a narrow window.
    window->resize(window->minimumSizeHint().width(), window->height());
    for (int line = 0; line < details.size(); ++line) {
        if (line > 0)
            key(window, Qt::Key_Down);
        const int caret = window->details->textCursor().position();
        QCOMPARE(lineAt(window->details, caret).trimmed(), details[line]);
    }
    key(window, Qt::Key_Up);
    QCOMPARE(lineAt(window->details, window->details->textCursor().position()).trimmed(), details[1]);
}

void TestMoneyValueWindow::theWindowAndTheChartSayWhatTheyAre()
{
    QVERIFY(startAlone());
    QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
    QCOMPARE(accessibleText(window, QAccessible::Name), QStringLiteral("Rahanarvo"));
    QCOMPARE(accessibleText(window->chart, QAccessible::Name), QStringLiteral("Kaavio"));
    // Before any amount, the chart's description asks for one; once an amount is typed, it
    // describes the values in euros.
    QCOMPARE(accessibleText(window->chart, QAccessible::Description),
        QStringLiteral("Kirjoita rahamäärä, niin kaavio näyttää sen arvon euroina kunakin vuonna."));
    type(window->amount, QStringLiteral("5"));
    QVERIFY(accessibleText(window->chart, QAccessible::Description).startsWith(QStringLiteral("Arvo euroina")));
}

// The frame of Tulos, read from the X server's pixels on each side: some
// pixel across the edge is neither the window's colour nor the text's ground.
void TestMoneyValueWindow::theResultsFrameIsWhole()
{
    QVERIFY(startAlone());
    type(window->amount, QStringLiteral("5"));
    ResultField *result = window->result;
    const QRgb ground = result->palette().color(QPalette::Base).rgb();
    const QRgb face = window->palette().color(QPalette::Window).rgb();
    // Walks 8 pixels inward from 4 pixels outside the box. It is true when one of them is neither
    // the field's ground nor the window's colour, that is, a frame pixel.
    const auto framed = [&](const QImage &shot, QPoint from, QPoint step) {
        for (int i = 0; i < 8; ++i, from += step)
            if (shot.pixel(from) != ground && shot.pixel(from) != face)
                return true;
        return false;
    };
    // The lambda is called again on each retry, so every attempt takes a fresh grab; the wait
    // gives up after 2000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const QImage shot = window->screen()->grabWindow(window->winId()).toImage();
            // Scales the field's logical box to the grab's device pixels, as columnsOf does for
            // the chart.
            const qreal ratio = shot.width() / qreal(window->width());
            const QRect box(result->mapTo(window, QPoint(0, 0)) * ratio, result->size() * ratio);
            const QPoint middle = box.center();
            return framed(shot, {box.left() - 4, middle.y()}, {1, 0})
                && framed(shot, {box.right() + 4, middle.y()}, {-1, 0})
                && framed(shot, {middle.x(), box.top() - 4}, {0, 1})
                && framed(shot, {middle.x(), box.bottom() + 4}, {0, -1});
        }(),
        2000);
}

PROGRAM_TEST_MAIN(TestMoneyValueWindow)
#include "tst_moneyvaluewindow.moc"
