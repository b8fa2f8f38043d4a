#pragma once
// The service application page of the web host for an identity without the school-family
// section; when the page sends the user to the web host's root, the application is done:
// "申请成功", then back.
#include "platform/Button.h"
#include "ui/BaseScreen.h"
#include "ui/WebView.h"

#include <QPointer>
#include <QUrl>

class ServiceApplicationScreen : public BaseScreen, public WebViewDelegate
{
    Q_OBJECT
public:
    explicit ServiceApplicationScreen(QWidget* parent = nullptr);
    ~ServiceApplicationScreen() override;

    WebView* webView() const { return m_webView; }
    Button* confirmBtn() const { return m_confirmBtn; }

    // The application page of the current identity.
    static QUrl applyURL();

    void setupUI();
    void hideKeyboard();

    bool webViewShouldStartLoad(WebView* view, const QUrl& url, int navigationType) override;
    void webViewDidStartLoad(WebView*) override {}
    void webViewDidFinishLoad(WebView*) override {}
    void webViewDidFailLoad(WebView*, const QString&) override {}
    void webViewBridgeCall(WebView*, const QString&, const QVariantList&) override {}

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    WebView* m_webView = nullptr;
    QPointer<QWidget> m_webWidget;
    Button* m_confirmBtn = nullptr;
};
