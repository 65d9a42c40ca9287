#pragma once

#include "desktop/toplevelwindow.h"
#include "moneyvalue/priceindex.h"

#include <QLocale>

#include <functional>
#include <optional>

class Announcer;
class QLabel;
class QTimer;
class ReadingField;
class ResultField;
class TableUpdate;
class TextLine;
class ValueChart;
class YearField;

// "Rahanarvo": what an amount of one year's money is worth in another year's
// money, by the cost-of-living index, with a chart of every year's value.
// Everything it shows and says comes from evaluateMoneyValue. Esc closes it.
class MoneyValueWindow final : public TopLevelWindow {
public:
    MoneyValueWindow(const IndexChoice &choice, const QLocale &locale);

    YearField *fromYear;
    TextLine *amount;
    QLabel *unit;
    QLabel *amountCaption;
    YearField *toYear;
    ResultField *result;
    ReadingField *details;
    ValueChart *chart;
    QLabel *source;
    QLabel *table;
    TableUpdate *tableUpdate;

    const PriceIndex &index() const { return choice.index; }

    // Starts over with the amount, as typed, in the money of the year, and
    // the end year, by default the latest.
    void fill(const QString &amountText, int year, std::optional<int> endYear = std::nullopt);

    // Reads the table again, as chosen when the window opened, and answers
    // by it; an end year that was the latest becomes the new latest.
    void reloadIndex();
    // How the window's table is chosen: the file given, if any, as at start.
    std::function<IndexChoice()> tableChoice = [] { return chooseIndex(); };

private:
    void createControls();
    void layOut();
    void answer();
    void announceAnswer();
    void refuseKey(const QString &typed);

    IndexChoice choice;
    QLocale locale;
    Announcer *announcer;
    // A screen reader hears the answer once the typing pauses, not at every key.
    QTimer *answerPause;
    // One refused key in a row is told, not each.
    QTimer *refusalPause;
    QString spokenSentence;
    QString spokenUnit;
};
