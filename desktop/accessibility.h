#pragma once

#include <QWidget>

// What assistive tools need beyond Qt's own description of the controls: the
// windows as windows and dialogs, the frames as groupings (a screen reader
// takes a "frame" for a window of its own and ignores the focus in it), the
// home page as a link, and actions that click the controls that answer only
// to the mouse. Installed after the application object exists: installed
// earlier, it comes after Qt's own and is never asked.
void installAccessibility();

class QLineEdit;

// While an assistive tool is connected, Tab brings the focus to the line
// without selecting its text: Qt tells of the selection before the focus, and
// Orca then reads the line twice.
void focusWithoutSelecting(QLineEdit *line);

// Has screen readers say a text once while nothing on screen changes: a
// notification of no size that appears with the text as its name, which Orca
// speaks as it appears; Qt 6.8 and later also send the text as an announcement.
class Announcer final : public QWidget
{
public:
    explicit Announcer(QWidget *parent);

    void announce(const QString &text);
};
