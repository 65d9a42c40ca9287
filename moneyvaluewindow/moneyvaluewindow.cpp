/*
 * Builds the money-value window and keeps its answer in step with its three fields. Each text
 * change runs answer(), which shows everything evaluateMoneyValue returns and restarts a
 * half-second timer; when it fires, announceAnswer tells a screen reader only what changed since
 * it last spoke. fill() and reloadIndex() set fields with signals blocked and then answer once.
 * The constructor must create the controls and timers before fill(), which uses both.
 */
#include "moneyvaluewindow/moneyvaluewindow.h"

#include "desktop/accessibility.h"
#include "desktop/fonts.h"
#include "moneyvaluewindow/moneyvaluefields.h"
#include "moneyvaluewindow/tableupdate.h"
#include "moneyvaluewindow/valuechart.h"

#include "moneyvalue/indexmessages.h"
#include "moneyvalue/moneyvalue.h"
#include "moneyvalue/moneyvaluetexts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

MoneyValueWindow::MoneyValueWindow(const IndexChoice &choice, const QLocale &locale)
    : TopLevelWindow(Qt::Window, QStringLiteral("rahanarvo"))
    , choice(choice)
    , locale(locale)
{
    setObjectName(QStringLiteral("Rahanarvo"));
    setWindowTitle(QStringLiteral("Rahanarvo"));
    setEscapeCloses(true);
    setFont(msSansSerif(8.25));
    createControls();
    layOut();

    announcer = new Announcer(this);
    answerPause = new QTimer(this);
    answerPause->setObjectName(QStringLiteral("answerPause"));
    answerPause->setSingleShot(true);
    answerPause->setInterval(500);
    connect(answerPause, &QTimer::timeout, this, &MoneyValueWindow::announceAnswer);
    refusalPause = new QTimer(this);
    refusalPause->setSingleShot(true);
    // No slot is connected: only isActive() is read, as the quiet time after a refused key.
    refusalPause->setInterval(1000);
    for (QLineEdit *field :
        {static_cast<QLineEdit *>(fromYear), static_cast<QLineEdit *>(amount), static_cast<QLineEdit *>(toYear)}) {
        // Every edit recomputes the answer at once; only the announcement waits.
        connect(field, &QLineEdit::textChanged, this, &MoneyValueWindow::answer);
        // Alt and a caption's letter select the field's text, as Tab does.
        focusWithoutSelecting(field, {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ShortcutFocusReason});
    }
    for (YearField *year : {fromYear, toYear})
        year->onRefused = [this](const QString &typed) { refuseKey(typed); };
    // Last, since fill() uses the controls and both timers; the window starts with an empty
    // amount.
    fill({}, lastMarkYear);
}

void MoneyValueWindow::createControls()
{
    // Both year fields step through the same ascending years of the table in use.
    const QList<int> years = choice.index.years();
    fromYear = new YearField(years, this);
    fromYear->setObjectName(QStringLiteral("fromYear"));
    fromYear->setAccessibleName(QStringLiteral("Minkä vuoden raha?"));
    amount = new TextLine(this);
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
    // Looks like the text around it, and yet Tab reaches it.
    details = new ReadingField(0, ReadingField::Frame::None, this);
    details->setObjectName(QStringLiteral("details"));
    details->setAccessibleName(QStringLiteral("Tiedot"));
    details->document()->setDocumentMargin(0);
    // Setting Base to the window colour paints the text surface like the window around it.
    QPalette plain = details->palette();
    plain.setColor(QPalette::Base, plain.color(QPalette::Window));
    details->setPalette(plain);
    chart = new ValueChart(locale, choice.index.firstYear(), choice.index.lastYear(), this);
    chart->setObjectName(QStringLiteral("chart"));
    source = wrappedLabel(indexSourceText(), this);
    source->setObjectName(QStringLiteral("source"));
    table = wrappedLabel(tableInUseText(choice), this);
    table->setObjectName(QStringLiteral("table"));
    tableUpdate = new TableUpdate(table, this);
    // A finished table update reads the table again through tableChoice.
    tableUpdate->onUpdated = [this] { reloadIndex(); };
}

void MoneyValueWindow::layOut()
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const auto addRow = [&](QWidget *field, const QString &caption, QLayout *row = nullptr) {
        auto *label = new QLabel(caption, this);
        // The buddy lets the caption's Alt letter move focus to the field; a row layout, as for
        // the amount and its unit, goes beside the caption instead of the field alone.
        label->setBuddy(field);
        if (row)
            form->addRow(label, row);
        else
            form->addRow(label, field);
        return label;
    };
    addRow(fromYear, QStringLiteral("Minkä &vuoden raha?"));
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(amount);
    amountRow->addWidget(unit);
    amountRow->addStretch();
    // The amount's caption is kept so answer() can rename it along with the field.
    amountCaption = addRow(amount, QStringLiteral("&Rahamäärä"), amountRow);
    addRow(toYear, QStringLiteral("Minkä vuoden rahak&si?"));

    auto *resultCaption = new QLabel(QStringLiteral("&Tulos"), this);
    resultCaption->setBuddy(result);

    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(resultCaption);
    column->addWidget(result);
    column->addWidget(details);
    column->addWidget(chart, 1);
    column->addWidget(source);
    column->addWidget(tableUpdate);

    // Tab runs through the inputs, the answer, the details and the chart in reading order.
    QWidget::setTabOrder(fromYear, amount);
    QWidget::setTabOrder(amount, toYear);
    QWidget::setTabOrder(toYear, result);
    QWidget::setTabOrder(result, details);
    QWidget::setTabOrder(details, chart);
}

void MoneyValueWindow::fill(const QString &amountText, int year, std::optional<int> endYear)
{
    // Signals are blocked so the three texts do not each start answer(); it runs once, after all
    // are set.
    const QSignalBlocker blockFrom(fromYear);
    const QSignalBlocker blockAmount(amount);
    const QSignalBlocker blockTo(toYear);
    fromYear->setText(QString::number(year));
    amount->setText(amountText);
    toYear->setText(QString::number(endYear.value_or(choice.index.lastYear())));
    answer();
    // Stopping the timer and recording the sentence and unit as spoken keeps this fresh start from
    // being announced half a second later.
    answerPause->stop();
    spokenSentence = result->reading();
    spokenUnit = unit->text();
    amount->setFocus(Qt::OtherFocusReason);
    // Typed over at once; a screen reader would read the selection in pieces.
    if (!assistiveToolConnected())
        amount->selectAll();
}

void MoneyValueWindow::reloadIndex()
{
    // Compared with the old table's last year before choice is replaced: with an old last year of
    // 2023 and 2023 in the field, a table ending 2024 moves it to 2024, while 2000 would stay.
    const bool toLatest = typedYear(toYear->text()) == choice.index.lastYear();
    choice = tableChoice();
    const QList<int> years = choice.index.years();
    fromYear->setYears(years);
    toYear->setYears(years);
    chart->setYearRange(choice.index.firstYear(), choice.index.lastYear());
    table->setText(tableInUseText(choice));
    if (toLatest) {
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
    // A screen reader names a field by its caption, when it has one.
    amount->setAccessibleName(view.amountName);
    amountCaption->setAccessibleName(view.amountName);
    details->setReading(view.details);
    details->setVisible(!view.details.isEmpty());
    chart->display(view.chart);
    // Restarted at each change, so the announcement comes half a second after the last change.
    answerPause->start();
}

void MoneyValueWindow::announceAnswer()
{
    QStringList news;
    // The unit is said when it changes, by the amount's name with its money.
    if (!unit->text().isEmpty() && unit->text() != spokenUnit) {
        spokenUnit = unit->text();
        news.append(amount->accessibleName() + QLatin1Char('.'));
    }
    // An empty sentence is recorded but not said, so the next nonempty one counts as news. With
    // both a new unit and a new sentence, one announcement says the amount's name, a full stop and
    // the sentence.
    if (result->reading() != spokenSentence) {
        spokenSentence = result->reading();
        if (!spokenSentence.isEmpty())
            news.append(spokenSentence);
    }
    if (!news.isEmpty())
        announcer->announce(news.join(QLatin1Char(' ')));
}

void MoneyValueWindow::refuseKey(const QString &typed)
{
    // A digit too many: the full field shows why.
    if (typed.front().isDigit())
        return;
    // The first refused key is said; each further one restarts the one-second wait, so keys less
    // than a second apart are said once.
    if (!refusalPause->isActive())
        announcer->announce(yearDigitsOnlyText());
    refusalPause->start();
}
