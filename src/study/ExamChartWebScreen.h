#pragma once
// What the exam chart screens share: a web view on a private profile that shows one chart
// page, hands it the service's web host once loaded, and answers its "jsredirect" calls by
// opening the next chart page on a new screen.
#include "study/ExamWebPages.h"
#include "ui/BaseScreen.h"
#include "ui/WebView.h"

#include <QPointer>

class ExamChartWebScreen : public BaseScreen, public WebViewDelegate
{
    Q_OBJECT
public:
    explicit ExamChartWebScreen(ExamWebPages::WebViewSource webViews, QWidget* parent = nullptr);
    ~ExamChartWebScreen() override;

    WebView* webView() const { return m_webView; }
    // The page address loaded; invalid when nothing was loaded.
    QUrl pageUrl() const { return m_pageUrl; }

    // The page's "jsredirect" call: {"url": "chartDispose"} does nothing here (the profile
    // keeps no cache), a chart page reference opens it on a new screen, anything else is
    // refused.
    void jsredirect(const QVariantList& arguments);

    bool webViewShouldStartLoad(WebView* view, const QUrl& url, int navigationType) override;
    void webViewDidStartLoad(WebView* view) override;
    void webViewDidFinishLoad(WebView* view) override;
    void webViewDidFailLoad(WebView* view, const QString& error) override;
    void webViewBridgeCall(WebView* view, const QString& function,
                           const QVariantList& arguments) override;

protected:
    // Makes the web view and loads the page (nothing for an invalid address).
    void loadPage(const QUrl& url);
    // The name of the exam the page shows, handed to it once loaded; empty where the screen does
    // not know it (a follow-on page has it in its query).
    virtual QString examName() const { return QString(); }

private:
    ExamWebPages::WebViewSource m_webViews;
    WebView* m_webView = nullptr;
    QUrl m_pageUrl;
};
