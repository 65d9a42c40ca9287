// Run from a folder with neither the help nor the update module beside it,
// as a program installed without them would be.
#include "programtest.h"
#include "urlcatcher.h"

#include "indexupdate/updatemodule.h"
#include "desktop/help.h"
#include "moneyvaluewindow/moneyvaluewindow.h"
#include "moneyvaluewindow/tableupdate.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

class TestHelpMissing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void f1SaysTheHelpIsMissing_data();
    void f1SaysTheHelpIsMissing();
    void updateSaysTheModuleIsMissing();

private:
    UrlCatcher desktop;
};

void TestHelpMissing::init()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "openUrl");
}

void TestHelpMissing::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    desktop.opened.clear();
}

void TestHelpMissing::f1SaysTheHelpIsMissing_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Form1") << "Form1";
    QTest::newRow("Form2") << "Form2";
    QTest::newRow("frmAbout") << "frmAbout";
}

void TestHelpMissing::f1SaysTheHelpIsMissing()
{
    QFETCH(QString, window);
    QVERIFY2(!QFileInfo::exists(helpFilePath()), qPrintable(helpFilePath()));
    START_PROGRAM(program);
    QWidget *target = openedWindow(program, window);
    QVERIFY(target && target->isVisible());
    target->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(target));

    QTest::keyClick(target->windowHandle(), Qt::Key_F1);

    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = target->findChild<QMessageBox *>()) && box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("Ohjetta ei löydy: tiedostoa %1 ei ole.").arg(helpFilePath()));
    QVERIFY(box->windowHandle()->isExposed());
    QVERIFY(desktop.opened.isEmpty());
    // Enter closes it, and the window stays.
    QVERIFY(QTest::qWaitForWindowActive(box));
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!target->findChild<QMessageBox *>());
    QVERIFY(program.isLoaded(target) && target->isVisible());
}

void TestHelpMissing::updateSaysTheModuleIsMissing()
{
    QVERIFY2(!QFileInfo::exists(updateModulePath()), qPrintable(updateModulePath()));
    Program program(finnishLocale());
    program.startMoneyValue();
    MoneyValueWindow *window = program.loadedMoneyValue();
    QVERIFY(window && QTest::qWaitForWindowActive(window));
    TableUpdate *update = window->tableUpdate;

    click(update->button);
    QVERIFY(update->status->isVisible());
    const QString said = update->status->text();
    QVERIFY2(said.startsWith(QStringLiteral("Päivitysosaa ei voitu ladata, joten taulukkoa ei päivitetty: "))
            && said.contains(updateModulePath()),
        qPrintable(said));
    QCOMPARE(update->button->text(), QStringLiteral("Päivitä taulukko"));
    QVERIFY(!update->busy->isVisible());
    QVERIFY(!update->isRunning());
}

PROGRAM_TEST_MAIN(TestHelpMissing)
#include "tst_helpmissing.moc"
