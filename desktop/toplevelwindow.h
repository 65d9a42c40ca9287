#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// A window of the program's own, on the desktop: the flag icon, F1 for the
// help, Esc for the window's cancel button or, where it has none and asks
// for it, for closing, and a close box that is reported rather than obeyed:
// whoever owns the window unloads it.
class TopLevelWindow : public QWidget {
    Q_OBJECT

public:
    // F1 opens the help at the section of that anchor, if one is given.
    explicit TopLevelWindow(Qt::WindowFlags flags, const QString &helpSection = {});

    // Esc clicks this button.
    void setCancelButton(QPushButton *button) { cancelButton = button; }
    // Esc closes a window without a cancel button, as its close box does.
    void setEscapeCloses(bool closes) { escapeCloses = closes; }

signals:
    // The close box, or Esc where it closes the window.
    void closeRequested();

protected:
    // Clicks the button where it is enabled and shown, and says whether it did.
    static bool clickIfEnabled(QPushButton *button);

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QPushButton> cancelButton;
    bool escapeCloses = false;
};
