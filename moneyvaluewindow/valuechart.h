#pragma once

#include "moneyvalue/moneyvaluetexts.h"

#include <QList>
#include <QLocale>
#include <QPair>
#include <QWidget>

#include <optional>

// What an amount is worth in euros in each year, on a logarithmic scale,
// with the start and end years marked, as the evaluation gives it, and what
// the evaluation says of it to a screen reader. Hovering shows a year's value.
class ValueChart final : public QWidget {
public:
    // The years along the axis; a year without a value leaves a gap.
    ValueChart(const QLocale &locale, int firstYear, int lastYear, QWidget *parent);

    inline static const QColor fromColour {0, 90, 200};
    inline static const QColor toColour {210, 60, 0};

    void display(const ChartView &view);
    // For a table with other years.
    void setYearRange(int first, int last);

    // Where the year is drawn, in the chart's own coordinates.
    int xOfYear(int year) const;
    int yearAt(int x) const;

    // A text the chart draws, the box it takes and where it points: the y of
    // a value's grid line or the x of a year's tick.
    struct Label {
        QString text;
        QRect box;
        int at;
    };
    // Where the parts are drawn, in the chart's own coordinates; the painting
    // follows it.
    struct Layout {
        QRect plot;
        QList<Label> values;
        QList<Label> years;
        // Where the note is written; empty while there is a curve.
        QRect note;
    };
    Layout layout() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect plotArea() const;
    QList<QPair<int, QString>> decadeLabels() const;
    double xIn(const QRect &plot, int year) const;
    double yIn(const QRect &plot, double value) const;
    void drawAxes(QPainter &painter, const Layout &parts) const;
    void drawCurve(QPainter &painter, const QRect &plot) const;
    void drawMarker(QPainter &painter, const QRect &plot, std::optional<int> year, const QColor &colour, int row) const;

    QLocale locale;
    int firstYear;
    int lastYear;
    QList<QPair<int, double>> values;
    std::optional<int> fromYear;
    std::optional<int> toYear;
    QString note;
    // Decades of the scale, as powers of ten.
    int lowDecade = 0;
    int highDecade = 1;
};
