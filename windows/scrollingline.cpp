#include "windows/scrollingline.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>
#include <cstring>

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
    // Whether the line laid out without shaping has the same glyphs.
    bool sameUnshaped = false;
    // The contents of the box as drawn for each start, in grey, one band of
    // rows a start; where a band goes in the box, and the rectangle it covers
    // when that lies on whole pixels; which starts have one; and for which
    // drawing of the panel.
    QImage pictures;
    QPointF pictureAt;
    QRect pictureRect;
    QList<bool> pictured;
    int picturesForPanel = -1;
    QRgb picturesColour = 0;
};

namespace {
// The most the pictures of a turn may take: at a scale of 1 a turn of the
// About window's line takes about 185 KiB.
constexpr qsizetype pictureBudget = 384 * 1024;

QFont::StyleStrategy unshapedStrategy(const QFont &font)
{
    return QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping);
}
}

ScrollingLineEdit::ScrollingLineEdit(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &ScrollingLineEdit::followText);
}

ScrollingLineEdit::~ScrollingLineEdit() = default;

void ScrollingLineEdit::showLine(const QString &line)
{
    // Outside its rows, every picture of the turn leaves the box as the empty
    // panel draws it: a box that shows one needs only those rows drawn again.
    const QRect rows = turn && lastPaintFromPicture ? turn->pictureRect : QRect();
    if (rows.isNull() || !isVisible() || !updatesEnabled()) {
        setText(line);
        setCursorPosition(0);
        return;
    }
    // QLineEdit asks for the whole box to be drawn after each change, in
    // another round of the event loop. The attribute drops those requests;
    // setUpdatesEnabled(true) would make one more of its own.
    const bool wasUnshaped = unshaped;
    setAttribute(Qt::WA_UpdatesDisabled);
    setText(line);
    setCursorPosition(0);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    const int start = turn && unshaped == wasUnshaped ? startInTurn(line) : -1;
    if (start >= 0 && turn->pictured.at(start))
        repaint(rows);
    else
        update();
}

void ScrollingLineEdit::paintEvent(QPaintEvent *event)
{
    if (paintPictureRows(event->region()))
        return;
    lastPaintFromPicture = false;
    lastPaintFromTurn = paintTurn();
    if (!lastPaintFromTurn)
        QLineEdit::paintEvent(event);
}

void ScrollingLineEdit::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        if (settingFont)
            break;
        turn.reset();
        panel = QPixmap();
        QLineEdit::changeEvent(event);
        // A font given to the box replaces the one set here; with a new font
        // from the window, the box lays out shaped until its line is checked.
        if (!(font().styleStrategy() & QFont::PreferNoShaping))
            unshaped = false;
        setUnshaped(false);
        return;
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

void ScrollingLineEdit::focusInEvent(QFocusEvent *event)
{
    // What is typed is shaped as in any other line edit.
    setUnshaped(false);
    QLineEdit::focusInEvent(event);
}

QFont ScrollingLineEdit::shapedFont() const
{
    QFont shaped = font();
    if (unshaped)
        shaped.setStyleStrategy(QFont::StyleStrategy(shaped.styleStrategy() & ~QFont::PreferNoShaping));
    return shaped;
}

void ScrollingLineEdit::followText(const QString &text)
{
    // Called once the line edit has laid out the new text.
    const bool turning = turn && turn->sameUnshaped && !hasFocus() && startInTurn(text) >= 0;
    setUnshaped(turning);
}

void ScrollingLineEdit::setUnshaped(bool on)
{
    // A font the box was given of its own is left as it is.
    if (on == unshaped || (on && testAttribute(Qt::WA_SetFont)))
        return;
    settingFont = true;
    if (on) {
        // Only the strategy is set here, the rest is still the window's.
        QFont strategy;
        strategy.setStyleStrategy(unshapedStrategy(font()));
        setFont(strategy);
    } else {
        setFont(QFont());
    }
    settingFont = false;
    unshaped = on;
}

bool ScrollingLineEdit::paintPictureRows(const QRegion &region)
{
    // Only the rows of a turn's picture, in a box that shows another turn.
    if (!lastPaintFromPicture || !turn || turn->pictureRect.isNull()
        || !turn->pictureRect.contains(region.boundingRect()) || turn->ratio != devicePixelRatioF()
        || !showsLineFromItsStart())
        return false;
    const int start = startInTurn(text());
    if (start < 0)
        return false;
    QPainter painter(this);
    if (!drawPicture(painter, start))
        return false;
    turn->lastStart = start;
    return true;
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
    QStyleOptionFrame option;
    initStyleOption(&option);
    drawPanel(painter, option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    if (turn->picturesForPanel != panelDrawings || turn->picturesColour != palette().text().color().rgba())
        drawPictures(contents);
    lastPaintFromPicture = drawPicture(painter, start);
    if (!lastPaintFromPicture)
        drawLine(painter, contents, start);
    turn->lastStart = start;
    return true;
}

int ScrollingLineEdit::startInTurn(const QString &text) const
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
    const QFont shaped = shapedFont();
    QTextLayout layout(turn->twice, shaped);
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

    // The same line laid out without shaping, glyph for glyph.
    QFont unshapedFont = shaped;
    unshapedFont.setStyleStrategy(unshapedStrategy(shaped));
    QTextLayout plainLayout(turn->twice, unshapedFont);
    plainLayout.setTextOption(textOption);
    plainLayout.beginLayout();
    plainLayout.createLine();
    plainLayout.endLayout();
    QList<quint32> plainGlyphs;
    QList<QPointF> plainPositions;
    for (const QGlyphRun &run : plainLayout.glyphRuns()) {
        plainGlyphs += run.glyphIndexes();
        plainPositions += run.positions();
    }
    turn->sameUnshaped = plainGlyphs == turn->glyphs && plainPositions == turn->positions;

    const QFontMetrics metrics(shaped, this);
    const int lineHeight = qMax(metrics.boundingRect(text).height(), metrics.height());
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    turn->lineTop = (contents.height() - lineHeight + 1) / 2 - (qRound(laidOut.ascent()) - metrics.ascent());
    turn->widest = metrics.maxWidth();

    // QLineEdit's own drawing of the same text, on a box of its own.
    QLineEdit plain;
    plain.setFont(shaped);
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
        QPixmap drawn(option.rect.size() * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter onPanel(&drawn);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &onPanel, this);
        onPanel.end();
        // A state that looks the same, such as the pointer over the box,
        // keeps the pictures drawn on the panel.
        if (panel.isNull() || drawn.toImage() != panel.toImage())
            ++panelDrawings;
        panel = drawn;
        panelOption = option;
    }
    painter.drawPixmap(0, 0, panel);
}

void ScrollingLineEdit::drawTurn(QPainter &painter, int start)
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    drawPanel(painter, option);
    drawLine(painter, style()->subElementRect(QStyle::SE_LineEditContents, &option, this), start);
}

void ScrollingLineEdit::drawLine(QPainter &painter, const QRect &contents, int start)
{
    painter.save();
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
    painter.restore();
}

namespace {
bool whole(qreal value)
{
    return value == qRound(value);
}

bool onWholePixels(const QRect &rect, qreal ratio)
{
    return whole(rect.x() * ratio) && whole(rect.y() * ratio) && whole(rect.width() * ratio)
           && whole(rect.height() * ratio);
}

// Copies the rows of a band from top to bottom as grey. False when a pixel
// there is not grey, or when a row outside them differs from the empty box's.
bool greyRows(const QImage &drawn, const QRect &band, const QImage &empty, int top, int bottom, uchar *grey,
              qsizetype stride)
{
    for (int row = 0; row < band.height(); ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(drawn.constScanLine(band.y() + row)) + band.x();
        if (row < top || row > bottom) {
            if (std::memcmp(pixels, empty.constScanLine(row), size_t(band.width()) * sizeof(QRgb)) != 0)
                return false;
            continue;
        }
        uchar *out = grey + (row - top) * stride;
        for (int x = 0; x < band.width(); ++x) {
            const QRgb pixel = pixels[x];
            if (qAlpha(pixel) != 255 || qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                return false;
            out[x] = uchar(qRed(pixel));
        }
    }
    return true;
}
}

std::pair<int, int> ScrollingLineEdit::rowsOfText(int height) const
{
    // The whole line drawn at the height the box draws it.
    const qreal ratio = turn->ratio;
    QImage drawn(int((turn->positions.constLast().x() + 3 * turn->widest) * ratio) + 1, height,
                 QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.setPen(Qt::black);
    QGlyphRun run;
    run.setRawFont(turn->font);
    run.setRawData(turn->glyphs.constData(), turn->positions.constData(), int(turn->glyphs.size()));
    painter.drawGlyphRun(QPointF(turn->widest, turn->lineTop), run);
    painter.end();
    int top = height, bottom = -1;
    for (int row = 0; row < height; ++row) {
        const auto *pixels = reinterpret_cast<const QRgb *>(drawn.constScanLine(row));
        if (std::any_of(pixels, pixels + drawn.width(), [](QRgb pixel) { return pixel != 0xffffffff; })) {
            top = qMin(top, row);
            bottom = row;
        }
    }
    return {top, bottom};
}

void ScrollingLineEdit::drawPictures(const QRect &contents)
{
    turn->picturesForPanel = panelDrawings;
    turn->picturesColour = palette().text().color().rgba();
    turn->pictures = QImage();
    turn->pictureRect = QRect();
    turn->pictured.clear();
    const qreal ratio = turn->ratio;
    const QRect band(contents.topLeft() * ratio, contents.size() * ratio);
    if (!onWholePixels(contents, ratio) || band.isEmpty())
        return;
    // Only the rows the text reaches: the panel draws the others.
    const auto [top, bottom] = rowsOfText(band.height());
    const int rows = bottom - top + 1;
    if (rows <= 0 || qsizetype((band.width() + 3) & ~3) * rows * turn->length > pictureBudget)
        return;

    QImage drawn(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    auto draw = [&](int start, Qt::GlobalColor behind) {
        drawn.fill(behind);
        QPainter painter(&drawn);
        if (start < 0) {
            QStyleOptionFrame option;
            initStyleOption(&option);
            drawPanel(painter, option);
        } else {
            drawTurn(painter, start);
        }
    };
    // The empty box drawn over black and over white: the same contents both
    // times show that nothing behind the box shows through them.
    draw(-1, Qt::black);
    const QImage empty = drawn.copy(band);
    draw(-1, Qt::white);
    if (drawn.copy(band) != empty)
        return;

    turn->pictures = QImage(band.width(), rows * turn->length, QImage::Format_Grayscale8);
    turn->pictures.setDevicePixelRatio(ratio);
    turn->pictureAt = QPointF(contents.x(), contents.y() + top / ratio);
    const QRectF covered(turn->pictureAt, QSizeF(contents.width(), rows / ratio));
    turn->pictureRect = covered == QRectF(covered.toRect()) ? covered.toRect() : QRect();
    turn->pictured.fill(false, turn->length);
    for (int start = 0; start < turn->length; ++start) {
        draw(start, Qt::white);
        turn->pictured[start] = greyRows(drawn, band, empty, top, bottom, turn->pictures.scanLine(start * rows),
                                         turn->pictures.bytesPerLine());
    }
}

bool ScrollingLineEdit::drawPicture(QPainter &painter, int start)
{
    if (turn->pictures.isNull() || !turn->pictured.at(start))
        return false;
    // Copied pixel for pixel only when the box lies on whole device pixels, as
    // the pictures were drawn.
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != turn->ratio || device.m22() != turn->ratio
        || !whole(device.dx()) || !whole(device.dy()))
        return false;
    const int rows = turn->pictures.height() / turn->length;
    painter.drawImage(turn->pictureAt, turn->pictures,
                      QRectF(0, start * rows, turn->pictures.width(), rows));
    return true;
}
