/*
 * Owns the program's four windows, each made when first asked for by its getter and held in a
 * QPointer that reads null once the window is gone. Each getter connects the new window's requests
 * back here: listenTo sends show, activate, unload and close requests through load() and
 * unload(Form), which map a Form value to a window. Unloading hides the window, schedules its
 * deletion and emits ended() once no window is left. The program follows its own active window
 * through show, activate and the application's focus changes, and tells the main window when it
 * becomes active.
 */
#include "windows/program.h"

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "moneyvaluewindow/moneyvaluewindow.h"
#include "moneyvaluewindow/tableupdate.h"

#include "moneyvalue/moneyvalue.h"

#include <QGuiApplication>
#include <QWindow>

Program::Program(const QLocale &numberLocale) : locale(numberLocale)
{
    // A window activated by a click, not through show or activate, is followed here too.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Program::focusWindowChanged);
}

Program::~Program()
{
    // Deleting a null QPointer's data does nothing, so windows already unloaded are skipped; those
    // whose deleteLater has not yet run are deleted from the unloading list.
    delete moneyValueWindow.data();
    delete aboutWindow.data();
    delete secondaryDisplay.data();
    delete mainWindow.data();
    for (const QPointer<QWidget> &form : std::as_const(unloading))
        delete form.data();
}

void Program::start()
{
    show(form1());
}

void Program::startMoneyValue()
{
    show(moneyValue());
}

void Program::startMoneyValue(const QString &amount, int fromYear, std::optional<int> toYear)
{
    MoneyValueWindow *window = moneyValue();
    window->fill(amount, fromYear, toYear);
    show(window);
}

void Program::startConversion(const QString &amount, Direction direction)
{
    Form1 *window = form1();
    window->showConversion(amount, direction);
    show(window);
}

void Program::openMoneyValue(const QString &amount, Direction direction)
{
    MoneyValueWindow *window = moneyValue();
    // The start year follows the direction: marks count from lastMarkYear, euros from the last
    // year of the loaded index.
    window->fill(amount, direction == Direction::MarksToEuros ? lastMarkYear : window->index().lastYear());
    show(window);
}

Form1 *Program::form1()
{
    if (!mainWindow) {
        mainWindow = new Form1(module, locale);
        listenTo(mainWindow, Form::Form1);
        connect(mainWindow, &Form1::mirrorTextWritten, this,
                [this](const QString &text) { form2()->Label1->setCaption(text); });
        connect(mainWindow, &Form1::moneyValueRequested, this, &Program::openMoneyValue);
    }
    return mainWindow;
}

Form2 *Program::form2()
{
    if (!secondaryDisplay) {
        secondaryDisplay = new Form2;
        listenTo(secondaryDisplay, Form::Form2);
        // Setting the value from code: Check1 reports no mouse-up for it.
        connect(secondaryDisplay, &Form2::check1ClearRequested, this, [this] {
            // The main window may have been unloaded meanwhile.
            if (mainWindow)
                mainWindow->Check1->setChecked(false);
        });
    }
    return secondaryDisplay;
}

frmAbout *Program::about()
{
    if (!aboutWindow) {
        aboutWindow = new frmAbout;
        listenTo(aboutWindow, Form::frmAbout);
        connect(aboutWindow, &frmAbout::check2ClearRequested, this, [this] {
            if (mainWindow)
                mainWindow->Check2->setChecked(false);
        });
    }
    return aboutWindow;
}

MoneyValueWindow *Program::moneyValue()
{
    if (!moneyValueWindow) {
        moneyValueWindow = new MoneyValueWindow(chooseIndex(indexFile), locale);
        connect(moneyValueWindow, &TopLevelWindow::closeRequested, this, &Program::unloadMoneyValue);
        // The path is copied now; a later setIndexFile does not change what this choice reads.
        moneyValueWindow->tableChoice = [file = indexFile] { return chooseIndex(file); };
        // Empty values leave the update's own source and table as they are.
        if (!updateUrl.isEmpty())
            moneyValueWindow->tableUpdate->setTableUrl(updateUrl);
        if (!indexFile.isEmpty())
            moneyValueWindow->tableUpdate->setGivenTable(indexFile);
    }
    return moneyValueWindow;
}

void Program::listenTo(FormWindow *form, Form which)
{
    // A form asked for by a handler is loaded first, so showing an unloaded form makes it.
    connect(form, &FormWindow::showRequested, this, [this](Form other) { show(load(other)); });
    connect(form, &FormWindow::activateRequested, this, [this](Form other) { activate(load(other)); });
    connect(form, &FormWindow::unloadRequested, this, qOverload<Form>(&Program::unload));
    // Closing the main window is its own handler's to answer.
    if (which != Form::Form1)
        connect(form, &TopLevelWindow::closeRequested, this, [this, which] { unload(which); });
}

QWidget *Program::load(Form form)
{
    switch (form) {
    case Form::Form1:
        return form1();
    case Form::Form2:
        return form2();
    case Form::frmAbout:
        return about();
    case Form::MoneyValue:
        // After the switch, so any other value also gets the Rahanarvo window.
        break;
    }
    return moneyValue();
}

void Program::unload(Form form)
{
    switch (form) {
    case Form::Form1:
        return unloadForm1();
    case Form::Form2:
        return unloadForm2();
    case Form::frmAbout:
        return unloadAbout();
    case Form::MoneyValue:
        break;
    }
    unloadMoneyValue();
}

Form1 *Program::loadedForm1() const
{
    return mainWindow;
}

Form2 *Program::loadedForm2() const
{
    return secondaryDisplay;
}

frmAbout *Program::loadedAbout() const
{
    return aboutWindow;
}

MoneyValueWindow *Program::loadedMoneyValue() const
{
    return moneyValueWindow;
}

void Program::unloadForm1()
{
    // The member is nulled before the window goes, so the check for loaded windows in
    // unload(QWidget *) already counts it as unloaded; a null member makes the call do nothing.
    unload(std::exchange(mainWindow, nullptr));
}

void Program::unloadForm2()
{
    unload(std::exchange(secondaryDisplay, nullptr));
}

void Program::unloadAbout()
{
    unload(std::exchange(aboutWindow, nullptr));
}

void Program::unloadMoneyValue()
{
    unload(std::exchange(moneyValueWindow, nullptr));
}

bool Program::isLoaded(const QWidget *form) const
{
    // A null pointer never counts, though every unloaded member is null.
    return form && (form == mainWindow || form == secondaryDisplay || form == aboutWindow
                    || form == moneyValueWindow);
}

void Program::show(QWidget *form)
{
    // A window made by this show is put on top of the others already; raising
    // it before its first expose would only cost a round trip.
    const bool existed = form->testAttribute(Qt::WA_WState_Created);
    form->show();
    if (existed)
        form->raise();
    // A window shown only to hand the focus straight back asks the platform
    // for nothing, so a late activation of it cannot win.
    if (!form->testAttribute(Qt::WA_ShowWithoutActivating))
        form->activateWindow();
    becameActive(form);
}

void Program::activate(QWidget *form)
{
    form->activateWindow();
    becameActive(form);
}

void Program::unload(QWidget *form)
{
    if (!form)
        return;
    const bool wasActive = form == activeForm;
    form->hide();
    // Handlers unload the window whose event they are handling.
    form->deleteLater();
    // Entries whose deletion has already run are dropped so the list does not grow with each
    // unload; the destructor deletes whatever is still pending.
    unloading.removeAll(nullptr);
    unloading.append(form);

    // Only when all four are gone: unloading Form2 while Form1 stays loaded does not end the
    // program.
    if (!mainWindow && !secondaryDisplay && !aboutWindow && !moneyValueWindow) {
        emit ended();
        return;
    }
    // What a desktop does when the active window goes: the main window takes over.
    if (wasActive && mainWindow && mainWindow->isVisible())
        activate(mainWindow);
}

void Program::becameActive(QWidget *form)
{
    // Repeats are ignored, so Form_Activate runs once each time the main window becomes active,
    // not on every show of it.
    if (!form || form == activeForm)
        return;
    activeForm = form;
    if (form == mainWindow)
        mainWindow->Form_Activate();
}

void Program::focusWindowChanged(QWindow *window)
{
    for (QWidget *form : {static_cast<QWidget *>(mainWindow), static_cast<QWidget *>(secondaryDisplay),
                          static_cast<QWidget *>(aboutWindow), static_cast<QWidget *>(moneyValueWindow)}) {
        // A null window, focus gone to another program, leaves activeForm as it was.
        if (form && window && form->windowHandle() == window)
            becameActive(form);
    }
}
