/*
 * Draws a value in euros for each year on a logarithmic scale, with the year range on the
 * horizontal axis. display() keeps only positive finite values, works out the powers of ten the
 * scale spans and rebuilds the accessible description; painting then maps years and values to
 * pixels through plotArea(), xOfYear() and yOfValue(). Markers for the two chosen years, the
 * tooltip and the description all read the same kept values and year bounds.
 */
#include "windows/valuechart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

ValueChart::ValueChart(const QLocale &locale, int firstYear, int lastYear, QWidget *parent)
    : QWidget(parent)
    , locale(locale)
    , firstYear(firstYear)
    , lastYear(std::max(lastYear, firstYear + 1))
{
    setAccessibleName(QStringLiteral("Kaavio"));
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ValueChart::setYearRange(int first, int last)
{
    firstYear = first;
    lastYear = std::max(last, first + 1);
    update();
}

void ValueChart::display(const ChartView &view)
{
    values.clear();
    // A logarithmic scale has no place for nothing or less.
    for (const auto &value : view.values)
        if (value.second > 0 && std::isfinite(value.second))
            values.append(value);
    fromYear = view.fromYear;
    toYear = view.toYear;
    note = view.note;
    // With no values the scale spans decades 0 to 1, so yOfValue() never divides by zero.
    lowDecade = 0;
    highDecade = 1;
    if (!values.isEmpty()) {
        const auto [low, high] = std::minmax_element(
            values.cbegin(), values.cend(), [](const auto &a, const auto &b) { return a.second < b.second; });
        // Example: values 0.03 and 250 give decades -2 to 3; if every value is 100, both logs are
        // 2 and max() lifts highDecade to 3.
        lowDecade = int(std::floor(std::log10(low->second)));
        highDecade = std::max(lowDecade + 1, int(std::ceil(std::log10(high->second))));
    }
    describe();
    update();
}

QSize ValueChart::minimumSizeHint() const
{
    return {fontMetrics().averageCharWidth() * 50, fontMetrics().lineSpacing() * 12};
}

QSize ValueChart::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 70, fontMetrics().lineSpacing() * 16};
}

QRect ValueChart::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    const int pad = metrics.averageCharWidth();
    // The left margin fits the widest decade label plus padding, and the top two lines are left
    // for the marker years.
    const int left = metrics.horizontalAdvance(QStringLiteral("0,00001 €")) + 2 * pad;
    return rect().adjusted(left, metrics.lineSpacing() * 2, -2 * pad, -metrics.lineSpacing() - pad);
}

int ValueChart::xOfYear(int year) const
{
    const QRect plot = plotArea();
    // firstYear maps to plot.left() and lastYear to plot.left() + width - 1; with width 701 and
    // years 1900 to 2000, 1950 lands 350 pixels in.
    return plot.left() + int(std::lround(double(year - firstYear) * (plot.width() - 1) / (lastYear - firstYear)));
}

int ValueChart::yearAt(int x) const
{
    const QRect plot = plotArea();
    // This inverts xOfYear(); max(1, ...) guards a plot one pixel wide or less, and the clamp
    // keeps positions outside the plot on the first or last year.
    const int year = firstYear
        + int(std::lround(double(x - plot.left()) * (lastYear - firstYear) / std::max(1, plot.width() - 1)));
    return std::clamp(year, firstYear, lastYear);
}

double ValueChart::yOfValue(double value) const
{
    const QRect plot = plotArea();
    // share is 0 at lowDecade, the plot's bottom, and 1 at highDecade, its top; with decades -2 to
    // 3 the value 10 gives 0.6.
    const double share = (std::log10(value) - lowDecade) / (highDecade - lowDecade);
    return plot.bottom() - share * (plot.height() - 1);
}

void ValueChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    drawAxes(painter);
    drawCurve(painter);
    drawMarker(painter, fromYear, fromColour, 0);
    drawMarker(painter, toYear, toColour, 1);
    if (values.isEmpty() && !note.isEmpty()) {
        painter.setPen(palette().text().color());
        painter.drawText(plotArea().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, note);
    }
}

void ValueChart::drawAxes(QPainter &painter) const
{
    const QRect plot = plotArea();
    const QFontMetrics metrics = fontMetrics();
    painter.setPen(palette().mid().color());
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    if (!values.isEmpty()) {
        // A line for each power of ten, fewer when they would crowd.
        const int decades = highDecade - lowDecade;
        // Example: 5 decades, line spacing 20 and plot height 100 give 1.5, so step 2 labels every
        // other power of ten.
        const int step = std::max(1, int(std::ceil(decades * metrics.lineSpacing() * 1.5 / plot.height())));
        for (int decade = lowDecade; decade <= highDecade; decade += step) {
            const int y = int(std::lround(yOfValue(std::pow(10.0, decade))));
            painter.setPen(palette().midlight().color());
            painter.drawLine(plot.left(), y, plot.right(), y);
            painter.setPen(palette().text().color());
            // The lowest label stays above the years' row.
            const int top = std::min(y - metrics.height() / 2, plot.bottom() - metrics.height());
            const QRect label(0, top, plot.left() - metrics.averageCharWidth(), metrics.height());
            // Negative decades get as many decimals as they need, so decade -2 shows 0.01 with two
            // decimals in the locale's notation.
            const QString value = locale.toString(std::pow(10.0, decade), 'f', std::max(0, -decade));
            painter.drawText(label, Qt::AlignRight | Qt::AlignVCenter, value + QStringLiteral(" €"));
        }
    }
    const int yearWidth = metrics.horizontalAdvance(QStringLiteral("00000"));
    // The loop settles on the first of 10, 20, 50 and 100 whose spacing fits a year label,
    // stopping at 100 even when that crowds; 200 years over 500 pixels give 25 pixels per 10
    // years, so a 40-pixel label moves the step to 20.
    int step = 10;
    for (const int wider : {20, 50, 100})
        if (double(step) * plot.width() / (lastYear - firstYear) < yearWidth)
            step = wider;
    painter.setPen(palette().text().color());
    // The first tick is firstYear rounded up to a multiple of step, so 1903 with step 10 starts at
    // 1910.
    for (int year = (firstYear + step - 1) / step * step; year <= lastYear; year += step) {
        const int x = xOfYear(year);
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + metrics.averageCharWidth() / 2);
        painter.drawText(QRect(x - yearWidth, plot.bottom() + 1, 2 * yearWidth, metrics.lineSpacing()),
            Qt::AlignHCenter | Qt::AlignTop, QString::number(year));
    }
}

void ValueChart::drawCurve(QPainter &painter) const
{
    QPainterPath curve;
    int previous = 0;
    for (const auto &[year, value] : values) {
        const QPointF point(xOfYear(year), yOfValue(value));
        // A missing year, such as 1914, leaves a gap.
        if (curve.elementCount() == 0 || year != previous + 1)
            curve.moveTo(point);
        else
            curve.lineTo(point);
        previous = year;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().text().color(), 1.5));
    painter.drawPath(curve);
    painter.restore();
}

void ValueChart::drawMarker(QPainter &painter, std::optional<int> year, const QColor &colour, int row) const
{
    // A marker is drawn only for a set year inside the shown range.
    if (!year || *year < firstYear || *year > lastYear)
        return;
    const QRect plot = plotArea();
    const int x = xOfYear(*year);
    // Sharp lines of a single colour, so that a marker can be found by it.
    painter.fillRect(QRect(x - 1, plot.top(), 3, plot.height()), colour);
    const QFontMetrics metrics = fontMetrics();
    const QString label = QString::number(*year);
    const int width = metrics.horizontalAdvance(label);
    // The clamp keeps the year label inside the widget at either edge.
    const int left = std::clamp(x - width / 2, 0, std::max(0, this->width() - width));
    painter.setPen(colour);
    // row 0 or 1 puts the from and to labels on separate lines of the top margin.
    painter.drawText(QRect(left, row * metrics.lineSpacing(), width, metrics.lineSpacing()), Qt::AlignCenter, label);
    for (const auto &[valueYear, value] : values) {
        if (valueYear == *year) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(x, yOfValue(value)), 4, 4);
            painter.restore();
        }
    }
}

// Only tooltip events are handled here; returning true for them keeps QWidget from showing a
// tooltip of its own.
bool ValueChart::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const int year = yearAt(help->pos().x());
    QString tip;
    // When several entries share the year, the last one's value is shown.
    for (const auto &[valueYear, value] : values)
        if (valueYear == year)
            tip = QStringLiteral("%1: %2").arg(year).arg(euroText(value, locale));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void ValueChart::describe()
{
    if (values.isEmpty()) {
        setAccessibleDescription(note);
        return;
    }
    // The span is named from the first and last kept entries in their given order.
    QString text = QStringLiteral("Arvo euroina vuosina %1–%2.").arg(values.first().first).arg(values.last().first);
    for (const std::optional<int> year : {fromYear, toYear})
        for (const auto &[valueYear, value] : values)
            if (year == valueYear)
                text += QStringLiteral(" Vuonna %1 %2.").arg(valueYear).arg(euroText(value, locale));
    setAccessibleDescription(text);
}
