#pragma once
// A further web page opened by a page's "jsredirect" call or by a detail screen's right-hand
// button. Every detail screen of a chain shares the item of the page screen that began it, so
// the logged-out, app download, cashier and mall rules hold along the whole chain.
#include "app/web/WebBridgeRules.h"
#include "app/web/WebPageItem.h"
#include "ui/BaseScreen.h"
#include "ui/WebView.h"

#include <QMutex>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <optional>

class WebDetailScreen : public BaseScreen, public WebViewDelegate
{
    Q_OBJECT
public:
    explicit WebDetailScreen(QWidget* parent = nullptr);
    ~WebDetailScreen() override;

    QString urlText() const { return m_urlText; }
    void setUrlText(const QString& text) { m_urlText = text; }
    QString titleText() const { return m_titleText; }
    void setTitleText(const QString& text) { m_titleText = text; }
    std::optional<QVariantMap> navigationBarItemsDic() const { return m_navigationBarItemsDic; }
    void setNavigationBarItemsDic(const std::optional<QVariantMap>& items)
    {
        m_navigationBarItemsDic = items;
    }
    std::shared_ptr<WebPageItem> webViewItem() const { return m_webViewItem; }
    void setWebViewItem(const std::shared_ptr<WebPageItem>& item) { m_webViewItem = item; }
    // The web view of the current appearance.
    WebView* displayWebView() const;

    // Makes a detail screen for the message (its url, title and first child) on the chain of
    // item and pushes it, animated, onto from's navigation stack.
    static WebDetailScreen* pushForMessage(ViewController* from, const WebBridgeMessage& message,
                                           const std::shared_ptr<WebPageItem>& item);

    void webViewLoadRequest(const QString& address);
    void showNavigationBar(bool show);
    void startActivityIndicator();
    void stopActivityIndicator();

    void navBarButtonItemAction(QObject* sender) override;

    bool webViewShouldStartLoad(WebView* view, const QUrl& url, int navigationType) override;
    void webViewDidStartLoad(WebView* view) override;
    void webViewDidFinishLoad(WebView* view) override;
    void webViewDidFailLoad(WebView* view, const QString& error) override;
    void webViewBridgeCall(WebView* view, const QString& function,
                           const QVariantList& arguments) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dropWebView();
    void trimDetailsBelow();

    QString m_urlText;
    QString m_titleText;
    std::optional<QVariantMap> m_navigationBarItemsDic;
    std::shared_ptr<WebPageItem> m_webViewItem;
    mutable QMutex m_webViewMutex;
    WebView* m_displayWebView = nullptr;
    QPointer<QWidget> m_webWidget;
};
