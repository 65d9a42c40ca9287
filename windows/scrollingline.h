#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QStyleOptionFrame>

#include <memory>
#include <utility>

// A line edit for a line that turns, one character at a time, through the box:
// each text set is the last one rotated. While the box has no focus and shows
// the line from its beginning, it draws the text from the glyphs of the line
// written twice, laid out once, instead of laying out and drawing the whole
// line for every turn; where the drawing is grey, as black text on white is,
// it keeps each turn's contents as a picture of a byte a pixel and copies
// that instead, drawing the next turn at once and only in the rows of the
// text. Meanwhile the line edit lays out each turn without text
// shaping, where that gives the very same glyphs. The pixels are QLineEdit's
// own: it compares the drawings once for each new line and falls back to
// QLineEdit's paint when they differ. Its text stays the real one; typing and
// reading are QLineEdit's, with the text shaped as usual.
class ScrollingLineEdit : public QLineEdit
{
public:
    explicit ScrollingLineEdit(QWidget *parent = nullptr);
    ~ScrollingLineEdit() override;

    // Shows the line from its beginning, as setText() and setCursorPosition(0)
    // do. While the box copies its turns from pictures, the next turn is drawn
    // at once, and only in the rows the text takes.
    void showLine(const QString &line);

    // Whether the last paint drew the line from the laid-out turn.
    bool paintedFromTurn() const { return lastPaintFromTurn; }
    // Whether the last paint copied the turn's picture.
    bool paintedFromPicture() const { return lastPaintFromPicture; }
    // Whether the line edit lays out its text without shaping.
    bool laysOutUnshaped() const { return unshaped; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Turn;

    bool paintPictureRows(const QRegion &region);
    bool showsLineFromItsStart() const;
    bool paintTurn();
    int startInTurn(const QString &text) const;
    void layOutTurn(const QString &text);
    void drawTurn(QPainter &painter, int start);
    void drawPanel(QPainter &painter, const QStyleOptionFrame &option);
    void drawLine(QPainter &painter, const QRect &contents, int start);
    std::pair<int, int> rowsOfText(int height) const;
    void drawPictures(const QRect &contents);
    bool drawPicture(QPainter &painter, int start);
    QFont shapedFont() const;
    void followText(const QString &text);
    void setUnshaped(bool on);

    std::unique_ptr<Turn> turn;
    bool lastPaintFromTurn = false;
    bool lastPaintFromPicture = false;
    bool unshaped = false;
    bool settingFont = false;
    // The empty box as the style draws it, the state it was drawn for, and
    // how many times it has been drawn.
    QPixmap panel;
    QStyleOptionFrame panelOption;
    int panelDrawings = 0;
};
