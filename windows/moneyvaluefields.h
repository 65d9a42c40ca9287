#pragma once

#include <QLineEdit>
#include <QList>
#include <QTextEdit>

// A year typed freely, so that a year the table lacks can be refused with a
// reason rather than silently changed. Up and Down step to the next year the
// table has.
class YearField final : public QLineEdit {
public:
    YearField(const QList<int> &years, QWidget *parent);
    // The years the arrow keys step through.
    void setYears(const QList<int> &years) { this->years = years; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<int> years;
};

// The answer, read-only but selectable, as tall as its text. A read-only text
// field rather than a label: its text reaches a screen reader under its
// accessible name. Ctrl+C with nothing selected copies the figure alone.
class ResultField final : public QTextEdit {
public:
    explicit ResultField(QWidget *parent);

    void setAnswer(const QString &text, const QString &figure);
    QString figure() const { return answerFigure; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitHeight();

    QString answerFigure;
};
