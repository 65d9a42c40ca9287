#include "moneyvaluewindow/moneyvaluefields.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyleOptionFrame>
#include <QTextBlock>

#include <cmath>

namespace {
// A line's text to read and edit. Qt's own interface of a line edit is not
// public, and Orca 43 read no text of it on the focus: only the caption.
class LineAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    LineAccessible(QLineEdit *field, QAccessible::Role role)
        : QAccessibleWidget(field, role)
    {
    }

    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface *>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? field()->text() : QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && field()->hasSelectedText()) {
            *startOffset = field()->selectionStart();
            *endOffset = field()->selectionEnd();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { field()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        field()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        const QFontMetrics metrics = field()->fontMetrics();
        const QString text = field()->text();
        const int x = field()->textMargins().left() + 2 + metrics.horizontalAdvance(text.left(offset));
        const QPoint topLeft = field()->mapToGlobal(QPoint(x, (field()->height() - metrics.height()) / 2));
        return {topLeft, QSize(metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height())};
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        field()->setText(field()->text().replace(startOffset, endOffset - startOffset, text));
    }
};

// The year's value, as a spin box's, for a screen reader to speak as it steps.
class YearAccessible final : public LineAccessible, public QAccessibleValueInterface {
public:
    explicit YearAccessible(YearField *field)
        : LineAccessible(field, QAccessible::SpinBox)
    {
    }

    YearField *field() const { return static_cast<YearField *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return LineAccessible::interface_cast(type);
    }

    QVariant currentValue() const override
    {
        bool ok = false;
        const int year = field()->text().toInt(&ok);
        return ok ? QVariant(year) : QVariant();
    }
    void setCurrentValue(const QVariant &value) override { field()->setText(QString::number(value.toInt())); }
    QVariant maximumValue() const override { return field()->lastYear(); }
    QVariant minimumValue() const override { return field()->firstYear(); }
    QVariant minimumStepSize() const override { return 1; }
};

// The text of a reading field, read by paragraphs: the text interface's own
// line boundaries are the line breaks.
class ParagraphsAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ParagraphsAccessible(ReadingField *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    ReadingField *field() const { return static_cast<ReadingField *>(widget()); }
    QTextCursor cursorAt(int position) const
    {
        QTextCursor cursor(field()->document());
        cursor.setPosition(std::clamp(position, 0, characterCount()));
        return cursor;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        return type == QAccessible::Value ? field()->reading() : QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        state.multiLine = field()->document()->blockCount() > 1;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = field()->textCursor();
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return field()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override
    {
        QTextCursor cursor = field()->textCursor();
        cursor.clearSelection();
        field()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override
    {
        QTextCursor cursor = cursorAt(startOffset);
        cursor.setPosition(std::clamp(endOffset, 0, characterCount()), QTextCursor::KeepAnchor);
        field()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return field()->textCursor().position(); }
    void setCursorPosition(int position) override { field()->setTextCursor(cursorAt(position)); }
    QString text(int startOffset, int endOffset) const override
    {
        return field()->reading().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->reading().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect caret = field()->cursorRect(cursorAt(offset));
        const QString character = text(offset, offset + 1);
        return {field()->viewport()->mapToGlobal(caret.topLeft()),
            QSize(field()->fontMetrics().horizontalAdvance(character), caret.height())};
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return field()->cursorForPosition(field()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};
} // namespace

YearField::YearField(const QList<int> &years, QWidget *parent)
    : QLineEdit(parent)
    , years(years)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,6}")), this));
    // Room for a year and a little more, at any font size.
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
}

bool YearField::refuses(const QString &typed) const
{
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
        return QLineEdit::keyPressEvent(event);
    bool ok = false;
    const int year = text().toInt(&ok);
    int next = up ? years.first() : years.last();
    if (ok) {
        const auto after = std::upper_bound(years.cbegin(), years.cend(), year);
        const auto before = std::lower_bound(years.cbegin(), years.cend(), year);
        if (up)
            next = after == years.cend() ? years.last() : *after;
        else
            next = before == years.cbegin() ? years.first() : *(before - 1);
    }
    const QString nextText = QString::number(next);
    if (nextText == text())
        return;
    setText(nextText);
    QAccessibleValueChangeEvent changed(this, next);
    QAccessible::updateAccessibility(&changed);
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
    if (text != reading())
        setPlainText(text);
}

QString ReadingField::reading() const
{
    return document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void ReadingField::fitHeight()
{
    const int lines = leastLines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin());
    const int height = std::max(lines, int(std::ceil(document()->size().height())));
    setFixedHeight(height + 2 * frameWidth());
}

void ReadingField::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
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
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize)
        fitHeight();
    // The frame shows the focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        viewport()->update();
    if (event->type() == QEvent::KeyPress) {
        // Up and Down go a paragraph at a time, as a screen reader reads.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool up = key->key() == Qt::Key_Up;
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
    if (event->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
        if (!answerFigure.isEmpty())
            QGuiApplication::clipboard()->setText(answerFigure);
        event->accept();
        return;
    }
    ReadingField::keyPressEvent(event);
}

QAccessibleInterface *accessibleField(QWidget *widget)
{
    if (auto *year = dynamic_cast<YearField *>(widget))
        return new YearAccessible(year);
    if (auto *amount = dynamic_cast<AmountField *>(widget))
        return new LineAccessible(amount, QAccessible::EditableText);
    if (auto *reading = dynamic_cast<ReadingField *>(widget))
        return new ParagraphsAccessible(reading);
    return nullptr;
}
