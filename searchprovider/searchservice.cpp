#include "searchprovider/searchservice.h"

#include "searchprovider/idletime.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
QString besideProvider(const char *relativePath)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(relativePath);
}
} // namespace

SearchService::SearchService()
{
    idleTimer.setSingleShot(true);
    idleTimer.setInterval(searchIdleMilliseconds);
    connect(&idleTimer, &QTimer::timeout, this, &SearchService::idle);
    idleTimer.start();
}

void SearchService::called()
{
    idleTimer.start();
}

std::optional<SearchAnswer> SearchService::answer(const std::optional<SearchQuery> &query) const
{
    if (!query)
        return std::nullopt;
    // The user's table as the program would choose it now; a refused file
    // leaves the built-in one, as for --vuodesta.
    return answerSearch(*query, [] { return chooseIndex().index; });
}

void SearchService::open(const std::optional<SearchAnswer> &answer, quint32 timestamp) const
{
    QProcess program;
    program.setProgram(besideProvider(KOLIKKOMAT_PROGRAM_FROM_PROVIDER));
    if (answer)
        program.setArguments(answer->programArguments);
    if (timestamp != 0) {
        // The startup notification's id, whose time the window manager
        // weighs against the user's latest action before giving the focus.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"),
            QStringLiteral("kolikkomat-search-%1_TIME%2").arg(QCoreApplication::applicationPid()).arg(timestamp));
        program.setProcessEnvironment(environment);
    }
    program.startDetached();
}

void SearchService::copy(const QString &figure) const
{
    QProcess::startDetached(besideProvider(KOLIKKOMAT_CLIPBOARD_FROM_PROVIDER), {figure});
}
