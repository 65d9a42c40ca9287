/*
 * Builds the Rahanarvo window: two year fields and an amount above a result, the index details, a
 * chart, the table's source, and a table update control. Every edit of the three fields recomputes
 * the whole view from the current table through answer(). fill() sets the fields while their
 * signals are held and then computes once. reloadIndex() takes a fresh table choice after an
 * update and keeps the target year at the latest year if it was there. Closing reports through
 * onClose.
 */
#include "windows/moneyvaluewindow.h"

#include "windows/application.h"
#include "windows/fonts.h"
#include "windows/help.h"
#include "windows/moneyvaluefields.h"
#include "windows/tableupdate.h"
#include "windows/valuechart.h"

#include "moneyvalue/indexmessages.h"
#include "moneyvalue/moneyvalue.h"
#include "moneyvalue/moneyvaluetexts.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Selectable by mouse so that the text can be copied.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

MoneyValueWindow::MoneyValueWindow(const IndexChoice &choice, const QLocale &locale)
    : QWidget(nullptr, Qt::Window)
    , choice(choice)
    , locale(locale)
{
    setObjectName(QStringLiteral("Rahanarvo"));
    setWindowTitle(QStringLiteral("Rahanarvo"));
    setWindowIcon(flagIcon());
    setFont(msSansSerif(8.25));
    createControls();
    layOut();
    addHelpKey(this, QStringLiteral("rahanarvo"));
    auto *escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    escape->setShortcutContext(Qt::WindowShortcut);
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    // Each edit recomputes the answer at once; there is no button to press.
    for (QLineEdit *field : {static_cast<QLineEdit *>(fromYear), amount, static_cast<QLineEdit *>(toYear)})
        connect(field, &QLineEdit::textChanged, this, &MoneyValueWindow::answer);
    // Opens with an empty amount, from lastMarkYear to the table's last year.
    fill({}, lastMarkYear);
}

void MoneyValueWindow::createControls()
{
    // Both year fields step through the years of the table in use at opening; reloadIndex replaces
    // them.
    const QList<int> years = choice.index.years();
    fromYear = new YearField(years, this);
    fromYear->setObjectName(QStringLiteral("fromYear"));
    fromYear->setAccessibleName(QStringLiteral("Minkä vuoden raha?"));
    amount = new QLineEdit(this);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setAccessibleName(QStringLiteral("Rahamäärä"));
    unit = new QLabel(this);
    unit->setObjectName(QStringLiteral("unit"));
    // As wide as the widest unit, so that the amount does not move as it changes.
    unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(unitText(Currency::OldMarks)));
    toYear = new YearField(years, this);
    toYear->setObjectName(QStringLiteral("toYear"));
    toYear->setAccessibleName(QStringLiteral("Minkä vuoden rahaksi?"));

    result = new ResultField(this);
    result->setObjectName(QStringLiteral("result"));
    result->setAccessibleName(QStringLiteral("Tulos"));
    details = wrappedLabel({}, this);
    details->setObjectName(QStringLiteral("details"));
    chart = new ValueChart(locale, choice.index.firstYear(), choice.index.lastYear(), this);
    chart->setObjectName(QStringLiteral("chart"));
    source = wrappedLabel(indexSourceText(), this);
    source->setObjectName(QStringLiteral("source"));
    table = wrappedLabel(tableInUseText(choice), this);
    table->setObjectName(QStringLiteral("table"));
    tableUpdate = new TableUpdate(table, this);
    // After an update the window reloads its index, so answers and chart use the new figures.
    tableUpdate->onUpdated = [this] { reloadIndex(); };
}

void MoneyValueWindow::layOut()
{
    auto *form = new QFormLayout;
    // Fields keep their size hints, so the year fields stay at the widths YearField sets.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const auto addRow = [&](QWidget *field, const QString &caption, QLayout *row = nullptr) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        if (row)
            form->addRow(label, row);
        else
            form->addRow(label, field);
    };
    addRow(fromYear, QStringLiteral("Minkä &vuoden raha?"));
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(amount);
    amountRow->addWidget(unit);
    amountRow->addStretch();
    // The caption is bound to the amount field itself, while the row holds both the field and its
    // unit label.
    addRow(amount, QStringLiteral("&Rahamäärä"), amountRow);
    addRow(toYear, QStringLiteral("Minkä vuoden rahak&si?"));

    auto *resultCaption = new QLabel(QStringLiteral("&Tulos"), this);
    resultCaption->setBuddy(result);

    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(resultCaption);
    column->addWidget(result);
    column->addWidget(details);
    // Stretch factor 1 gives the chart all spare height.
    column->addWidget(chart, 1);
    column->addWidget(source);
    column->addWidget(tableUpdate);

    // Tab runs through the years and amount to the result and then the chart.
    QWidget::setTabOrder(fromYear, amount);
    QWidget::setTabOrder(amount, toYear);
    QWidget::setTabOrder(toYear, result);
    QWidget::setTabOrder(result, chart);
}

void MoneyValueWindow::fill(const QString &amountText, int year)
{
    // The signals are held so that setting three fields makes one answer() call instead of three
    // on half-set input.
    const QSignalBlocker blockFrom(fromYear);
    const QSignalBlocker blockAmount(amount);
    const QSignalBlocker blockTo(toYear);
    fromYear->setText(QString::number(year));
    amount->setText(amountText);
    toYear->setText(QString::number(choice.index.lastYear()));
    answer();
    // The amount gets the focus fully selected, so typing replaces it.
    amount->setFocus(Qt::OtherFocusReason);
    amount->selectAll();
}

void MoneyValueWindow::reloadIndex()
{
    // Read before the choice changes: a target year at the old last year moves to the new last
    // year, while any other year the user chose stays.
    const bool toLatest = toYear->text() == QString::number(choice.index.lastYear());
    choice = tableChoice();
    const QList<int> years = choice.index.years();
    fromYear->setYears(years);
    toYear->setYears(years);
    chart->setYearRange(choice.index.firstYear(), choice.index.lastYear());
    table->setText(tableInUseText(choice));
    if (toLatest) {
        // Blocked because answer() runs once below.
        const QSignalBlocker blockTo(toYear);
        toYear->setText(QString::number(choice.index.lastYear()));
    }
    answer();
}

void MoneyValueWindow::answer()
{
    const MoneyValueView view
        = evaluateMoneyValue(choice.index, fromYear->text(), toYear->text(), amount->text(), locale);
    result->setAnswer(view.sentence, view.figure);
    unit->setText(view.unit);
    details->setText(view.details);
    // Empty details are hidden so they take no space.
    details->setVisible(!view.details.isEmpty());
    chart->display(view.chart);
}

void MoneyValueWindow::closeEvent(QCloseEvent *event)
{
    // The close always goes ahead; onClose, when set, runs after it is accepted.
    event->accept();
    if (onClose)
        onClose();
}
