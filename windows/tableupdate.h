#pragma once

#include "indexupdate/indexupdate.h"

#include <QWidget>

#include <functional>

class Announcer;
class QLabel;
class QProgressBar;
class QPushButton;

// The line that names the table in use, with a button beside it that fetches
// the newest table on request: while it runs, a busy bar shows and the button
// cancels; the outcome is shown below and said to a screen reader.
class TableUpdate final : public QWidget {
public:
    // Lays out the window's table line as its own.
    TableUpdate(QLabel *table, QWidget *parent);

    QLabel *table;
    QPushButton *button;
    QProgressBar *busy;
    QLabel *status;

    // Where to fetch from and keep; the next fetch uses them.
    void setOptions(const IndexUpdateOptions &options);
    bool isRunning() const { return update && update->isRunning(); }

    // The user's table was written: the window reads its table again.
    std::function<void()> onUpdated;

private:
    void clicked();
    void finished(const IndexUpdateOutcome &outcome);
    void showRunning(bool running);

    IndexUpdateOptions options;
    // Made at a click, so that opening the window touches no network.
    IndexUpdate *update = nullptr;
    Announcer *announcer;
};
