#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the place of the desktop's handler for a scheme
// (QDesktopServices::setUrlHandler): records what was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl &url) { opened.append(url); }
};
