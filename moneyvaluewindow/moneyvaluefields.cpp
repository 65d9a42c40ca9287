/*
 * Gives the money-value window its fields, each read by a screen reader as a TextSource through
 * offsets into its own text. YearField refuses a typed key its validator would refuse before
 * QLineEdit sees it, and steps with Up and Down through an ascending list of years. ReadingField
 * keeps those offsets equal to document positions, sizes itself to its text and paints its own
 * frame or focus rectangle; ResultField adds copying the bare figure.
 */
#include "moneyvaluewindow/moneyvaluefields.h"

#include "moneyvalue/priceindex.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyleOptionFrame>
#include <QTextBlock>

#include <cmath>

std::pair<int, int> TextLine::sourceSelection() const
{
    if (!hasSelectedText())
        return {cursorPosition(), cursorPosition()};
    return {selectionStart(), selectionEnd()};
}

QRect TextLine::sourceCharacterRect(int offset) const
{
    const QFontMetrics metrics = fontMetrics();
    const QString shown = text();
    // Measures the text before offset from the left text margin plus 2 pixels; the box is one font
    // height centred vertically, as wide as the character at offset and zero wide past the last
    // one.
    const int x = textMargins().left() + 2 + metrics.horizontalAdvance(shown.left(offset));
    const QPoint topLeft = mapToGlobal(QPoint(x, (height() - metrics.height()) / 2));
    return {topLeft, QSize(metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height())};
}

YearField::YearField(const QList<int> &years, QWidget *parent)
    : TextLine(parent)
    , years(years)
{
    // An optional minus and up to six digits: "", "-" and "-12" pass, while "1234567" or any
    // letter is Invalid.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,6}")), this));
    // Room for a year and a little more, at any font size.
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
}

bool YearField::refuses(const QString &typed) const
{
    // Builds the text as it would be after the key: the selection, if any, is replaced by typed
    // and the caret moves past it. With "202456" and the caret at the end, typing 7 gives seven
    // digits and is refused.
    QString after = text();
    int position = cursorPosition();
    if (hasSelectedText()) {
        position = selectionStart();
        after.remove(position, selectedText().size());
    }
    after.insert(position, typed);
    position += int(typed.size());
    return validator()->validate(after, position) == QValidator::Invalid;
}

void YearField::keyPressEvent(QKeyEvent *event)
{
    // Refused here rather than by the validator, which tells a screen reader
    // of a selection removed although nothing changed.
    const QString typed = event->text();
    // Only a printable key without Ctrl, Alt or Meta is tested, so shortcuts such as Ctrl+C still
    // reach QLineEdit.
    const bool typing = !typed.isEmpty() && typed.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (typing && refuses(typed)) {
        event->accept();
        if (onRefused)
            onRefused(typed);
        return;
    }
    const bool up = event->key() == Qt::Key_Up;
    if ((!up && event->key() != Qt::Key_Down) || years.isEmpty())
        return TextLine::keyPressEvent(event);
    // The searches below need the years ascending. With years 1915, 1916 and 1920 and 1917 in the
    // field, Up gives 1920 and Down 1916; past either end the step stays on the last or first
    // year, and text that is not a number starts at the first year for Up and the last for Down.
    const std::optional<int> year = currentNumber();
    int next = up ? years.first() : years.last();
    if (year) {
        const auto after = std::upper_bound(years.cbegin(), years.cend(), *year);
        const auto before = std::lower_bound(years.cbegin(), years.cend(), *year);
        if (up)
            next = after == years.cend() ? years.last() : *after;
        else
            next = before == years.cbegin() ? years.first() : *(before - 1);
    }
    const QString nextText = QString::number(next);
    // At either end of the list nothing changes, so no step is reported.
    if (nextText == text())
        return;
    setText(nextText);
    tellSteppedTo(this, next);
}

std::optional<int> YearField::currentNumber() const
{
    return typedYear(text());
}

ReadingField::ReadingField(int leastLines, Frame frame, QWidget *parent)
    : QTextEdit(parent)
    , leastLines(leastLines)
    , frame(frame)
{
    // The frame is drawn on the text's own surface: drawn around it, on a
    // screen scaled by 1.5 the text's surface covered its left and bottom edges.
    setFrameShape(QFrame::NoFrame);
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &ReadingField::fitHeight);
    fitHeight();
}

void ReadingField::setReading(const QString &text)
{
    // Only a changed text is set, since setPlainText would reset the caret and any selection the
    // user made in an unchanged answer.
    if (text != reading())
        setPlainText(text);
}

QString ReadingField::reading() const
{
    // Each paragraph separator becomes one newline, so every offset into this string is the same
    // position QTextCursor uses in the document.
    return document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

QTextCursor ReadingField::cursorAt(int position) const
{
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(position, 0, int(reading().size())));
    return cursor;
}

std::pair<int, int> ReadingField::sourceSelection() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.selectionStart(), cursor.selectionEnd()};
}

void ReadingField::setSourceSelection(int start, int end)
{
    QTextCursor cursor = cursorAt(start);
    cursor.setPosition(std::clamp(end, 0, int(reading().size())), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ReadingField::clearSourceSelection()
{
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
}

QRect ReadingField::sourceCharacterRect(int offset) const
{
    const QRect caret = cursorRect(cursorAt(offset));
    const QString character = reading().mid(offset, 1);
    return {
        viewport()->mapToGlobal(caret.topLeft()), QSize(fontMetrics().horizontalAdvance(character), caret.height())};
}

int ReadingField::sourceOffsetAt(const QPoint &onScreen) const
{
    return cursorForPosition(viewport()->mapFromGlobal(onScreen)).position();
}

void ReadingField::fitHeight()
{
    // The least height is leastLines line spacings plus the top and bottom document margin; a
    // taller document wins, rounded up. With two lines of 16 pixels, a margin of 4 and a document
    // 57.3 high, the field is 58 plus the frame.
    const int lines = leastLines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin());
    const int height = std::max(lines, int(std::ceil(document()->size().height())));
    setFixedHeight(height + 2 * frameWidth());
}

void ReadingField::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    // Painted on the viewport over the text; initFrom takes the focus state from the widget, which
    // is why event() repaints on every focus change.
    QPainter painter(viewport());
    if (frame == Frame::None) {
        // Without a frame, the focus is shown by a focus rectangle.
        if (hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = viewport()->rect();
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
        return;
    }
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = viewport()->rect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, this);
}

bool ReadingField::event(QEvent *event)
{
    // A resize changes the width, and with it the wrapping and the document's height.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize)
        fitHeight();
    // The frame shows the focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    if (event->type() == QEvent::KeyPress) {
        // Up and Down go a paragraph at a time, as a screen reader reads.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool up = key->key() == Qt::Key_Up;
        // Only with no modifier or Shift alone; handled here, before QTextEdit::event passes the
        // key on, so these keys never reach a keyPressEvent override. In the first or last
        // paragraph the caret goes to its start or end instead.
        if ((up || key->key() == Qt::Key_Down) && !(key->modifiers() & ~Qt::ShiftModifier)) {
            QTextCursor cursor = textCursor();
            const auto mode = key->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
            if (!cursor.movePosition(up ? QTextCursor::PreviousBlock : QTextCursor::NextBlock, mode))
                cursor.movePosition(up ? QTextCursor::StartOfBlock : QTextCursor::EndOfBlock, mode);
            setTextCursor(cursor);
            return true;
        }
    }
    return QTextEdit::event(event);
}

ResultField::ResultField(QWidget *parent)
    // At least two lines, so that the field does not jump as answers come and go.
    : ReadingField(2, Frame::LineEdit, parent)
{
}

void ResultField::setAnswer(const QString &text, const QString &figure)
{
    answerFigure = figure;
    setReading(text);
}

void ResultField::keyPressEvent(QKeyEvent *event)
{
    // Copy with no selection puts the figure alone on the clipboard, or nothing when there is
    // none, and is accepted so the default copy does not run; with a selection the selected text
    // is copied as usual.
    if (event->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
        if (!answerFigure.isEmpty())
            QGuiApplication::clipboard()->setText(answerFigure);
        event->accept();
        return;
    }
    ReadingField::keyPressEvent(event);
}
