#pragma once
// Stands in for the desktop's dialler in tests: records every "tel:" address opened.
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

class DialRecorder : public QObject
{
    Q_OBJECT
public:
    DialRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("tel"), this, "open"); }
    ~DialRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("tel")); }

    QStringList dialled;

public slots:
    void open(const QUrl& url) { dialled.append(url.toString()); }
};
