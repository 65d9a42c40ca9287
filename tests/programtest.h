#pragma once

#include "finnishlocale.h"
#include "desktop/application.h"
#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/frmabout.h"
#include "windows/program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

// The program with its main window shown and active, as at start-up.
inline bool startAndWaitActive(Program &program)
{
    program.start();
    return QTest::qWaitForWindowActive(program.form1());
}

// Declares `name`, the program started in the Finnish number locale with its
// main window active, and fails the test function where it does not become so.
#define START_PROGRAM(name)                                                                                            \
    Program name(finnishLocale());                                                                                     \
    QVERIFY(startAndWaitActive(name))

inline void click(QWidget *control, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(control, button, {}, control->rect().center());
}

// Replaces a field's text as a user does: clicks it, selects all, types.
inline void type(QWidget *field, const QString &text)
{
    click(field);
    QWindow *window = field->window()->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// One of the program's windows by its object name, opened as the user opens
// it where it is not shown: Form2 by Lisänäyttö and frmAbout by Tietoja on the
// shown main window. Form2 may be loaded and hidden already: a key writes to
// its display. Null for any other name, or where the click opened nothing.
inline QWidget *openedWindow(Program &program, const QString &name)
{
    Form1 *form1 = program.form1();
    if (name == QLatin1String("Form1"))
        return form1;
    if (name == QLatin1String("Form2")) {
        if (!program.loadedForm2() || !program.loadedForm2()->isVisible())
            click(form1->Check1);
        return program.loadedForm2();
    }
    if (name == QLatin1String("frmAbout")) {
        if (!program.loadedAbout() || !program.loadedAbout()->isVisible())
            click(form1->Check2);
        return program.loadedAbout();
    }
    return nullptr;
}

// A rectangle of the design, in twips, as logical pixels: 15 twips to one.
// The design puts everything on whole pixels, so nothing is rounded here.
inline QRectF designPixels(const QRect &twips)
{
    return {twips.x() / 15.0, twips.y() / 15.0, twips.width() / 15.0, twips.height() / 15.0};
}

// Where a control is laid out in its window, in logical pixels.
inline QRectF laidOutInWindow(const QWidget *control)
{
    return QRectF(QRect(control->mapTo(control->window(), QPoint()), control->size()));
}

// The text a control shows: its caption, or what its text box holds; empty
// for a control that shows none.
inline QString shownText(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(control))
        return text->toPlainText();
    return {};
}

// Every way a mouse-up reaches a control: each button, and a press on it
// released outside it.
inline void addMouseUpRows()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releasedElsewhere");

    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
    QTest::newRow("left, released elsewhere") << Qt::LeftButton << true;
    QTest::newRow("right, released elsewhere") << Qt::RightButton << true;
}

// Runs the test class with the application set up as the program sets it.
#define PROGRAM_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QApplication app(argc, argv);                                                                                  \
        configureApplication();                                                                                        \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
