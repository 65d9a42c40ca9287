#pragma once

#include "calculator/form1controls.h"
#include "calculator/module1.h"
#include "calculator/numbertext.h"

#include <QLocale>
#include <QPointF>

// The main window's keypad, clear, direction and convert handlers. They reach
// the window only through Form1Controls.
class Form1Logic
{
public:
    Form1Logic(Form1Controls &form, Module1 &module, const QLocale &locale = numberLocale());

    void Command1_Click() { numberKey(QStringLiteral("1")); }
    void command2_Click() { numberKey(QStringLiteral("2")); }
    void Command3_Click() { numberKey(QStringLiteral("3")); }
    void Command4_Click() { numberKey(QStringLiteral("4")); }
    void Command5_Click() { numberKey(QStringLiteral("5")); }
    void Command6_Click() { numberKey(QStringLiteral("6")); }
    void Command7_Click() { numberKey(QStringLiteral("7")); }
    void Command8_Click() { numberKey(QStringLiteral("8")); }
    void Command9_Click() { numberKey(QStringLiteral("9")); }
    void Command10_Click() { numberKey(QStringLiteral("0")); }
    void Command11_Click() { numberKey(QStringLiteral("00")); }
    void Command12_Click() { numberKey(QStringLiteral("000")); }
    void Command13_Click();
    void Command14_Click();
    void Command15_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position);
    void Option1_Click();
    void Option2_Click();
    // Clears, enters the amount as though keyed, and converts it in the
    // direction the options choose.
    void showConversion(const QString &amount);

private:
    void numberKey(const QString &keyText);
    void clear();

    Form1Controls &form;
    Module1 &module1;
    QLocale locale;
};
