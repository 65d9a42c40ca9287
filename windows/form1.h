#pragma once

#include "calculator/conversion.h"
#include "calculator/form1controls.h"
#include "calculator/form1logic.h"
#include "windows/controls.h"
#include "windows/formwindow.h"

class Announcer;
class QFrame;
class QMenu;
class QRadioButton;

// The calculator window: display, direction options, the check boxes that
// open the other windows, keypad, convert, clear and quit.
class Form1 final : public FormWindow, public Form1Controls
{
    Q_OBJECT

public:
    Form1(Module1 &module, const QLocale &numberLocale);

    CaptionLabel *Label1;
    QFrame *Frame1;
    QFrame *Frame2;
    QRadioButton *Option1;
    QRadioButton *Option2;
    MouseUpCheckBox *Check1;
    CheckBox *Check2;
    QPushButton *Command1;
    QPushButton *command2;
    QPushButton *Command3;
    QPushButton *Command4;
    QPushButton *Command5;
    QPushButton *Command6;
    QPushButton *Command7;
    QPushButton *Command8;
    QPushButton *Command9;
    QPushButton *Command10;
    QPushButton *Command11;
    QPushButton *Command12;
    QPushButton *Command13;
    QPushButton *Command14;
    MouseUpButton *Command15;
    QPushButton *Command16;
    // Says the display's new figure to a screen reader.
    Announcer *displayAnnouncer;

    void Form_Activate();
    void Check1_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void Check2_Click();
    void Command16_Click();
    // The amount converted in the direction, as though keyed in.
    void showConversion(const QString &amount, Direction direction);

    // The properties the calculator's handlers read and write.
    QString displayText() const override;
    void setDisplayText(const QString &text) override;
    void setMirrorText(const QString &text) override;
    void setConvertEnabled(bool enabled) override;
    void setConvertCaption(const QString &caption) override;
    bool isOption1Selected() const override;
    int check1Value() const override;
    void activateForm1() override;

signals:
    // Form2.Label1.Caption = text, which loads Form2, hidden, where it is not
    // loaded.
    void mirrorTextWritten(const QString &text);
    // Rahanarvo… of the display's menu: the window with the amount as keyed,
    // in the money of the direction's start.
    void moneyValueRequested(const QString &amount, Direction direction);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void createControls();
    void describeForAssistiveTools();
    void addDisplayMenu();
    void openDisplayMenu(const QPoint &position, bool fromKeyboard);
    void copyFigure();
    void bindEvents();
    void announceDisplay();
    void setTabOrder();

    Form1Logic logic;
    // Kopioi and Rahanarvo… for the display.
    QMenu *displayMenu;
};
