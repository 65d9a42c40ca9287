#pragma once

#include <QPointer>
#include <QWidget>

class QPushButton;

// A top-level window of fixed size and place, given in twips for its client
// area, that handles Enter and Esc the classic way: Enter clicks the focused
// command button or else the default one, Esc the cancel button. Tab visits
// every control that takes the focus in tab order, each option button too.
class FormWindow : public QWidget
{
public:
    FormWindow(const QString &caption, int left, int top, int width, int height, Qt::WindowFlags flags);

    void setDefaultButton(QPushButton *button) { defaultButton = button; }
    void setCancelButton(QPushButton *button) { cancelButton = button; }

    // The title-bar close box; the window is unloaded by whoever owns it.
    std::function<void()> onClose;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QPushButton> defaultButton;
    QPointer<QPushButton> cancelButton;
};
