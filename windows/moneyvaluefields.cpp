/*
 * Holds two input widgets for the money value window: a year box whose arrow keys jump between the
 * years of a table, and a read-only answer box that grows to fit its text and copies the bare
 * figure when nothing is selected.
 */
#include "windows/moneyvaluefields.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <cmath>

YearField::YearField(const QList<int> &years, QWidget *parent)
    : QLineEdit(parent)
    , years(years)
{
    // Allows up to six digits and a leading minus; an empty box also passes, so the field can be
    // cleared.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,6}")), this));
    // Room for a year and a little more, at any font size.
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
}

void YearField::keyPressEvent(QKeyEvent *event)
{
    const bool up = event->key() == Qt::Key_Up;
    // Other keys, or an empty year list, fall through to the ordinary line edit.
    if ((!up && event->key() != Qt::Key_Down) || years.isEmpty())
        return QLineEdit::keyPressEvent(event);
    bool ok = false;
    const int year = text().toInt(&ok);
    // The binary searches need years in ascending order. When the text is not a number, Up starts
    // at the first year and Down at the last.
    int next = up ? years.first() : years.last();
    if (ok) {
        // With years 1990, 1995 and 2000 and 1997 typed, Up gives 2000 and Down gives 1995; from
        // 2000 Up stays at 2000, and from 1990 Down stays at 1990.
        const auto after = std::upper_bound(years.cbegin(), years.cend(), year);
        const auto before = std::lower_bound(years.cbegin(), years.cend(), year);
        if (up)
            next = after == years.cend() ? years.last() : *after;
        else
            next = before == years.cbegin() ? years.first() : *(before - 1);
    }
    setText(QString::number(next));
}

ResultField::ResultField(QWidget *parent)
    : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // documentSizeChanged follows each relayout of the text, so the height tracks wrapped lines as
    // the answer changes.
    connect(
        document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this, &ResultField::fitHeight);
    fitHeight();
}

void ResultField::setAnswer(const QString &text, const QString &figure)
{
    answerFigure = figure;
    // The text is set only when it changed, so a selection the user made survives when the same
    // answer comes again.
    if (text != toPlainText())
        setPlainText(text);
}

void ResultField::fitHeight()
{
    // At least two lines, so that the field does not jump as answers come and go.
    const int lines = 2 * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin());
    // Rounded up so that a fractional document height never clips the last line.
    const int height = std::max(lines, int(std::ceil(document()->size().height())));
    setFixedHeight(height + 2 * frameWidth());
}

void ResultField::keyPressEvent(QKeyEvent *event)
{
    // The event is accepted even when there is no figure, so Copy with no selection never reaches
    // the text edit.
    if (event->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
        if (!answerFigure.isEmpty())
            QGuiApplication::clipboard()->setText(answerFigure);
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool ResultField::event(QEvent *event)
{
    // A new font changes the line spacing and a new width rewraps the text, so either can change
    // the height needed.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize)
        fitHeight();
    return QTextEdit::event(event);
}
