#pragma once
// The authorization page a login answered with -203 names: the page in a web view, closing
// itself when the page arrives at "blank.html". Without a web engine the page's address is
// shown with a button that opens it in the system's browser.
#include "ui/BaseScreen.h"
#include "ui/WebView.h"

#include <QPointer>
#include <QUrl>

class QPlainTextEdit;
class QPushButton;

class AuthorizationScreen : public BaseScreen, public WebViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString urlStr READ urlStr WRITE setUrlStr)
public:
    explicit AuthorizationScreen(QWidget* parent = nullptr);
    ~AuthorizationScreen() override;

    QString urlStr() const { return m_urlStr; }
    void setUrlStr(const QString& urlStr) { m_urlStr = urlStr; }
    // The page's web view; nullptr before the screen loads or without a web engine.
    WebView* webView() const;
    // Without a web engine: the page's address (read-only) and the button that opens it.
    QPlainTextEdit* addressView() const { return m_addressView; }
    QPushButton* openBtn() const { return m_openBtn; }

    // Every request may load.
    bool webViewShouldStartLoad(const QUrl& url) const;
    // A page finished loading: the flow ends on "blank.html", whatever the host.
    void webViewDidFinishLoad(const QUrl& url);

    bool webViewShouldStartLoad(WebView* view, const QUrl& url, int navigationType) override;
    void webViewDidStartLoad(WebView* view) override;
    void webViewDidFinishLoad(WebView* view) override;
    void webViewDidFailLoad(WebView* view, const QString& error) override;
    void webViewBridgeCall(WebView* view, const QString& function,
                           const QVariantList& arguments) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void showAddressOnly();

    QString m_urlStr;
    WebView* m_webView = nullptr;
    QPointer<QWidget> m_webWidget;
    QPlainTextEdit* m_addressView = nullptr;
    QPushButton* m_openBtn = nullptr;
};
