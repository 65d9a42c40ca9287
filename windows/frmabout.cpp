#include "windows/frmabout.h"

#include "desktop/accessibility.h"
#include "desktop/application.h"
#include "desktop/fonts.h"
#include "windows/buildsettings.h"
#include "windows/twips.h"

#include <QDesktopServices>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>

frmAbout::frmAbout() : FormWindow(QStringLiteral("Tietoja"), 3450, 2730, 5730, 3555, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmAbout"));
    setFont(msSansSerif(8.25));

    picIcon = place(new QLabel(this), "picIcon", {240, 120, 480, 480});
    // Drawn at the screen's density, so that it stays sharp when scaled.
    picIcon->setPixmap(flagIcon().pixmap(QSize(32, 32), devicePixelRatioF()));
    picIcon->setAccessibleName(QStringLiteral("Suomen lippu"));

    lblTitle = place(new QLabel(QStringLiteral("Kolikkomat"), this), "lblTitle", {1050, 120, 1845, 480});
    lblTitle->setFont(msSansSerif(18));
    QPalette black = lblTitle->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    lblTitle->setPalette(black);

    // The original's caption, not this program's version: windows/README.md.
    lblVersion = place(new QLabel(QStringLiteral("Versio 1.2 / 1999"), this), "lblVersion", {1050, 780, 3885, 225});

    Text2 = place(new QLineEdit(this), "Text2", {3240, 240, 2295, 285});
    Text2->setAccessibleName(QStringLiteral("Vierivä viesti"));
    QPalette white = Text2->palette();
    white.setColor(QPalette::Base, Qt::white);
    Text2->setPalette(white);

    Text1 = place(new QPlainTextEdit(this), "Text1", {240, 1080, 5295, 1095});
    Text1->setAccessibleName(QStringLiteral("Tietoja muunnoksesta"));
    Text1->setPlainText(QString(informationText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(true);
    // The classic box drew its text almost against its thin border; Qt's
    // 4-pixel margin would wrap the fourth line and push the fifth out of sight.
    Text1->document()->setDocumentMargin(0);

    Label2 = place(new QLabel(QStringLiteral("Päivitykset osoitteesta"), this), "Label2", {240, 2520, 1695, 255});

    lblWebsite = place(new ClickLabel(QLatin1Char(' ') + homePage() + QLatin1Char(' '), this), "lblWebsite",
                       {2040, 2520, 2535, 345});
    lblWebsite->setFont(msSansSerif(8.25, false, true));
    QPalette blue = lblWebsite->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblWebsite->setPalette(blue);
    lblWebsite->setCursor(handCursor());
    lblWebsite->onClick = [this] { lblWebSite_Click(); };

    Label1 = place(new QLabel(QStringLiteral("E-mail ") + contactAddress(), this), "Label1", {240, 3000, 2295, 255});

    cmdOK = place(new QPushButton(QStringLiteral("OK"), this), "cmdOK", {4320, 3000, 1260, 345});
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    leaveEnterToDefaultButton(Text1);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    QWidget::setTabOrder(cmdOK, Text1);
    QWidget::setTabOrder(Text1, Text2);
    cmdOK->setFocus();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(130);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::Timer1_Timer);
    Timer1->start();
    focusWithoutSelecting(Text2, {Qt::TabFocusReason, Qt::BacktabFocusReason});
    Form_Load();
}

QString frmAbout::informationText()
{
    return QStringLiteral("Eurolle on määritelty virallinen muuntokerroin joka on 5.94573\r\n"
                          "Markasta saadaan euro jakamalla markkamäärä tällä kertoimella.\r\n"
                          "Eurosta saadaan markka kertomalla euromäärä tällä kertoimella.\r\n"
                          "Pyöristyssäännöt ja lisäohjeet asennushakemistossa olevassa Ohje.doc \r\n"
                          "Word dokumentissa.\r\n");
}

QString frmAbout::homePage()
{
    return QStringLiteral(KOLIKKOMAT_HOME_PAGE);
}

QString frmAbout::contactAddress()
{
    return QStringLiteral(KOLIKKOMAT_CONTACT_EMAIL);
}

void frmAbout::Form_Load()
{
    scrollText = QString(30, QLatin1Char(' '))
                 + QStringLiteral("Jos löydät ohjelmasta jotain virheitä niin ilmoitatko sähköpostilla niin yritän "
                                  "korjata bugit.");
}

void frmAbout::Timer1_Timer()
{
    // A screen reader reads the focused line again at every turn, cutting
    // itself off: held still, once shown, it is read once. Held while the
    // window is in use, not only in the focus: a turn just before the focus
    // comes to the line has Orca take the line as focused already, and say
    // nothing.
    if (assistiveToolConnected() && isActiveWindow() && Text2->text() == scrollText)
        return;
    scrollText = scrollText.mid(1) + scrollText.left(1);
    Text2->setText(scrollText);
    Text2->setCursorPosition(0);
}

void frmAbout::cmdOK_Click()
{
    emit check2ClearRequested();
    emit unloadRequested(Form::frmAbout);
}

void frmAbout::lblWebSite_Click()
{
    QDesktopServices::openUrl(QUrl(homePage() + QStringLiteral("/index.htm")));
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    FormWindow::paintEvent(event);
    // Line1: an etched separator, grey over a white line twice as wide.
    QPainter painter(this);
    const int y = twipsToPixels(2400);
    const int whiteLeft = twipsToPixels(120), whiteRight = twipsToPixels(5669);
    const int greyLeft = twipsToPixels(90), greyRight = twipsToPixels(5654);
    painter.fillRect(QRect(QPoint(whiteLeft, y), QPoint(whiteRight, y + 1)), Qt::white);
    painter.fillRect(QRect(QPoint(greyLeft, y), QPoint(greyRight, y)), QColor(128, 128, 128));
}
