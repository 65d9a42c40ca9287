#pragma once

#include "windows/controls.h"
#include "windows/formwindow.h"

#include <QLineEdit>

class QPlainTextEdit;
class QTimer;

// "Tietoja": how the conversion is made, a scrolling request for error
// reports, the name, version, contact line and a link to the home page.
class frmAbout final : public FormWindow
{
    Q_OBJECT

public:
    frmAbout();

    QLabel *picIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLineEdit *Text2;
    QPlainTextEdit *Text1;
    QLabel *Label2;
    ClickLabel *lblWebsite;
    QLabel *Label1;
    QPushButton *cmdOK;
    QTimer *Timer1;

    // The line that scrolls through Text2.
    QString scrollText;

    void Form_Load();
    void Timer1_Timer();
    void cmdOK_Click();
    void lblWebSite_Click();

    static QString informationText();
    static QString homePage();
    static QString contactAddress();

signals:
    // Form1.Check2.Value = 0, which raises Check2_Click.
    void check2ClearRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
};
