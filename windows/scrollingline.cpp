#include "windows/scrollingline.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace {
// QLineEdit's space between its contents rectangle and the text.
constexpr int textMargin = 2;
}

// The line laid out twice in a row: the glyphs of any turn of it are a run of
// these, at the same distances from each other.
struct ScrollingLineEdit::Turn
{
    QString twice;
    int length = 0;
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    // Where QLineEdit puts the top of the laid-out line, from the contents
    // rectangle, and the widest glyph, to leave out those past the box.
    int lineTop = 0;
    int widest = 0;
    qreal ratio = 0;
    int lastStart = 0;
    // Where QLineEdit puts its cursor rectangle when the line shows from its
    // beginning: it keeps its horizontal scroll from one paint to the next.
    int startCursorX = 0;
    bool sameAsQLineEdit = false;
};

ScrollingLineEdit::ScrollingLineEdit(QWidget *parent) : QLineEdit(parent) {}

ScrollingLineEdit::~ScrollingLineEdit() = default;

void ScrollingLineEdit::paintEvent(QPaintEvent *event)
{
    lastPaintFromTurn = paintTurn();
    if (!lastPaintFromTurn)
        QLineEdit::paintEvent(event);
}

void ScrollingLineEdit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        turn.reset();
        panel = QPixmap();
        break;
    default:
        break;
    }
    QLineEdit::changeEvent(event);
}

void ScrollingLineEdit::resizeEvent(QResizeEvent *event)
{
    turn.reset();
    panel = QPixmap();
    QLineEdit::resizeEvent(event);
}

bool ScrollingLineEdit::showsLineFromItsStart() const
{
    // No cursor, selection or input method text to draw, nothing but the text
    // in the box's font and colour, laid out left to right from its start.
    const QFont shown = font();
    return !hasFocus() && !hasSelectedText() && cursorPosition() == 0 && !text().isEmpty()
           && echoMode() == Normal && inputMask().isEmpty() && alignment() == (Qt::AlignLeft | Qt::AlignVCenter)
           && layoutDirection() == Qt::LeftToRight && textMargins().isNull() && styleSheet().isEmpty()
           && !shown.underline() && !shown.overline() && !shown.strikeOut();
}

bool ScrollingLineEdit::paintTurn()
{
    if (!showsLineFromItsStart())
        return false;
    const QString line = text();
    int start = turn && turn->ratio == devicePixelRatioF() ? startInTurn(line) : -1;
    if (start < 0) {
        layOutTurn(line);
        start = 0;
    }
    if (!turn->sameAsQLineEdit)
        return false;
    // QLineEdit's horizontal scroll only moves in its own paint.
    if (!lastPaintFromTurn && inputMethodQuery(Qt::ImCursorRectangle).toRect().x() != turn->startCursorX)
        return false;
    QPainter painter(this);
    drawTurn(painter, start);
    turn->lastStart = start;
    return true;
}

int ScrollingLineEdit::startInTurn(const QString &text)
{
    if (text.size() != turn->length)
        return -1;
    const QStringView twice(turn->twice);
    const int next = (turn->lastStart + 1) % turn->length;
    if (twice.mid(next, turn->length) == text)
        return next;
    const qsizetype found = twice.indexOf(text);
    return found >= 0 && found < turn->length ? int(found) : -1;
}

void ScrollingLineEdit::layOutTurn(const QString &text)
{
    turn = std::make_unique<Turn>();
    turn->twice = text + text;
    turn->length = int(text.size());
    turn->ratio = devicePixelRatioF();

    // As QLineEdit lays out its text.
    QTextLayout layout(turn->twice, font());
    QTextOption textOption = layout.textOption();
    textOption.setTextDirection(Qt::LeftToRight);
    textOption.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(textOption);
    layout.beginLayout();
    const QTextLine laidOut = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return;
    for (const QGlyphRun &run : runs) {
        if (run.rawFont() != runs.first().rawFont())
            return;
        turn->glyphs += run.glyphIndexes();
        turn->positions += run.positions();
    }
    // One glyph for each character, so that a turn starting at a character
    // starts at its glyph.
    if (turn->glyphs.size() != turn->twice.size())
        return;
    for (int i = 0; i < turn->positions.size(); ++i) {
        if (turn->positions.at(i).x() != laidOut.cursorToX(i))
            return;
    }
    turn->font = runs.first().rawFont();

    const QFontMetrics metrics = fontMetrics();
    const int lineHeight = qMax(metrics.boundingRect(text).height(), metrics.height());
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    turn->lineTop = (contents.height() - lineHeight + 1) / 2 - (qRound(laidOut.ascent()) - metrics.ascent());
    turn->widest = metrics.maxWidth();

    // QLineEdit's own drawing of the same text, on a box of its own.
    QLineEdit plain;
    plain.setFont(font());
    plain.setPalette(palette());
    if (style() != QApplication::style())
        plain.setStyle(style());
    plain.setFrame(hasFrame());
    plain.resize(size());
    plain.setText(text);
    plain.setCursorPosition(0);
    QImage expected(size() * turn->ratio, QImage::Format_ARGB32_Premultiplied);
    expected.setDevicePixelRatio(turn->ratio);
    expected.fill(palette().color(QPalette::Window));
    QImage drawn = expected.copy();
    plain.render(&expected, QPoint(), QRegion(), {});
    QPainter painter(&drawn);
    drawTurn(painter, 0);
    painter.end();
    turn->sameAsQLineEdit = drawn == expected;
    turn->startCursorX = plain.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

void ScrollingLineEdit::drawPanel(QPainter &painter, const QStyleOptionFrame &option)
{
    const qreal ratio = painter.device()->devicePixelRatioF();
    const bool same = !panel.isNull() && panel.devicePixelRatio() == ratio && option.state == panelOption.state
                      && option.rect == panelOption.rect && option.direction == panelOption.direction
                      && option.palette.cacheKey() == panelOption.palette.cacheKey()
                      && option.palette.currentColorGroup() == panelOption.palette.currentColorGroup()
                      && option.lineWidth == panelOption.lineWidth && option.midLineWidth == panelOption.midLineWidth
                      && option.features == panelOption.features && option.frameShape == panelOption.frameShape;
    if (!same) {
        panel = QPixmap(option.rect.size() * ratio);
        panel.setDevicePixelRatio(ratio);
        panel.fill(Qt::transparent);
        QPainter onPanel(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &onPanel, this);
        panelOption = option;
    }
    painter.drawPixmap(0, 0, panel);
}

void ScrollingLineEdit::drawTurn(QPainter &painter, int start)
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    drawPanel(painter, option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    painter.setClipRect(contents);
    painter.setPen(palette().text().color());

    const QPointF origin(contents.x() + textMargin - turn->positions.at(start).x(), contents.y() + turn->lineTop);
    // Glyphs that start past the box draw nothing in it.
    const qreal end = contents.right() + 1 + turn->widest - origin.x();
    int count = 0;
    while (count < turn->length && turn->positions.at(start + count).x() < end)
        ++count;
    QGlyphRun run;
    run.setRawFont(turn->font);
    run.setRawData(turn->glyphs.constData() + start, turn->positions.constData() + start, count);
    painter.drawGlyphRun(origin, run);
}
