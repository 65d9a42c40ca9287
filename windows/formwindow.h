#pragma once

#include "desktop/toplevelwindow.h"

#include <QPointer>

class QPlainTextEdit;

// The program's windows, as a handler names one when it asks Program to show,
// activate or unload it, where VB wrote Form2.Show, Form1.SetFocus or Unload
// frmAbout.
enum class Form { Form1, Form2, frmAbout, MoneyValue };

// A form of fixed size and place, given in twips for its client area, that
// handles Enter the classic way: Enter clicks the focused command button or
// else the default one, also from a multi-line text box. Tab visits every
// control that takes the focus in tab order, each option button too. What its
// handlers ask of the other windows they ask of Program, by these signals.
class FormWindow : public TopLevelWindow {
    Q_OBJECT

public:
    FormWindow(const QString &caption, int left, int top, int width, int height, Qt::WindowFlags flags);

    void setDefaultButton(QPushButton *button) { defaultButton = button; }
    // A multi-line text box leaves Enter to the default button; Ctrl+Enter
    // still starts a new line in it.
    void leaveEnterToDefaultButton(QPlainTextEdit *multiLineText);

signals:
    // Loads the window if it is not loaded, shows it and makes it active.
    void showRequested(Form form);
    // Makes the window the program's active window, loading it if need be.
    void activateRequested(Form form);
    // Unloading a window that is not loaded does nothing.
    void unloadRequested(Form form);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<QPushButton> defaultButton;
};
