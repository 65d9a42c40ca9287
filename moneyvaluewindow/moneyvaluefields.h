#pragma once

#include "desktop/accessibility.h"

#include <QLineEdit>
#include <QList>
#include <QTextEdit>

#include <functional>

// A line of text that a screen reader reads as its TextSource: the amount,
// and the years.
class TextLine : public QLineEdit, public TextSource {
public:
    using QLineEdit::QLineEdit;

    QString sourceText() const override { return text(); }
    std::pair<int, int> sourceSelection() const override;
    void setSourceSelection(int start, int end) override { setSelection(start, end - start); }
    void clearSourceSelection() override { deselect(); }
    int sourceCaret() const override { return cursorPosition(); }
    void setSourceCaret(int position) override { setCursorPosition(position); }
    QRect sourceCharacterRect(int offset) const override;
    // Qt's cursorPositionAt, though it changes nothing, is not const.
    int sourceOffsetAt(const QPoint &onScreen) const override
    {
        return const_cast<TextLine *>(this)->cursorPositionAt(mapFromGlobal(onScreen));
    }
    bool isSourceEditable() const override { return true; }
    void setSourceText(const QString &text) override { setText(text); }
};

// A year typed freely, so that a year the table lacks can be refused with a
// reason rather than silently changed. Up and Down step to the next year the
// table has, as a spin box does, and a screen reader hears the new year as a
// spin box's value.
class YearField final : public TextLine, public SteppedValue {
public:
    YearField(const QList<int> &years, QWidget *parent);
    // The years the arrow keys step through.
    void setYears(const QList<int> &years) { this->years = years; }

    std::optional<int> currentNumber() const override;
    void setCurrentNumber(int year) override { setText(QString::number(year)); }
    int lowestNumber() const override { return years.isEmpty() ? 0 : years.first(); }
    int highestNumber() const override { return years.isEmpty() ? 0 : years.last(); }

    // A key the field refused: the field itself stays as it was.
    std::function<void(const QString &typed)> onRefused;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool refuses(const QString &typed) const;

    QList<int> years;
};

// Read-only but selectable text, as tall as its text. A screen reader reads
// it a paragraph at a time, not a wrapped line at a time: each paragraph is
// one whole answer or one detail.
class ReadingField : public QTextEdit, public TextSource {
public:
    enum class Frame { None, LineEdit };
    ReadingField(int leastLines, Frame frame, QWidget *parent);

    void setReading(const QString &text);
    // The text as given: toPlainText() turns no-break spaces into spaces.
    QString reading() const;

    QString sourceText() const override { return reading(); }
    std::pair<int, int> sourceSelection() const override;
    void setSourceSelection(int start, int end) override;
    void clearSourceSelection() override;
    int sourceCaret() const override { return textCursor().position(); }
    void setSourceCaret(int position) override { setTextCursor(cursorAt(position)); }
    QRect sourceCharacterRect(int offset) const override;
    int sourceOffsetAt(const QPoint &onScreen) const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitHeight();
    QTextCursor cursorAt(int position) const;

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
