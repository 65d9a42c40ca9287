/*
 * Chooses the proxy for an address from the http_proxy, https_proxy and no_proxy variables, which
 * fromEnvironment reads once into ProxySettings. environmentProxy checks no_proxy first, then
 * takes the variable for the address's scheme and turns its value into a QNetworkProxy.
 * EnvironmentProxyFactory asks it on each query and falls back to the system's configuration only
 * when it returns nothing.
 */
#include "indexupdate/proxysettings.h"

#include <QRegularExpression>

namespace {

// The upper-case name is read only when the lower-case one is unset or blank.
QString firstSet(const char *name, const char *otherName = nullptr)
{
    QString value = qEnvironmentVariable(name).trimmed();
    if (value.isEmpty() && otherName)
        value = qEnvironmentVariable(otherName).trimmed();
    return value;
}

bool bypasses(const QString &host, const QString &noProxy)
{
    const QString name = host.toLower();
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    for (QString entry : noProxy.toLower().split(separators, Qt::SkipEmptyParts)) {
        if (entry == QLatin1String("*"))
            return true;
        // A port is not told apart: the whole host is left unproxied.
        static const QRegularExpression port(QStringLiteral("^([^:]+|\\[.*\\]):\\d+$"));
        if (const QRegularExpressionMatch match = port.match(entry); match.hasMatch())
            entry = match.captured(1);
        if (entry.startsWith(QLatin1Char('[')) && entry.endsWith(QLatin1Char(']')))
            entry = entry.mid(1, entry.size() - 2);
        while (entry.startsWith(QLatin1Char('.')) || entry.startsWith(QLatin1Char('*')))
            entry.remove(0, 1);
        // An entry of only dots or stars, such as ".", matches nothing rather than every host.
        if (entry.isEmpty())
            continue;
        if (name == entry || name.endsWith(QLatin1Char('.') + entry))
            return true;
    }
    return false;
}

// curl's, for a proxy named without a port.
constexpr int defaultProxyPort = 1080;

} // namespace

ProxySettings ProxySettings::fromEnvironment()
{
    return {firstSet("https_proxy", "HTTPS_PROXY"), firstSet("http_proxy"), firstSet("no_proxy", "NO_PROXY")};
}

std::optional<QNetworkProxy> environmentProxy(const QUrl &url, const ProxySettings &settings)
{
    // This is checked before the scheme, so no_proxy holds for an address of any scheme.
    if (bypasses(url.host(), settings.noProxy))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const QString scheme = url.scheme().toLower();
    const QString &value = scheme == QLatin1String("https") ? settings.httpsProxy
        : scheme == QLatin1String("http")                   ? settings.httpProxy
                                                            : QString();
    // An unset variable, or a scheme other than http or https, leaves the choice to the caller.
    if (value.isEmpty())
        return std::nullopt;
    // "host:port" without a scheme is an HTTP proxy, as curl reads it.
    const QUrl proxyUrl(value.contains(QLatin1String("://")) ? value : QStringLiteral("http://") + value);
    const QString proxyScheme = proxyUrl.scheme().toLower();
    QNetworkProxy::ProxyType type = QNetworkProxy::HttpProxy;
    if (proxyScheme == QLatin1String("socks5") || proxyScheme == QLatin1String("socks5h"))
        type = QNetworkProxy::Socks5Proxy;
    else if (proxyScheme != QLatin1String("http"))
        return std::nullopt; // Qt speaks to no other kind of proxy.
    if (proxyUrl.host().isEmpty())
        return std::nullopt;
    // The user name and password are decoded, so "user%40x" is passed as "user@x".
    return QNetworkProxy(type, proxyUrl.host(), quint16(proxyUrl.port(defaultProxyPort)),
        proxyUrl.userName(QUrl::FullyDecoded), proxyUrl.password(QUrl::FullyDecoded));
}

EnvironmentProxyFactory::EnvironmentProxyFactory(ProxySettings settings)
    : settings(std::move(settings))
{
}

QList<QNetworkProxy> EnvironmentProxyFactory::queryProxy(const QNetworkProxyQuery &query)
{
    // A NoProxy from no_proxy is returned too, so the system's configuration cannot override it.
    if (const std::optional<QNetworkProxy> proxy = environmentProxy(query.url(), settings))
        return {*proxy};
    return systemProxyForQuery(query);
}
