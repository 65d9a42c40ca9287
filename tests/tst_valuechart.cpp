/*
 * Shows a ValueChart alone on screen in the window's font and checks what is drawn against the
 * chart's own layout(). The value labels must sit on their grid lines and read as whole, rising
 * powers of ten. The from and to markers must leave a zero-amount note readable. The year labels
 * must stay in range, centred and apart. Screenshots come from grabWindow, and the device pixel
 * ratio is measured from the shot's width against the widget's, so logical layout coordinates can
 * be turned into device pixels. Pixel checks run under QTRY, which grabs again until the window
 * server has drawn. Data rows vary the value range, the chart size and the span of years.
 */
#include "programtest.h"

#include "moneyvalue/priceindex.h"
#include "desktop/fonts.h"
#include "moneyvaluewindow/valuechart.h"

#include <QScreen>

#include <cmath>

namespace {
// The chart alone on the X server, in the Rahanarvo window's font.
struct ShownChart {
    ValueChart chart;

    // Without explicit years, the chart spans the built-in index's first to last year.
    explicit ShownChart(QSize size, int firstYear = PriceIndex::builtIn().firstYear(),
        int lastYear = PriceIndex::builtIn().lastYear())
        : chart(finnishLocale(), firstYear, lastYear, nullptr)
    {
        chart.setFont(msSansSerif(8.25));
        chart.resize(size);
        chart.show();
    }
};

// Values rising evenly on the logarithmic scale from `low` to `high`.
QList<QPair<int, double>> rising(int firstYear, int lastYear, double low, double high)
{
    QList<QPair<int, double>> values;
    for (int year = firstYear; year <= lastYear; ++year)
        values.append({year, low * std::pow(high / low, double(year - firstYear) / (lastYear - firstYear))});
    return values;
}

// The chart as the X server holds it, and its device pixels per logical pixel.
QImage shotOf(QWidget *chart, qreal *ratio)
{
    const QImage shot = chart->screen()->grabWindow(chart->winId()).toImage();
    *ratio = shot.width() / qreal(chart->width());
    return shot;
}

bool isInk(QRgb pixel)
{
    // A pixel counts as ink when its grey level is below the middle of 0–255.
    return qGray(pixel) < 128;
}

// The runs of device rows that hold ink between columns `left` and `right`.
QList<QPair<int, int>> inkRows(const QImage &shot, int left, int right)
{
    QList<QPair<int, int>> runs;
    for (int y = 0; y < shot.height(); ++y) {
        bool inked = false;
        for (int x = left; x < right && !inked; ++x)
            inked = isInk(shot.pixel(x, y));
        if (!inked)
            continue;
        // An inked row directly after the last run extends it; rows 10, 11, 12 and then 15 give
        // the runs (10, 12) and (15, 15).
        if (!runs.isEmpty() && runs.last().second == y - 1)
            runs.last().second = y;
        else
            runs.append({y, y});
    }
    return runs;
}

// The power of ten a value label reads, in figures ("0,001 €") or as a power
// ("10⁻⁸ €"); NaN for any other text.
double decadeRead(const QString &label)
{
    QString figures = label;
    if (!figures.endsWith(QStringLiteral(" €")))
        return qQNaN();
    // Drops the space and the euro sign, leaving only the number.
    figures.chop(2);
    static const QString superscripts = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁻");
    // A superscript must follow "10", so a plain "100 €" falls through to the locale parse below
    // and reads as 2.
    if (figures.startsWith(QStringLiteral("10")) && figures.size() > 2 && superscripts.contains(figures.at(2))) {
        QString exponent;
        // "10⁻⁸" builds the exponent text "-8" and returns −8; any character that is not a
        // superscript digit or minus makes the label unreadable.
        for (const QChar c : figures.mid(2)) {
            if (c == QChar(u'⁻'))
                exponent += QLatin1Char('-');
            else if (superscripts.contains(c))
                exponent += QString::number(superscripts.indexOf(c));
            else
                return qQNaN();
        }
        return exponent.toInt();
    }
    bool ok = false;
    // The Finnish locale parses the decimal comma, so "0,001" gives 0.001 and a decade of −3.
    const double value = finnishLocale().toDouble(figures, &ok);
    // Zero or a failed parse gives NaN rather than a logarithm of zero.
    return ok && value > 0 ? std::log10(value) : qQNaN();
}

// Figures a double holds honestly: those from the first non-zero one to the
// last, zeros after it being only the number's size.
int significantDigits(const QString &label)
{
    QString digits;
    for (const QChar c : label)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    // "1 000 000 €" keeps the digits 1000000, and dropping trailing zeros leaves 1; "0,001 €"
    // drops its leading zeros, also leaving 1.
    while (digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    while (digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    return int(digits.size());
}

// The text handed to the chart in markersLeaveTheNoteClear, whose length also bounds the ink
// expected inside the note.
const QString zeroNote
    = QStringLiteral("Käyrää ei piirretä: logaritminen asteikko tarvitsee rahamäärän, joka on yli nolla.");
} // namespace

class TestValueChart : public QObject {
    Q_OBJECT

private slots:
    void valueLabelsSitOnTheirLines_data();
    void valueLabelsSitOnTheirLines();
    void valueLabelsReadWhole_data();
    void valueLabelsReadWhole();
    void markersLeaveTheNoteClear_data();
    void markersLeaveTheNoteClear();
    void yearLabelsThinOutAndNeverOverlap_data();
    void yearLabelsThinOutAndNeverOverlap();
};

void TestValueChart::valueLabelsSitOnTheirLines_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QSize>("size");

    QTest::newRow("cents, tall") << 0.001 << 1.0 << QSize(480, 360);
    QTest::newRow("cents, as small as it gets") << 0.0012 << 0.9 << QSize(300, 190);
    // Fifteen decades in 260 pixels force the chart to skip some value labels.
    QTest::newRow("many decades, thinned") << 1e-3 << 1e12 << QSize(480, 260);
}

void TestValueChart::valueLabelsSitOnTheirLines()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QSize, size);
    // No year label reaches the value labels' column: the first is well in.
    ShownChart shown(size, 1865, 2025);
    ValueChart &chart = shown.chart;
    chart.display({rising(1865, 2025, low, high), {}, {}, {}});
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    const ValueChart::Layout parts = chart.layout();
    // At least two labels, so the pairing below tests a scale rather than one point.
    QVERIFY(parts.values.size() >= 2);
    const int height = chart.fontMetrics().height();
    qreal ratio = 1;
    QImage shot;
    // Each label's ink in the column left of the plot, top to bottom.
    QList<QPair<int, int>> labels;
    // Each try grabs a new shot and succeeds only when the left column holds one separate ink run
    // per label, so touching labels or undrawn ones keep QTRY waiting.
    const auto eachLabelInked = [&] {
        shot = shotOf(&chart, &ratio);
        labels = inkRows(shot, 0, int(parts.plot.left() * ratio));
        return labels.size() == parts.values.size();
    };
    QTRY_VERIFY(eachLabelInked());
    for (int i = 0; i < parts.values.size(); ++i) {
        // Ink runs are counted from the top while values are read from the end, so the layout's
        // value labels are expected to be listed from the bottom up.
        const ValueChart::Label &label = parts.values.at(parts.values.size() - 1 - i);
        // The grid line is drawn where the layout has it.
        const int line = int(label.at * ratio);
        int drawn = 0;
        // A column counts as drawn when the pixel on the line differs from the one three logical
        // pixels above it; two device pixels at each end of the plot are left out.
        for (int x = int(parts.plot.left() * ratio) + 2; x < int(parts.plot.right() * ratio) - 2; ++x)
            drawn += shot.pixel(x, line) != shot.pixel(x, line - int(3 * ratio));
        QVERIFY2(drawn > parts.plot.width() * ratio / 2, qPrintable(label.text));
        // The figures' middle lies on the line, give or take a quarter of a
        // line of text; the ink of "€" and "," takes part of that.
        const qreal middle = (labels.at(i).first + labels.at(i).second) / 2.0;
        // With a 13-pixel line of text at ratio 1, the ink's middle may be at most 3.25 pixels
        // from the line.
        QVERIFY2(qAbs(middle - line) <= height * ratio / 4,
            qPrintable(QStringLiteral("%1: ink %2–%3, line %4")
                           .arg(label.text)
                           .arg(labels.at(i).first)
                           .arg(labels.at(i).second)
                           .arg(line)));
    }
}

void TestValueChart::valueLabelsReadWhole_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QString>("oneLabel");

    QTest::newRow("everyday") << 0.5 << 300.0 << QStringLiteral("100 €");
    QTest::newRow("a million") << 2.0 << 1e6 << QStringLiteral("1\u00a0000\u00a0000 €");
    QTest::newRow("10^12 marks of 1860") << 1.7e11 << 3.3e13 << QStringLiteral("10¹² €");
    QTest::newRow("10^30") << 1e30 << 4e32 << QStringLiteral("10³⁰ €");
    QTest::newRow("a thousandth of a cent") << 3e-9 << 2e-5 << QStringLiteral("10⁻⁸ €");
}

void TestValueChart::valueLabelsReadWhole()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QString, oneLabel);
    ShownChart shown(QSize(440, 300));
    ValueChart &chart = shown.chart;
    // The markers sit at the table's first and last year, so neither crosses the plot's middle.
    chart.display({rising(1860, 2025, low, high), 1860, 2025, {}});
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    const ValueChart::Layout parts = chart.layout();
    QStringList texts;
    // Negative infinity lets the first label pass the rising check.
    double previous = -qInf();
    for (const ValueChart::Label &label : parts.values) {
        texts << label.text;
        // Whole on the chart, not cut by its edge nor by the plot.
        QVERIFY2(chart.rect().contains(label.box), qPrintable(label.text));
        QVERIFY2(chart.fontMetrics().horizontalAdvance(label.text) <= label.box.width(), qPrintable(label.text));
        QVERIFY2(label.box.right() < parts.plot.left(), qPrintable(label.text));
        // A double holds about 15 significant decimal digits, so a label needing more would show
        // figures it does not hold.
        QVERIFY2(significantDigits(label.text) <= 15, qPrintable(label.text));
        // A power of ten, each above the last.
        const double decade = decadeRead(label.text);
        // NaN fails both comparisons, so any label that is not a power of ten fails here.
        QVERIFY2(decade == std::round(decade) && decade > previous, qPrintable(label.text));
        previous = decade;
    }
    QVERIFY2(texts.contains(oneLabel), qPrintable(texts.join(QStringLiteral(" | "))));
    // The lowest label must reach down to the lowest value; for the 3e-9 row, log10 is about −8.5,
    // so the first label must read 10⁻⁹ or lower.
    QVERIFY(decadeRead(texts.first()) <= std::log10(low));
}

void TestValueChart::markersLeaveTheNoteClear_data()
{
    QTest::addColumn<int>("fromYear");
    QTest::addColumn<int>("toYear");
    QTest::addColumn<QSize>("size");

    QTest::newRow("markers mid-way") << 1950 << 1990 << QSize(480, 300);
    QTest::newRow("markers mid-way, narrow") << 1950 << 1990 << QSize(300, 190);
    QTest::newRow("markers at the thirds, narrow") << 1915 << 1970 << QSize(300, 190);
    QTest::newRow("marks of 2001 to now") << 2001 << 2025 << QSize(300, 190);
}

void TestValueChart::markersLeaveTheNoteClear()
{
    QFETCH(int, fromYear);
    QFETCH(int, toYear);
    QFETCH(QSize, size);
    ShownChart shown(size);
    ValueChart &chart = shown.chart;
    // Amount 0: no value the scale can show.
    QList<QPair<int, double>> nothing;
    // An amount of zero at every year of the built-in span.
    for (int year = 1860; year <= 2025; ++year)
        nothing.append({year, 0.0});
    chart.display({nothing, fromYear, toYear, zeroNote});
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    const ValueChart::Layout parts = chart.layout();
    QVERIFY(!parts.note.isEmpty());
    // The note is laid out and lies inside the plot, where the markers also run.
    QVERIFY(parts.plot.contains(parts.note));
    qreal ratio = 1;
    QImage shot;
    // Counts device rows in the year's column whose colour matches exactly, so blended edge pixels
    // do not count.
    const auto markerRows = [&](int year, const QColor &colour) {
        int rows = 0;
        const int x = int(chart.xOfYear(year) * ratio);
        for (int y = int(parts.plot.top() * ratio); y < int((parts.plot.bottom() + 1) * ratio); ++y)
            rows += shot.pixelColor(x, y) == colour;
        return rows;
    };
    // Both markers whole, from the plot's top to its bottom.
    const auto markersWhole = [&] {
        shot = shotOf(&chart, &ratio);
        // Two rows of slack allow for rounding at the plot's top and bottom.
        const int whole = int(parts.plot.height() * ratio) - 2;
        return markerRows(fromYear, ValueChart::fromColour) >= whole
            && markerRows(toYear, ValueChart::toColour) >= whole;
    };
    QTRY_VERIFY(markersWhole());

    // And none through the note, which is there to read.
    const QRect inside(parts.note.topLeft() * ratio, parts.note.size() * ratio);
    int ink = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            QVERIFY2(pixel != ValueChart::fromColour && pixel != ValueChart::toColour,
                qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            ink += isInk(pixel.rgb());
        }
    }
    // More dark pixels than the note has characters is a loose sign that its text was drawn.
    QVERIFY(ink > zeroNote.size());
}

void TestValueChart::yearLabelsThinOutAndNeverOverlap_data()
{
    QTest::addColumn<int>("firstYear");
    QTest::addColumn<int>("lastYear");
    QTest::addColumn<QSize>("size");

    QTest::newRow("built-in table") << 1860 << 2025 << QSize(440, 300);
    QTest::newRow("built-in table, narrow") << 1860 << 2025 << QSize(300, 190);
    // Nearly ten thousand years on one axis make the year labels thin out hard.
    QTest::newRow("a user's 1-9999") << 1 << 9999 << QSize(440, 300);
    QTest::newRow("a user's 1-9999, narrow") << 1 << 9999 << QSize(300, 190);
    QTest::newRow("a user's 1000-2025") << 1000 << 2025 << QSize(440, 300);
    // Only seven years, in a narrow chart.
    QTest::newRow("a few years") << 2019 << 2025 << QSize(300, 190);
}

void TestValueChart::yearLabelsThinOutAndNeverOverlap()
{
    QFETCH(int, firstYear);
    QFETCH(int, lastYear);
    QFETCH(QSize, size);
    ShownChart shown(size, firstYear, lastYear);
    ValueChart &chart = shown.chart;
    chart.display({rising(firstYear, lastYear, 0.01, 5.0), firstYear, lastYear, {}});
    QVERIFY(QTest::qWaitForWindowExposed(&chart));

    const ValueChart::Layout parts = chart.layout();
    QVERIFY(parts.years.size() >= 2);
    const QFontMetrics metrics = chart.fontMetrics();
    for (int i = 0; i < parts.years.size(); ++i) {
        const ValueChart::Label &label = parts.years.at(i);
        const int year = label.text.toInt();
        // The label's anchor matches the position xOfYear gives for its year.
        QCOMPARE(label.at, chart.xOfYear(year));
        QVERIFY2(year >= firstYear && year <= lastYear, qPrintable(label.text));
        QVERIFY2(chart.rect().contains(label.box), qPrintable(label.text));
        QVERIFY(metrics.horizontalAdvance(label.text) <= label.box.width());
        // Centred under its tick, and clear of the value labels.
        QVERIFY2(qAbs(label.box.center().x() - label.at) <= 1, qPrintable(label.text));
        for (const ValueChart::Label &value : parts.values)
            QVERIFY2(!label.box.intersects(value.box), qPrintable(label.text + QStringLiteral(" / ") + value.text));
        if (i > 0) {
            const ValueChart::Label &before = parts.years.at(i - 1);
            // A space's width at least between neighbours.
            QVERIFY2(before.box.right() + metrics.horizontalAdvance(QLatin1Char(' ')) < label.box.left(),
                qPrintable(before.text + QStringLiteral(" / ") + label.text));
            // Every gap between neighbouring labels equals the first gap, so the thinning uses one
            // steady step.
            QCOMPARE(year - before.text.toInt(), parts.years.at(1).text.toInt() - parts.years.at(0).text.toInt());
        }
    }
}

PROGRAM_TEST_MAIN(TestValueChart)
#include "tst_valuechart.moc"
