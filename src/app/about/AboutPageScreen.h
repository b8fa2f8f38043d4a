#pragma once
// One page of the about section by its type: the about page and the service agreement from
// files shipped with the program, the function introduction and the system notices from the
// web host. Links to the company's own site open outside the program.
#include "platform/ActivityIndicatorView.h"
#include "ui/FormScreen.h"
#include "ui/WebView.h"

#include <QPointer>
#include <QUrl>

class AboutPageScreen : public FormScreen, public WebViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    enum PageType { AboutUs = 0, Introduction = 1, UpdateLog = 2, Protocol = 3 };

    explicit AboutPageScreen(QWidget* parent = nullptr);
    ~AboutPageScreen() override;

    int type() const { return m_type; }
    // Before the screen loads.
    void setType(int type) { m_type = type; }

    WebView* functionVeb() const { return m_functionVeb; }
    // The loading spinner, made on first use (none before a load started).
    ActivityIndicatorView* indicator() const { return m_indicator; }

    // What a page type shows; empty for types without a page.
    static QUrl pageURL(int type);
    // The host name of the company's own web site, whose pages open outside the program.
    static QString companyHost();

    bool webViewShouldStartLoad(WebView* view, const QUrl& url, int navigationType) override;
    void webViewDidStartLoad(WebView* view) override;
    void webViewDidFinishLoad(WebView* view) override;
    void webViewDidFailLoad(WebView* view, const QString& error) override;
    void webViewBridgeCall(WebView* view, const QString& function,
                           const QVariantList& arguments) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ActivityIndicatorView* makeIndicator();

    int m_type = 0;
    WebView* m_functionVeb = nullptr;
    QPointer<QWidget> m_webWidget;
    QPointer<ActivityIndicatorView> m_indicator;
};
