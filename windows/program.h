#pragma once

#include "calculator/conversion.h"
#include "calculator/module1.h"
#include "windows/formwindow.h"

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <optional>

class Form1;
class Form2;
class frmAbout;
class MoneyValueWindow;
class QWidget;
class QWindow;

// The program's windows and the module they share: what VB's runtime did for
// the forms. A window is loaded when first needed, as VB loads a form at the
// first use of it or of one of its controls (form1(), form2() …, also for what
// the forms ask by their signals), and destroyed when unloaded; the title-bar
// close box unloads it. The program ends when no window is loaded.
class Program : public QObject
{
    Q_OBJECT

public:
    explicit Program(const QLocale &numberLocale);
    ~Program() override;

    // Loads and shows the main window.
    void start();
    // Shows the Rahanarvo window alone: closing it ends the program.
    void startMoneyValue();
    // The same, filled in with the amount and the years; no end year means
    // the table's latest.
    void startMoneyValue(const QString &amount, int fromYear, std::optional<int> toYear);
    // Shows the main window with the amount converted, as though keyed in.
    void startConversion(const QString &amount, Direction direction);
    // Shows the Rahanarvo window with an amount keyed in the main window, in
    // the money of the direction's start: marks of 2001 or euros of the
    // latest year.
    void openMoneyValue(const QString &amount, Direction direction);
    // The index table given on the command line; read when the Rahanarvo
    // window is first loaded.
    void setIndexFile(const QString &path) { indexFile = path; }
    // Where the Rahanarvo window's update fetches from, given with --osoite;
    // empty for Statistics Finland.
    void setUpdateUrl(const QUrl &url) { updateUrl = url; }

    // These load the window when it is not loaded.
    Form1 *form1();
    Form2 *form2();
    frmAbout *about();
    MoneyValueWindow *moneyValue();

    bool isLoaded(const QWidget *form) const;
    Form1 *loadedForm1() const;
    Form2 *loadedForm2() const;
    frmAbout *loadedAbout() const;
    MoneyValueWindow *loadedMoneyValue() const;

    // Unloading a window that is not loaded does nothing.
    void unloadForm1();
    void unloadForm2();
    void unloadAbout();
    void unloadMoneyValue();

    // Shows a window modeless and makes it the program's active window.
    void show(QWidget *form);
    // Makes a loaded window the program's active window and gives it the focus.
    void activate(QWidget *form);

    Module1 &module1() { return module; }
    const QLocale &numberLocale() const { return locale; }

signals:
    // No window is loaded any more.
    void ended();

private:
    // What a form's handlers ask of the windows, and its close box.
    void listenTo(FormWindow *form, Form which);
    QWidget *load(Form form);
    void unload(Form form);
    void unload(QWidget *form);
    void becameActive(QWidget *form);
    void focusWindowChanged(QWindow *window);

    Module1 module;
    QLocale locale;
    QPointer<Form1> mainWindow;
    QPointer<Form2> secondaryDisplay;
    QPointer<frmAbout> aboutWindow;
    QPointer<MoneyValueWindow> moneyValueWindow;
    QString indexFile;
    QUrl updateUrl;
    // The program's own idea of its active window: it changes only when one
    // of its windows becomes active, not when the user visits another program.
    QPointer<QWidget> activeForm;
    QList<QPointer<QWidget>> unloading;
};
