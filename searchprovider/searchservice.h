#pragma once

#include "moneyvalue/priceindex.h"
#include "searchprovider/searchanswer.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <optional>

// What both shells' interfaces share: reading a query and answering it, the
// idle time after which the provider ends, opening the program on an answer
// and copying an answer.
class SearchService : public QObject {
    Q_OBJECT

public:
    SearchService();

    // Each call puts off the end.
    void called();
    std::optional<SearchAnswer> answer(const std::optional<SearchQuery> &query) const;
    // Opens Kolikkomat on the answer, or plain when there is none. The
    // shell's time stamp of the user's action, when it gives one, lets the
    // window manager give the new window the focus.
    void open(const std::optional<SearchAnswer> &answer, quint32 timestamp) const;
    // Puts the figure on the clipboard.
    void copy(const QString &figure) const;

signals:
    void idle();

private:
    QTimer idleTimer;
};
