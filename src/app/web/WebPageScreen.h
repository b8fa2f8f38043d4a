#pragma once
// The screen that shows one of the service's web pages by page type: builds the page's item
// from the type and the chosen identity, loads it, applies the type's load rules and opens
// detail screens for the pages' "jsredirect" calls. Callers create it, set urlType and push.
#include "app/web/WebPageItem.h"
#include "ui/BaseScreen.h"
#include "ui/WebView.h"

#include <QPointer>
#include <memory>

class NavigationController;

class WebPageScreen : public BaseScreen, public WebViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int urlType READ urlType WRITE setUrlType)
public:
    explicit WebPageScreen(QWidget* parent = nullptr);
    ~WebPageScreen() override;

    int urlType() const { return m_urlType; }
    void setUrlType(int urlType) { m_urlType = urlType; }
    std::shared_ptr<WebPageItem> webItem() const { return m_webItem; }
    void setWebItem(const std::shared_ptr<WebPageItem>& item) { m_webItem = item; }
    bool isFromDetail() const { return m_isFromDetail; }
    // Once set it stays set: the page is built anew at every appearance.
    void setIsFromDetail(bool fromDetail) { m_isFromDetail = m_isFromDetail || fromDetail; }
    // The web view last made; nullptr before the screen loads or without a web engine.
    WebView* displayWebView() const;

    // A new item for the current type; gives the mall and the services page their button.
    std::shared_ptr<WebPageItem> getCGWebViewItem();
    // A new web view loading the item's first address, the top strip and the bridge.
    void setupView();
    void webViewLoadRequest(const QString& address);
    void showNavigationBar(bool show);
    void startActivityIndicator();
    void stopActivityIndicator();
    static bool string(const QString& text, const QString& part);
    // Pushes a new page screen of the type onto nav (nothing without one).
    static void pushWebPage(NavigationController* nav, int urlType);
    bool isHomePageWithString(const QString& address) const;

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
    void resizeEvent(QResizeEvent* event) override;

private:
    void dropWebView();

    int m_urlType = 0;
    std::shared_ptr<WebPageItem> m_webItem;
    bool m_isFromDetail = false;
    bool m_appearedOnce = false;
    WebView* m_displayWebView = nullptr;
    QPointer<QWidget> m_webWidget;
    QPointer<QWidget> m_strip;
};
