#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QStyleOptionFrame>

#include <memory>

// A line edit for a line that turns, one character at a time, through the box:
// each text set is the last one rotated. While the box has no focus and shows
// the line from its beginning, it draws the text from the glyphs of the line
// written twice, laid out once, instead of laying out and drawing the whole
// line for every turn. The pixels are QLineEdit's own: it compares the two
// drawings once for each new line and falls back to QLineEdit's paint when
// they differ. Its text stays the real one; typing and reading are QLineEdit's.
class ScrollingLineEdit : public QLineEdit
{
public:
    explicit ScrollingLineEdit(QWidget *parent = nullptr);
    ~ScrollingLineEdit() override;

    // Whether the last paint drew the line from the laid-out turn.
    bool paintedFromTurn() const { return lastPaintFromTurn; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Turn;

    bool showsLineFromItsStart() const;
    bool paintTurn();
    int startInTurn(const QString &text);
    void layOutTurn(const QString &text);
    void drawTurn(QPainter &painter, int start);
    void drawPanel(QPainter &painter, const QStyleOptionFrame &option);

    std::unique_ptr<Turn> turn;
    bool lastPaintFromTurn = false;
    // The empty box as the style draws it, and the state it was drawn for.
    QPixmap panel;
    QStyleOptionFrame panelOption;
};
