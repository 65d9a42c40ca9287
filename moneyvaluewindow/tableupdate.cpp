/*
 * Builds the table line: the given table label in the only stretching column, then a hidden busy
 * bar and the update button, with a hidden status label spanning the row beneath. A click either
 * cancels a running fetch or, when the update module has a maker, makes a fetch for the current
 * address and starts it. The fetch's callback reaches finished, which restores the button, shows
 * the outcome's message and calls onUpdated only for an Updated outcome. Each status change is
 * also passed to the announcer for screen readers.
 */
#include "moneyvaluewindow/tableupdate.h"

#include "indexupdate/updatemodule.h"
#include "indexupdate/updatetexts.h"
#include "desktop/accessibility.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

TableUpdate::TableUpdate(QLabel *table, QWidget *parent)
    : QWidget(parent)
    , table(table)
{
    setObjectName(QStringLiteral("tableUpdate"));
    button = new QPushButton(UpdateTexts::button.in(true), this);
    button->setObjectName(QStringLiteral("updateTable"));
    busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("updateBusy"));
    // No range: Qt draws it as busy, without a figure.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setAccessibleName(UpdateTexts::fetching.in(true));
    // The width of ten zeros in the current font caps the bar, so it stays a small busy sign
    // beside the button rather than taking the row's spare width.
    busy->setMaximumWidth(busy->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    busy->hide();
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("updateStatus"));
    status->setWordWrap(true);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->hide();
    announcer = new Announcer(this);
    // Runs after the button exists, since setTableUrl writes the button's tooltip.
    setTableUrl(defaultTableUrl());

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(table, 0, 0);
    grid->addWidget(busy, 0, 1, Qt::AlignTop);
    grid->addWidget(button, 0, 2, Qt::AlignTop);
    grid->addWidget(status, 1, 0, 1, 3);
    // Only column 0 stretches, so the table label takes the extra width while the bar and button
    // keep their own size.
    grid->setColumnStretch(0, 1);

    connect(button, &QPushButton::clicked, this, &TableUpdate::clicked);
}

void TableUpdate::setTableUrl(const QUrl &url)
{
    tableUrl = url;
    // Where the network is used is said before the user asks for it.
    const QString notice = UpdateTexts::networkNotice.in(true).arg(url.host());
    button->setToolTip(notice);
    button->setAccessibleDescription(notice);
}

void TableUpdate::setGivenTable(const QString &path)
{
    // Native separators show the path as the platform writes it, for example with backslashes on
    // Windows.
    const QString why = UpdateTexts::givenTable.in(true).arg(QDir::toNativeSeparators(path));
    button->setEnabled(false);
    button->setToolTip(why);
    button->setAccessibleDescription(why);
}

void TableUpdate::clicked()
{
    // While a fetch runs, the same button cancels it instead of starting a second one.
    if (isRunning()) {
        update->cancel();
        return;
    }
    const UpdateModule &module = updateModule();
    // Without a maker there is nothing to fetch with, so the module's own failure text is shown
    // and announced and no fetch is made.
    if (!module.maker) {
        status->setText(module.failure.in(true));
        status->show();
        announcer->announce(status->text());
        return;
    }
    // Afresh each time, with the address as it is now.
    update.reset(module.maker->makeFetch(tableUrl));
    status->setText(UpdateTexts::fetching.in(true));
    status->show();
    showRunning(true);
    announcer->announce(status->text());
    update->start([this](const IndexUpdateOutcome &outcome) { finished(outcome); });
}

void TableUpdate::finished(const IndexUpdateOutcome &outcome)
{
    showRunning(false);
    status->setText(outcome.message.in(true));
    // onUpdated may be unset; only an Updated outcome asks for the table to be read again.
    if (outcome.kind == IndexUpdateOutcome::Updated && onUpdated)
        onUpdated();
    announcer->announce(status->text());
}

void TableUpdate::showRunning(bool running)
{
    // The label follows the same test that clicked branches on, so the button always says what a
    // click will do.
    button->setText((running ? UpdateTexts::cancelButton : UpdateTexts::button).in(true));
    busy->setVisible(running);
}
