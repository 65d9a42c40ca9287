#pragma once

#include "indexupdate/indexfetch.h"

#include <QWidget>

#include <functional>
#include <memory>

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

    // Where to fetch from; the next fetch uses it.
    void setTableUrl(const QUrl &url);
    bool isRunning() const { return update && update->isRunning(); }
    // The window reads this table, given with --indeksi, and the update would
    // save the user's own: the button is disabled, and says why.
    void setGivenTable(const QString &path);

    // The user's table was written: the window reads its table again.
    std::function<void()> onUpdated;

private:
    void clicked();
    void finished(const IndexUpdateOutcome &outcome);
    void showRunning(bool running);

    QUrl tableUrl;
    // Made at a click, so that opening the window touches no network.
    std::unique_ptr<IndexFetch> update;
    Announcer *announcer;
};
