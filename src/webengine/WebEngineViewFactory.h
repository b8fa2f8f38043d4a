#pragma once
// The plugin's root object: makes web views on one engine profile (its cookies and storage
// under the storage path; its HTTP cache in memory) and clears that profile's cookies.
#include "ui/WebView.h"

#include <QObject>

class QWebEngineProfile;

class WebEngineViewFactory : public QObject, public WebViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LumapostWebViewFactory_iid)
    Q_INTERFACES(WebViewFactory)
public:
    WebEngineViewFactory() = default;

    void setStoragePath(const QString& path) override { m_storagePath = path; }
    WebView* createWebView(QWidget* parent) override;
    WebView* createOffTheRecordWebView(QWidget* parent) override;
    void removeAllCachedResponses() override;
    void deleteAllCookies() override;

private:
    QWebEngineProfile* profile();

    QString m_storagePath;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineProfile* m_offTheRecordProfile = nullptr;
};
