// Long random use of the three real windows, and many openings and closings of
// the secondary ones. The test command runs short versions; scripts/bench.sh
// runs the same code for a million steps and ten thousand openings through
// KOLIKKOMAT_ENDURANCE_STEPS and KOLIKKOMAT_ENDURANCE_CYCLES.

#include "programtest.h"
#include "testseed.h"

#include "calculator/numbertext.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <string>

// AddressSanitizer holds freed memory back in quarantine, so resident memory
// grows with every opening there; LeakSanitizer looks for leaks instead.
#if defined(__SANITIZE_ADDRESS__)
#define KOLIKKOMAT_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOLIKKOMAT_ADDRESS_SANITIZER
#endif
#endif

namespace {
// What repeated openings of a window may add to resident memory once it has settled.
constexpr long maxResidentGrowthKiB = 1024;

// Returns the variable only when it parses as an integer above zero. Unset, non-numeric, zero or
// negative values all give the fallback, so KOLIKKOMAT_ENDURANCE_STEPS=0 still runs 4000 steps.
int fromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Resident set size of this process in KiB.
long residentKiB()
{
    // Linux only. The status line reads like "VmRSS:   12345 kB": substr(6) drops the label, and
    // stol skips the spaces and stops at " kB". The result is -1 when no such line is found.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Unloaded windows are deleted later, by an event loop; the test runs none.
void deleteUnloadedWindows()
{
    // Delivers the deleteLater requests pending for every object. Without this, deleted windows
    // would still be counted by formWindowsAlive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's windows that still exist, loaded or waiting to be deleted.
int formWindowsAlive()
{
    // Counts the top-level widgets whose dynamic type derives from FormWindow. Each match adds the
    // bool as 0 or 1.
    int alive = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        alive += dynamic_cast<FormWindow *>(widget) != nullptr;
    return alive;
}

// The About window's scrolling line is 30 spaces followed by this message. checkState accepts any
// rotation of it.
const QString aboutLineAtLoad = QString(30, QLatin1Char(' '))
    + QStringLiteral("Jos löydät ohjelmasta jotain virheitä niin ilmoitatko "
                     "sähköpostilla niin yritän korjata bugit.");

// What the windows and check boxes must show, followed step by step from the
// actions alone; the display is checked by its shape instead.
struct ExpectedWindows
{
    bool form2Loaded = false;
    bool form2Shown = false;
    QString mirror;
    bool aboutLoaded = false;
    bool check1 = false;
    bool check2 = false;
    bool option1 = false;
    // Starts true. A comma disables the convert button; a number key, a clear or a change of
    // direction enables it again.
    bool convertEnabled = true;

    // Any write to the mirror leaves Form2 loaded, whether or not it is shown.
    void mirrorWritten(const QString &display)
    {
        form2Loaded = true;
        mirror = display;
    }
    void form2Unloaded()
    {
        // Both flags become false together, because an unloaded Form2 can no longer be shown.
        form2Loaded = form2Shown = false;
        // A window loaded again starts with an empty display.
        mirror.clear();
    }
};

// "" or " ", then digits with at most one comma anywhere among them.
const QString entryPattern = QStringLiteral(" ?[0-9]*,?[0-9]*");
// Accepts figures such as 16,8187926461511 or -1,5E+20: an optional minus, digits, an optional
// comma part and an optional exponent.
const QString numberPattern = QStringLiteral("-?[0-9]+(?:,[0-9]+)?(?:E[+-][0-9]+)?");

// Empty when the display text and the flags are a state the handlers can reach.
QString checkDisplay(const QString &display, const Module1 &module, const QLocale &locale)
{
    // Static, so each pattern is compiled once across all the steps. Anchoring makes the whole
    // display match, not just a piece of it.
    static const QRegularExpression entry(QRegularExpression::anchoredPattern(entryPattern));
    // A result reads entry, unit, CR, "= ", figure, unit, for example "100 mk \r= 16,8187926461511
    // eur ". Groups 1 to 4 capture the entry, the source unit, the figure and the target unit.
    static const QRegularExpression result(QRegularExpression::anchoredPattern(
        QStringLiteral("(%1) (mk|eur) \r= (%2) (eur|mk) ").arg(entryPattern, numberPattern)));

    if (entry.match(display).hasMatch()) {
        // A comma is only ever keyed with commaEntered set, and it stays set
        // until a clear or a conversion, which leave no entry with a comma.
        if (module.converted == 0 && module.commaEntered == 0 && display.contains(QLatin1Char(',')))
            return QStringLiteral("a comma in an entry without commaEntered");
        // An empty string means the state is consistent.
        return {};
    }
    const QRegularExpressionMatch match = result.match(display);
    if (!match.hasMatch())
        return QStringLiteral("the display has no possible shape");
    if (module.converted != 1)
        return QStringLiteral("a result with converted 0");
    // Marks convert to euros and euros to marks, so the target unit must be the other one.
    const bool toEuros = match.captured(2) == QLatin1String("mk");
    if (toEuros != (match.captured(4) == QLatin1String("eur")))
        return QStringLiteral("the units do not match");
    const std::optional<double> amount = readNumber(match.captured(1), locale);
    if (!amount)
        return QStringLiteral("a result of an amount that does not read");
    // Recomputes the result from the entry. It must match the shown figure exactly as writeNumber
    // writes it in the same locale, as 100 mk gives 16,8187926461511.
    const double converted = toEuros ? *amount / conversionFactor : *amount * conversionFactor;
    if (match.captured(3) != writeNumber(converted, locale))
        return QStringLiteral("the result is not the amount converted");
    return {};
}

// The user actions the random walk picks from; perform runs each one.
enum class Action {
    NumberKey,
    Comma,
    Convert,
    Clear,
    Option1,
    Option2,
    Check1Mouse,
    Check1OtherButton,
    Check1Space,
    Check2Mouse,
    Check2Space,
    Poista,
    KeyOnPoista,
    Form2CloseBox,
    AboutOk,
    AboutEnterOrEsc,
    AboutCloseBox,
    TimerTick,
    Quit,
    Form1CloseBox,
};

struct WeightedAction
{
    // name appears in the failure report's list of recent actions. weight is the action's share of
    // the random picks.
    Action action;
    const char *name;
    int weight;
};

// Keying dominates, as in real use; quitting is rare, as each restarts the program.
const WeightedAction actions[] = {
    {Action::NumberKey, "number key", 300},
    {Action::Comma, "comma", 50},
    {Action::Convert, "convert", 80},
    {Action::Clear, "clear", 50},
    {Action::Option1, "Option1", 20},
    {Action::Option2, "Option2", 20},
    {Action::Check1Mouse, "Check1 by mouse", 40},
    {Action::Check1OtherButton, "Check1 other mouse button", 10},
    {Action::Check1Space, "Check1 by Space", 20},
    {Action::Check2Mouse, "Check2 by mouse", 30},
    {Action::Check2Space, "Check2 by Space", 20},
    {Action::Poista, "Poista", 20},
    {Action::KeyOnPoista, "key on Poista", 10},
    {Action::Form2CloseBox, "Form2 close box", 10},
    {Action::AboutOk, "OK", 20},
    {Action::AboutEnterOrEsc, "Enter or Esc in About", 10},
    {Action::AboutCloseBox, "About close box", 10},
    {Action::TimerTick, "timer tick", 80},
    {Action::Quit, "quit", 1},
    {Action::Form1CloseBox, "Form1 close box", 1},
};

// Picks any of the three buttons with equal odds, for handlers that must act on each of them.
Qt::MouseButton anyButton(QRandomGenerator &random)
{
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    return buttons[random.bounded(3)];
}
} // namespace

class TestEndurance : public QObject
{
    Q_OBJECT

private slots:
    // Runs a long seeded random walk over the windows and compares each step with a model of what
    // the step should do.
    void randomUseKeepsTheStateConsistent();
    // One row opens and closes Form2 through Check1; the other opens and closes the About window
    // through Check2.
    void openAndCloseRepeatedly_data();
    void openAndCloseRepeatedly();

private:
    // Runs one action on the real windows and follows it in the expectation;
    // false when it cannot run in the present state.
    bool perform(Action action, Program &program, ExpectedWindows &expected, QRandomGenerator &random);
    QString checkState(Program &program, const ExpectedWindows &expected);

    // Counts the Program::ended signals seen during the last quit. The walk requires exactly one.
    int endedSignals = 0;
};

// Form1 must be loaded; the walk keeps it so by restarting the program after every quit. Actions
// that need Form2 shown or About loaded return false when that window is missing, so the caller
// picks again.
bool TestEndurance::perform(Action action, Program &program, ExpectedWindows &expected, QRandomGenerator &random)
{
    Form1 *form1 = program.loadedForm1();
    Form2 *form2 = program.loadedForm2();
    frmAbout *about = program.loadedAbout();
    // Read after the click, so the model copies into the mirror what the handler actually wrote.
    // checkDisplay validates that text separately.
    const auto display = [form1] { return form1->displayText(); };

    switch (action) {
    case Action::NumberKey: {
        QPushButton *const keys[] = {form1->Command1, form1->command2, form1->Command3, form1->Command4,
            form1->Command5, form1->Command6, form1->Command7, form1->Command8, form1->Command9, form1->Command10,
            form1->Command11, form1->Command12};
        // bounded(12) yields 0 to 11, so each of the twelve number keys is equally likely.
        click(keys[random.bounded(12)]);
        expected.convertEnabled = true;
        expected.mirrorWritten(display());
        return true;
    }
    case Action::Comma:
        click(form1->Command13);
        expected.convertEnabled = false;
        expected.mirrorWritten(display());
        return true;
    case Action::Convert:
        // A disabled button takes no click; then nothing at all happens.
        click(form1->Command14);
        // The model updates the mirror on a conversion only when the button was enabled and Check1
        // is checked.
        if (expected.convertEnabled && expected.check1)
            expected.mirrorWritten(display());
        return true;
    case Action::Clear:
        click(form1->Command15, anyButton(random));
        expected.convertEnabled = true;
        expected.mirrorWritten(QStringLiteral(" "));
        return true;
    case Action::Option1:
    case Action::Option2: {
        const bool toOption1 = action == Action::Option1;
        // A change of direction clears the entry and re-enables convert.
        click(toOption1 ? form1->Option1 : form1->Option2);
        // Clicking the option already selected reports no click.
        if (toOption1 != expected.option1) {
            expected.option1 = toOption1;
            expected.convertEnabled = true;
            expected.mirrorWritten(QStringLiteral(" "));
        }
        return true;
    }
    case Action::Check1Mouse:
    case Action::Check1OtherButton:
        if (action == Action::Check1Mouse) {
            click(form1->Check1);
            expected.check1 = !expected.check1;
        } else {
            // Runs the mouse-up handler with the value unchanged.
            click(form1->Check1, random.bounded(2) ? Qt::RightButton : Qt::MiddleButton);
        }
        // After a mouse-up on Check1, checked means Form2 is shown with the current display;
        // unchecked means Form2 is unloaded.
        if (expected.check1) {
            expected.mirrorWritten(display());
            expected.form2Shown = true;
        } else {
            expected.form2Unloaded();
        }
        return true;
    // Space toggles Check1 without the mouse-up handler, so the model leaves Form2 as it was.
    case Action::Check1Space:
        QTest::keyClick(form1->Check1, Qt::Key_Space);
        expected.check1 = !expected.check1;
        return true;
    case Action::Check2Mouse:
    case Action::Check2Space:
        if (action == Action::Check2Mouse)
            click(form1->Check2);
        else
            QTest::keyClick(form1->Check2, Qt::Key_Space);
        expected.check2 = !expected.check2;
        // The About window is loaded exactly while Check2 is checked.
        expected.aboutLoaded = expected.check2;
        return true;
    case Action::Poista:
        if (!form2 || !form2->isVisible())
            return false;
        click(form2->Command1, anyButton(random));
        expected.form2Unloaded();
        // Poista both unloads Form2 and unchecks Check1.
        expected.check1 = false;
        return true;
    case Action::KeyOnPoista: {
        if (!form2 || !form2->isVisible())
            return false;
        // The model expects none of these keys on Poista to change anything, so checkState
        // requires the state to be unchanged.
        const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_P};
        QTest::keyClick(form2->Command1, keys[random.bounded(4)]);
        return true;
    }
    case Action::Form2CloseBox:
        if (!form2 || !form2->isVisible())
            return false;
        // The close box unloads Form2 but leaves Check1 checked.
        form2->close();
        expected.form2Unloaded();
        return true;
    case Action::AboutOk:
    case Action::AboutEnterOrEsc:
        if (!about)
            return false;
        if (action == Action::AboutOk)
            click(about->cmdOK);
        else
            QTest::keyClick(about, random.bounded(2) ? Qt::Key_Return : Qt::Key_Escape);
        // OK, Enter and Esc uncheck Check2 as they unload About. The close box below leaves Check2
        // checked.
        expected.check2 = false;
        expected.aboutLoaded = false;
        return true;
    case Action::AboutCloseBox:
        if (!about)
            return false;
        about->close();
        expected.aboutLoaded = false;
        return true;
    case Action::TimerTick:
        if (!about)
            return false;
        // Calls the timer handler directly, so the line scrolls without waiting for the real
        // timer. checkState then checks that the line is still a rotation.
        about->Timer1_Timer();
        return true;
    case Action::Quit:
    case Action::Form1CloseBox: {
        // The spy is made before the quit, so an ended signal emitted inside the click or close is
        // counted. The model is reset because the walk starts a fresh program next.
        QSignalSpy ended(&program, &Program::ended);
        if (action == Action::Quit)
            click(form1->Command16);
        else
            form1->close();
        endedSignals = int(ended.count());
        expected = ExpectedWindows();
        return true;
    }
    }
    return false;
}

// Returns the first mismatch as text, or an empty string when the state is consistent. It checks
// the display first, then Form1's controls, then Form2, then About, then any stray windows.
QString TestEndurance::checkState(Program &program, const ExpectedWindows &expected)
{
    Form1 *form1 = program.loadedForm1();
    Form2 *form2 = program.loadedForm2();
    frmAbout *about = program.loadedAbout();
    if (!form1)
        return QStringLiteral("the main window is not loaded");

    if (const QString error = checkDisplay(form1->displayText(), program.module1(), program.numberLocale());
        !error.isEmpty()) {
        return error;
    }
    if (form1->Check1->isChecked() != expected.check1 || form1->Check2->isChecked() != expected.check2)
        return QStringLiteral("a check box changed unexpectedly");
    // Exactly one option is checked, so Option2 must always be the opposite of Option1.
    if (form1->Option1->isChecked() != expected.option1 || form1->Option2->isChecked() == expected.option1)
        return QStringLiteral("the direction options are wrong");
    if (form1->Command14->text()
        != (expected.option1 ? QStringLiteral("Muuta markoiksi") : QStringLiteral("Muuta euroiksi")))
        return QStringLiteral("the convert caption does not name the direction");
    if (form1->Command14->isEnabled() != expected.convertEnabled)
        return QStringLiteral("the convert button is %1").arg(expected.convertEnabled ? "disabled" : "enabled");

    // Loaded means the program still holds the window, whether or not it is visible.
    if (bool(form2) != expected.form2Loaded)
        return QStringLiteral("Form2 is %1loaded").arg(form2 ? "" : "not ");
    if (form2 && form2->isVisible() != expected.form2Shown)
        return QStringLiteral("Form2 is %1shown").arg(form2->isVisible() ? "" : "not ");
    if (form2 && form2->Label1->caption() != expected.mirror)
        return QStringLiteral("the mirror reads \"%1\", not \"%2\"").arg(form2->Label1->caption(), expected.mirror);

    if (bool(about) != expected.aboutLoaded)
        return QStringLiteral("the About window is %1loaded").arg(about ? "" : "not ");
    if (about && !about->isVisible())
        return QStringLiteral("the About window is loaded but hidden");
    if (about) {
        // A string of the same length is a rotation of s exactly when it occurs in s+s; for
        // example, "bca" occurs in "abcabc".
        if (about->scrollText.size() != aboutLineAtLoad.size()
            || !(aboutLineAtLoad + aboutLineAtLoad).contains(about->scrollText))
            return QStringLiteral("the scrolling line is no rotation of its start");
        // Text2 may be empty; otherwise it must show the current scrolling line.
        if (!about->Text2->text().isEmpty() && about->Text2->text() != about->scrollText)
            return QStringLiteral("Text2 does not show the scrolling line");
    }
    // No window that was unloaded may still be on the screen.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // A window the program has unloaded may still exist while awaiting deletion, but it must
        // not be visible.
        if (dynamic_cast<FormWindow *>(widget) && widget->isVisible() && !program.isLoaded(widget))
            return QStringLiteral("an unloaded %1 is still shown").arg(widget->objectName());
    }
    return {};
}

void TestEndurance::randomUseKeepsTheStateConsistent()
{
    const int steps = fromEnvironment("KOLIKKOMAT_ENDURANCE_STEPS", 4000);
    qInfo("%d steps", steps);
    // The seed goes into every failure message, so a failing walk can be named again.
    const quint32 seed = testSeed(QRandomGenerator::global()->generate());
    QRandomGenerator random(seed);
    int totalWeight = 0;
    for (const WeightedAction &entry : actions)
        totalWeight += entry.weight;

    auto program = std::make_unique<Program>(finnishLocale());
    QVERIFY(startAndWaitActive(*program));
    const long residentAtStart = residentKiB();
    ExpectedWindows expected;
    std::deque<const char *> recent;
    int restarts = 0;

    for (int step = 1; step <= steps; ++step) {
        const WeightedAction *chosen = nullptr;
        do {
            // Chooses by weight: pick falls in [0, 802), and weights are subtracted until pick
            // lies inside an entry. For example, pick 320 passes number key (300) and lands on
            // comma, since 20 < 50.
            int pick = int(random.bounded(totalWeight));
            chosen = std::begin(actions);
            while (pick >= chosen->weight)
                pick -= (chosen++)->weight;
        } while (!perform(chosen->action, *program, expected, random));
        // What the event loop does between two user actions: the window
        // system's own events (exposures, activations) are handled too.
        QCoreApplication::processEvents();

        recent.push_back(chosen->name);
        // Keeps only the last 12 actions for the report.
        if (recent.size() > 12)
            recent.pop_front();
        const auto failure = [&](const QString &error) {
            QStringList names;
            for (const char *name : recent)
                names << QLatin1String(name);
            // The CR is shown as \r, so the message stays on one line. toLocal8Bit yields the
            // bytes that QFAIL needs.
            return QStringLiteral("step %1 (seed %2): %3; display \"%4\"; last actions: %5")
                .arg(step)
                .arg(seed)
                .arg(error,
                    program->loadedForm1()
                        ? program->loadedForm1()->displayText().replace(QLatin1Char('\r'), QLatin1String("\\r"))
                        : QString(),
                    names.join(QStringLiteral(", ")))
                .toLocal8Bit();
        };

        // A quit must unload all three windows and emit ended exactly once. Then the program is
        // destroyed, deletions are flushed, and no FormWindow may remain before a new program
        // starts. checkState is skipped for that step.
        if (chosen->action == Action::Quit || chosen->action == Action::Form1CloseBox) {
            if (program->loadedForm1() || program->loadedForm2() || program->loadedAbout() || endedSignals != 1)
                QFAIL(failure(QStringLiteral("quitting did not unload every window and end once")).constData());
            program.reset();
            deleteUnloadedWindows();
            if (formWindowsAlive() != 0)
                QFAIL(failure(QStringLiteral("a window outlived the program")).constData());
            program = std::make_unique<Program>(finnishLocale());
            QVERIFY(startAndWaitActive(*program));
            ++restarts;
            continue;
        }
        if (const QString error = checkState(*program, expected); !error.isEmpty())
            QFAIL(failure(error).constData());

        // Every 64 steps, after the flush, at most three FormWindows may be alive: one each of
        // Form1, Form2 and About.
        if (step % 64 == 0) {
            deleteUnloadedWindows();
            if (formWindowsAlive() > 3)
                QFAIL(failure(QStringLiteral("unloaded windows pile up")).constData());
        }
    }
    // Resident memory is only reported here, never checked; the growth limit is applied in
    // openAndCloseRepeatedly.
    deleteUnloadedWindows();
    qInfo("%d steps done, %d restarts; resident at the start %ld KiB, at the end %ld KiB", steps, restarts,
          residentAtStart, residentKiB());
}

void TestEndurance::openAndCloseRepeatedly_data()
{
    QTest::addColumn<bool>("about");
    QTest::newRow("Form2 by Check1") << false;
    QTest::newRow("frmAbout by Check2") << true;
}

void TestEndurance::openAndCloseRepeatedly()
{
    QFETCH(bool, about);
    const int cycles = fromEnvironment("KOLIKKOMAT_ENDURANCE_CYCLES", 150);
    // Memory settles within the first few dozen openings; the rest must not grow it.
    const int settled = std::clamp(cycles / 3, 1, 100);
    START_PROGRAM(program);
    QCheckBox *check = about ? program.form1()->Check2 : static_cast<QCheckBox *>(program.form1()->Check1);
    const auto loaded
        = [&]() -> QWidget * { return about ? static_cast<QWidget *>(program.loadedAbout()) : program.loadedForm2(); };

    long residentAfterSettling = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        // Each cycle clicks twice: the first click must leave the window loaded and visible, and
        // the second must unload it.
        click(check);
        QCoreApplication::processEvents();
        QVERIFY2(loaded() && loaded()->isVisible(), qPrintable(QStringLiteral("not opened at cycle %1").arg(cycle)));
        click(check);
        QCoreApplication::processEvents();
        QVERIFY2(!loaded(), qPrintable(QStringLiteral("not closed at cycle %1").arg(cycle)));
        // Checks only every tenth cycle and at the settling cycle. After the flush, only Form1 may
        // remain.
        if (cycle % 10 == 0 || cycle == settled) {
            deleteUnloadedWindows();
            QCOMPARE(formWindowsAlive(), 1);
        }
        if (cycle == settled)
            residentAfterSettling = residentKiB();
    }
    deleteUnloadedWindows();
    const long residentAtEnd = residentKiB();
    // Only the cycles after settling count; at the defaults that is 100 openings, which may add at
    // most 1024 KiB. Under AddressSanitizer the growth is printed but not checked.
    const long growth = residentAtEnd - residentAfterSettling;
    qInfo("resident after %d openings: %ld KiB, after %d: %ld KiB, growth %ld KiB", settled, residentAfterSettling,
        cycles, residentAtEnd, growth);
#ifndef KOLIKKOMAT_ADDRESS_SANITIZER
    QVERIFY2(growth <= maxResidentGrowthKiB,
             qPrintable(QStringLiteral("%1 KiB of growth over %2 openings").arg(growth).arg(cycles - settled)));
#endif
}

PROGRAM_TEST_MAIN(TestEndurance)

#include "tst_endurance.moc"
