// Run from a folder with no help beside it, as a program installed without
// its data would be.
#include "programtest.h"
#include "urlcatcher.h"

#include "windows/help.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QWindow>

class TestHelpMissing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void f1SaysTheHelpIsMissing_data();
    void f1SaysTheHelpIsMissing();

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

PROGRAM_TEST_MAIN(TestHelpMissing)
#include "tst_helpmissing.moc"
