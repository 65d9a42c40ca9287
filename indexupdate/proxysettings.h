#pragma once

// The proxy the environment names. Qt 6.4 on Debian asks libproxy, which
// reads http_proxy and no_proxy only outside a GNOME or KDE session; a
// variable the user has set is honoured here in every session, and the
// system's configuration decides only where the environment says nothing.

#include <QNetworkProxyFactory>
#include <QString>
#include <QUrl>

#include <optional>

struct ProxySettings {
    // https_proxy (or HTTPS_PROXY) for https, http_proxy for http: not
    // HTTP_PROXY, which a web server's CGI may set from a request's header.
    QString httpsProxy;
    QString httpProxy;
    // no_proxy (or NO_PROXY): host names and addresses split by commas or
    // blanks, each matching itself and, as a domain, the names under it;
    // "*" matches all. No address ranges.
    QString noProxy;

    static ProxySettings fromEnvironment();
};

// The proxy for the address by the settings; nothing when they say nothing
// about it, a QNetworkProxy::NoProxy when no_proxy names its host.
std::optional<QNetworkProxy> environmentProxy(const QUrl &url, const ProxySettings &settings);

// The settings first, then the system's configuration.
class EnvironmentProxyFactory : public QNetworkProxyFactory {
public:
    explicit EnvironmentProxyFactory(ProxySettings settings);
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

private:
    ProxySettings settings;
};
