#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// A top-level window of fixed size and place, given in twips for its client
// area, that handles Enter and Esc the classic way: Enter clicks the focused
// command button or else the default one, also from a multi-line text box,
// and Esc the cancel button. Tab visits every control that takes the focus in
// tab order, each option button too.
class FormWindow : public QWidget
{
public:
    FormWindow(const QString &caption, int left, int top, int width, int height, Qt::WindowFlags flags);

    void setDefaultButton(QPushButton *button) { defaultButton = button; }
    void setCancelButton(QPushButton *button) { cancelButton = button; }
    // A multi-line text box leaves Enter to the default button; Ctrl+Enter
    // still starts a new line in it.
    void leaveEnterToDefaultButton(QPlainTextEdit *multiLineText);

    // The title-bar close box; the window is unloaded by whoever owns it.
    std::function<void()> onClose;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QPushButton> defaultButton;
    QPointer<QPushButton> cancelButton;
};
