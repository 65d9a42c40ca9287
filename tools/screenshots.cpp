// Pictures of the windows for the README, drawn by the program's own
// widgets: screenshots <folder>
#include "tests/finnishlocale.h"
#include "desktop/application.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "moneyvaluewindow/moneyvaluefields.h"
#include "moneyvaluewindow/moneyvaluewindow.h"
#include "windows/program.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    configureApplication();
    // Pictures go to the folder named by the first argument, or to the current directory when none
    // is given.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));

    Program program(finnishLocale());
    program.start();
    Form1 *form1 = program.form1();
    // Exits with 1 if the main window is never exposed, since an unshown window cannot be grabbed.
    if (!QTest::qWaitForWindowExposed(form1))
        return 1;
    // Enters 1 and 00, converts, then opens the secondary display and the about window. A mouse
    // click sends both press and release, so Check1's mouse-up handler runs too.
    for (QAbstractButton *key : {static_cast<QAbstractButton *>(form1->Command1), static_cast<QAbstractButton *>(form1->Command11),
                                 static_cast<QAbstractButton *>(form1->Command14), static_cast<QAbstractButton *>(form1->Check1),
                                 static_cast<QAbstractButton *>(form1->Check2)})
        QTest::mouseClick(key, Qt::LeftButton);
    frmAbout *about = program.about();
    // Calls the about window's timer handler forty times, as forty ticks would, before the picture
    // is taken.
    for (int tick = 0; tick < 40; ++tick)
        about->Timer1_Timer();
    // Statistics Finland's own worked example.
    program.openMoneyValue(QStringLiteral("5"), Direction::MarksToEuros);
    MoneyValueWindow *moneyValue = program.loadedMoneyValue();
    moneyValue->fromYear->setText(QStringLiteral("1970"));
    moneyValue->toYear->setText(QStringLiteral("2021"));
    // Leaves no selection highlight in the picture of the amount field.
    moneyValue->amount->deselect();
    // Lets pending events and repaints run before the windows are grabbed.
    QTest::qWait(300);

    // The && chain stops at the first save that fails, and the program then exits with 1.
    const bool saved = form1->grab().save(folder.filePath(QStringLiteral("form1.png")))
                       && program.form2()->grab().save(folder.filePath(QStringLiteral("form2.png")))
                       && about->grab().save(folder.filePath(QStringLiteral("frmabout.png")))
                       && moneyValue->grab().save(folder.filePath(QStringLiteral("rahanarvo.png")));
    return saved ? 0 : 1;
}
