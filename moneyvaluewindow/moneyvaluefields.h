#pragma once

#include <QLineEdit>
#include <QList>
#include <QTextEdit>

#include <functional>

class QAccessibleInterface;

// A year typed freely, so that a year the table lacks can be refused with a
// reason rather than silently changed. Up and Down step to the next year the
// table has, as a spin box does, and a screen reader hears the new year as a
// spin box's value.
class YearField final : public QLineEdit {
public:
    YearField(const QList<int> &years, QWidget *parent);
    // The years the arrow keys step through.
    void setYears(const QList<int> &years) { this->years = years; }

    int firstYear() const { return years.isEmpty() ? 0 : years.first(); }
    int lastYear() const { return years.isEmpty() ? 0 : years.last(); }

    // A key the field refused: the field itself stays as it was.
    std::function<void(const QString &typed)> onRefused;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool refuses(const QString &typed) const;

    QList<int> years;
};

// The amount, as typed; a class of its own so that a screen reader is given
// its text as the years' is.
class AmountField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

// Read-only but selectable text, as tall as its text. A screen reader reads
// it a paragraph at a time, not a wrapped line at a time: each paragraph is
// one whole answer or one detail.
class ReadingField : public QTextEdit {
public:
    enum class Frame { None, LineEdit };
    ReadingField(int leastLines, Frame frame, QWidget *parent);

    void setReading(const QString &text);
    // The text as given: toPlainText() turns no-break spaces into spaces.
    QString reading() const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitHeight();

    int leastLines;
    Frame frame;
};

// The answer. Ctrl+C with nothing selected copies the figure alone.
class ResultField final : public ReadingField {
public:
    explicit ResultField(QWidget *parent);

    void setAnswer(const QString &text, const QString &figure);
    QString figure() const { return answerFigure; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString answerFigure;
};

// What a screen reader is given for the fields above; none for other widgets.
QAccessibleInterface *accessibleField(QWidget *widget);
