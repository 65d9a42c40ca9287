/*
 * Checks that F1 hands the help document to the desktop from several windows and focus owners,
 * that no other key does so, that a failure to open it is reported in a message box, and that the
 * build puts the help where F1 looks for it. init registers desktop as the handler for file URLs
 * before each case, so the help's local path lands in its opened list and not in a real viewer;
 * cleanup unregisters the handler and clears the list. f1SaysWhenNothingOpensTheHelp swaps in a
 * handler with no openUrl slot to make opening fail.
 */
#include "programtest.h"
#include "urlcatcher.h"

#include "desktop/help.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWindow>

class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void f1OpensTheHelp_data();
    void f1OpensTheHelp();
    void noOtherKeyOpensIt();
    void f1SaysWhenNothingOpensTheHelp();
    void theBuildHoldsTheHelp();

private:
    // Collects the file URLs the program asks the desktop to open.
    UrlCatcher desktop;
};

namespace {
// Returns the whole file, or an empty array when it cannot be opened, so a missing file fails the
// content checks without stopping the run.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void TestHelp::init()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "openUrl");
}

void TestHelp::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    desktop.opened.clear();
}

void TestHelp::f1OpensTheHelp_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focused");
    QTest::newRow("Form1, convert button focused") << "Form1" << "Command14";
    QTest::newRow("Form2, Poista focused, which takes every key") << "Form2" << "Command1";
    QTest::newRow("frmAbout, typing in Text1") << "frmAbout" << "Text1";
}

void TestHelp::f1OpensTheHelp()
{
    QFETCH(QString, window);
    QFETCH(QString, focused);
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    // Command7 leaves "7" in Label1, which later shows that F1 typed nothing.
    click(form1->Command7);
    QWidget *target = openedWindow(program, window);
    QVERIFY(target && target->isVisible());
    auto *focus = target->findChild<QWidget *>(focused);
    QVERIFY(focus);
    target->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(target));
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    // Text1 is read only when the About window is open, so it can be compared after the key.
    const QString aboutText = program.loadedAbout() ? program.loadedAbout()->Text1->toPlainText() : QString();

    // Sent to the native window, so the key takes the same route as a real key press.
    QTest::keyClick(target->windowHandle(), Qt::Key_F1);

    // Exactly one request, for the help file as a local file URL.
    QCOMPARE(desktop.opened, QList<QUrl> {QUrl::fromLocalFile(helpFilePath())});
    QVERIFY(!target->findChild<QMessageBox *>());
    // Nothing else: the key types nothing, and the focus and window stay.
    QCOMPARE(form1->Label1->caption(), QStringLiteral("7"));
    QCOMPARE(QApplication::focusWidget(), focus);
    QVERIFY(program.isLoaded(target));
    if (program.loadedAbout())
        QCOMPARE(program.loadedAbout()->Text1->toPlainText(), aboutText);
}

void TestHelp::noOtherKeyOpensIt()
{
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    // Command15 leaves Label1 as a single blank, which must still be there after all the keys
    // below.
    click(form1->Command15);

    QWindow *window = form1->windowHandle();
    QTest::keyClick(window, Qt::Key_F1);
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_Comma, Qt::Key_Period, Qt::Key_F2, Qt::Key_Help,
             Qt::Key_Question, Qt::Key_H})
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_5, Qt::KeypadModifier);

    // Only the first F1 opens the help; the digits, keypad 5, separators, F2, Help, ? and H open
    // nothing.
    QCOMPARE(desktop.opened.size(), 1);
    QCOMPARE(form1->Label1->caption(), QStringLiteral(" "));
}

void TestHelp::f1SaysWhenNothingOpensTheHelp()
{
    // A handler that cannot take the address: opening fails, as it does on a
    // desktop with nothing registered for web pages.
    QObject deaf;
    // deaf has no openUrl slot, so handing it a URL fails.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &deaf, "openUrl");
    START_PROGRAM(program);
    Form1 *form1 = program.form1();
    click(form1->Command7);

    QTest::keyClick(form1->windowHandle(), Qt::Key_F1);

    QMessageBox *box = nullptr;
    // The box is a child of Form1 and may appear after the key returns, so the test polls for it.
    QTRY_VERIFY((box = form1->findChild<QMessageBox *>()) && box->isVisible());
    QVERIFY2(box->text().startsWith(QLatin1String("Ohjetta ei voitu avata")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(helpFilePath()), qPrintable(box->text()));
    QVERIFY(QTest::qWaitForWindowActive(box));
    QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!form1->findChild<QMessageBox *>());
    // Unset here as well, before deaf goes out of scope.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // The window stays, and the key typed nothing.
    QVERIFY(form1->isVisible());
    QCOMPARE(form1->Label1->caption(), QStringLiteral("7"));
}

void TestHelp::theBuildHoldsTheHelp()
{
    // Where F1 looks from the build's executables, the build has put the help,
    // as the installation does beside the installed program.
    const QString html = helpFilePath();
    QVERIFY2(QFileInfo(html).isAbsolute(), qPrintable(html));
    QVERIFY2(html.endsWith(QLatin1String("/share/kolikkomat/Ohje.html")), qPrintable(html));
    const QByteArray page = contents(html);
    QVERIFY2(page.contains("<title>Kolikkomat – ohje</title>"), qPrintable(html));
    // No unfilled {{ }} figure is left in the installed page.
    QVERIFY(!page.contains("{{"));
    // The same document under the name the About window gives, as a link
    // beside it rather than a second copy.
    const QFileInfo doc(QFileInfo(html).dir().filePath(QStringLiteral("Ohje.doc")));
    QVERIFY2(doc.isSymLink(), qPrintable(doc.filePath()));
    QCOMPARE(doc.symLinkTarget(), html);
    // Reading through the link gives the same bytes as the page itself.
    QCOMPARE(contents(doc.filePath()), page);
}

PROGRAM_TEST_MAIN(TestHelp)
#include "tst_help.moc"
