#include "moneyvaluewindow/valuechart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace {
constexpr int noteFlags = Qt::AlignCenter | Qt::TextWordWrap;
const QString euroSign = QStringLiteral(" €");

QString superscript(int number)
{
    static const char16_t digits[] = u"⁰¹²³⁴⁵⁶⁷⁸⁹";
    QString text;
    for (const QChar c : QString::number(number))
        text += c == QLatin1Char('-') ? QChar(u'⁻') : QChar(digits[c.digitValue()]);
    return text;
}

// A power of ten as a value label. From a hundred-thousandth to a million the
// figures read at a glance; beyond, they outgrow any margin, and a double
// holds no more than 15 of their digits. Powers of ten stay short and exact
// at any size, where Finnish names end at "bilj." and need "1 000 bilj." for
// the decades between.
QString decadeText(int decade, bool powers, const QLocale &locale)
{
    if (powers)
        return QStringLiteral("10") + superscript(decade) + euroSign;
    return locale.toString(std::pow(10.0, decade), 'f', std::max(0, -decade)) + euroSign;
}

// The round step between labelled years, 1, 2, 5, 10, 20 and so on, that
// keeps at least `room` from one label's middle to the next; at most the
// whole span.
int yearStep(double perYear, int room, int span)
{
    for (int power = 1;; power *= 10)
        for (const int times : {1, 2, 5})
            if (times * power * perYear >= room || times * power >= span)
                return times * power;
}
} // namespace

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
    for (const auto &value : view.values)
        if (onLogScale(value.second))
            values.append(value);
    fromYear = view.fromYear;
    toYear = view.toYear;
    note = view.note;
    lowDecade = 0;
    highDecade = 1;
    if (!values.isEmpty()) {
        const auto [low, high] = std::minmax_element(
            values.cbegin(), values.cend(), [](const auto &a, const auto &b) { return a.second < b.second; });
        lowDecade = int(std::floor(std::log10(low->second)));
        highDecade = std::max(lowDecade + 1, int(std::ceil(std::log10(high->second))));
    }
    setAccessibleDescription(view.description);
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

QList<QPair<int, QString>> ValueChart::decadeLabels() const
{
    QList<QPair<int, QString>> labels;
    if (values.isEmpty())
        return labels;
    const QFontMetrics metrics = fontMetrics();
    // The plot's height, as plotArea() leaves it.
    const int plotHeight = std::max(1, height() - 3 * metrics.lineSpacing() - metrics.averageCharWidth());
    // A line for each power of ten, fewer when they would crowd.
    const int decades = highDecade - lowDecade;
    const int step = std::max(1, int(std::ceil(decades * metrics.lineSpacing() * 1.5 / plotHeight)));
    const bool powers = lowDecade < -5 || highDecade > 6;
    for (int decade = lowDecade; decade <= highDecade; decade += step)
        labels.append({decade, decadeText(decade, powers, locale)});
    return labels;
}

QRect ValueChart::plotArea() const
{
    const QFontMetrics metrics = fontMetrics();
    const int pad = metrics.averageCharWidth();
    // Room for the widest value label; at least that of small amounts, so that
    // the plot keeps still while an amount is typed.
    int labels = metrics.horizontalAdvance(QStringLiteral("0,00001 €"));
    for (const auto &label : decadeLabels())
        labels = std::max(labels, metrics.horizontalAdvance(label.second));
    return rect().adjusted(labels + 2 * pad, metrics.lineSpacing() * 2, -2 * pad, -metrics.lineSpacing() - pad);
}

double ValueChart::xIn(const QRect &plot, int year) const
{
    return plot.left() + std::round(double(year - firstYear) * (plot.width() - 1) / (lastYear - firstYear));
}

double ValueChart::yIn(const QRect &plot, double value) const
{
    const double share = (std::log10(value) - lowDecade) / (highDecade - lowDecade);
    return plot.bottom() - share * (plot.height() - 1);
}

int ValueChart::xOfYear(int year) const
{
    return int(xIn(plotArea(), year));
}

int ValueChart::yearAt(int x) const
{
    const QRect plot = plotArea();
    const int year = firstYear
        + int(std::lround(double(x - plot.left()) * (lastYear - firstYear) / std::max(1, plot.width() - 1)));
    return std::clamp(year, firstYear, lastYear);
}

ValueChart::Layout ValueChart::layout() const
{
    const QFontMetrics metrics = fontMetrics();
    const int pad = metrics.averageCharWidth();
    Layout parts;
    parts.plot = plotArea();
    const QRect &plot = parts.plot;

    // Each value label centred on its line, right-aligned to the plot.
    for (const auto &[decade, text] : decadeLabels()) {
        const int y = int(std::lround(yIn(plot, std::pow(10.0, decade))));
        const int width = metrics.horizontalAdvance(text);
        parts.values.append(
            {text, QRect(plot.left() - pad - width, y - metrics.height() / 2, width, metrics.height()), y});
    }

    // Each year label centred under its tick; one that would reach the value
    // labels or the chart's edge is left out.
    const int yearWidth = std::max(
        metrics.horizontalAdvance(QString::number(firstYear)), metrics.horizontalAdvance(QString::number(lastYear)));
    const double perYear = double(plot.width() - 1) / (lastYear - firstYear);
    const int step = yearStep(perYear, yearWidth + 2 * pad, lastYear - firstYear);
    const int first = firstYear > 0 ? (firstYear + step - 1) / step * step : firstYear / step * step;
    for (int year = first; year <= lastYear; year += step) {
        const int x = int(xIn(plot, year));
        const QString text = QString::number(year);
        const int width = metrics.horizontalAdvance(text);
        const QRect box(x - width / 2, plot.bottom() + 1, width, metrics.lineSpacing());
        if (box.left() > plot.left() - pad / 2 && box.right() < this->width())
            parts.years.append({text, box, x});
    }

    if (values.isEmpty() && !note.isEmpty()) {
        // In the widest stretch of the plot that no marker crosses, so that
        // both the note and the markers stay whole.
        QList<int> edges {plot.left(), plot.right()};
        for (const std::optional<int> year : {fromYear, toYear})
            if (year && *year >= firstYear && *year <= lastYear)
                edges.append(int(xIn(plot, *year)));
        std::sort(edges.begin(), edges.end());
        int widest = 0;
        for (int i = 1; i + 1 < edges.size(); ++i)
            if (edges.at(i + 1) - edges.at(i) > edges.at(widest + 1) - edges.at(widest))
                widest = i;
        // Clear of a marker's three pixels.
        const QRect stretch(QPoint(edges.at(widest) + 2 + pad, plot.top() + pad),
            QPoint(edges.at(widest + 1) - 2 - pad, plot.bottom() - pad));
        parts.note = metrics.boundingRect(stretch, noteFlags, note);
    }
    return parts;
}

void ValueChart::paintEvent(QPaintEvent *)
{
    const Layout parts = layout();
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    drawAxes(painter, parts);
    drawCurve(painter, parts.plot);
    drawMarker(painter, parts.plot, fromYear, fromColour, 0);
    drawMarker(painter, parts.plot, toYear, toColour, 1);
    if (!parts.note.isEmpty()) {
        painter.setPen(palette().text().color());
        painter.drawText(parts.note, noteFlags, note);
    }
}

void ValueChart::drawAxes(QPainter &painter, const Layout &parts) const
{
    const QRect &plot = parts.plot;
    painter.setPen(palette().mid().color());
    painter.drawRect(plot.adjusted(0, 0, -1, -1));
    for (const Label &label : parts.values) {
        painter.setPen(palette().midlight().color());
        painter.drawLine(plot.left(), label.at, plot.right(), label.at);
        painter.setPen(palette().text().color());
        painter.drawText(label.box, Qt::AlignRight | Qt::AlignVCenter, label.text);
    }
    painter.setPen(palette().text().color());
    const int tick = fontMetrics().averageCharWidth() / 2;
    for (const Label &label : parts.years) {
        painter.drawLine(label.at, plot.bottom(), label.at, plot.bottom() + tick);
        painter.drawText(label.box, Qt::AlignHCenter | Qt::AlignTop, label.text);
    }
}

void ValueChart::drawCurve(QPainter &painter, const QRect &plot) const
{
    QPainterPath curve;
    int previous = 0;
    for (const auto &[year, value] : values) {
        const QPointF point(xIn(plot, year), yIn(plot, value));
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

void ValueChart::drawMarker(
    QPainter &painter, const QRect &plot, std::optional<int> year, const QColor &colour, int row) const
{
    if (!year || *year < firstYear || *year > lastYear)
        return;
    const int x = int(xIn(plot, *year));
    // Sharp lines of a single colour, so that a marker can be found by it.
    painter.fillRect(QRect(x - 1, plot.top(), 3, plot.height()), colour);
    const QFontMetrics metrics = fontMetrics();
    const QString label = QString::number(*year);
    const int width = metrics.horizontalAdvance(label);
    // Clear of the value labels, as the years are.
    const int left = std::clamp(x - width / 2, plot.left(), std::max(plot.left(), this->width() - width));
    painter.setPen(colour);
    painter.drawText(QRect(left, row * metrics.lineSpacing(), width, metrics.lineSpacing()), Qt::AlignCenter, label);
    for (const auto &[valueYear, value] : values) {
        if (valueYear == *year) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(x, yIn(plot, value)), 4, 4);
            painter.restore();
        }
    }
}

bool ValueChart::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const int year = yearAt(help->pos().x());
    QString tip;
    for (const auto &[valueYear, value] : values)
        if (valueYear == year)
            tip = QStringLiteral("%1: %2").arg(year).arg(euroText(value, locale));
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}
