/*
 * Shows a page's address in a read-only text view and hands it to the system's browser when the
 * button is pressed. The constructor builds the widgets before the address is known; viewDidLoad
 * copies it into the view, so setUrlStr has to come first for the text to show. The button reads
 * m_urlStr anew at each press.
 */
#include "app/login/CGAuthorizationViewController.h"

#include "platform/NavigationController.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CGAuthorizationViewController::CGAuthorizationViewController(QWidget* parent)
    : BaseViewController(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);
    m_webView = new QPlainTextEdit(this);
    m_webView->setObjectName(QStringLiteral("webView"));
    m_webView->setReadOnly(true);
    m_webView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_openBtn = new QPushButton(QStringLiteral("在浏览器中打开"), this);
    m_openBtn->setObjectName(QStringLiteral("openBtn"));
    m_openBtn->setFixedHeight(44);
    m_openBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(35,164,185); color: white; border: none; "
                       "border-radius: 5px; font-size: 16px; }"));
    column->addWidget(m_webView, 1);
    column->addWidget(m_openBtn);
    connect(m_openBtn, &QPushButton::clicked, this, [this] {
        const QUrl url(m_urlStr);
        if (webViewShouldStartLoad(url)) {
            QDesktopServices::openUrl(url);
        }
    });
}

void CGAuthorizationViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_webView->setPlainText(m_urlStr);
}

void CGAuthorizationViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The login screen hides the bar; this page needs its back button.
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, animated);
    }
}

bool CGAuthorizationViewController::webViewShouldStartLoad(const QUrl& url) const
{
    Q_UNUSED(url)
    return true;
}

void CGAuthorizationViewController::webViewDidFinishLoad(const QUrl& url)
{
    // Only the end of the whole address is compared: with a query behind it, as in
    // blank.html?ok=1, the screen stays.
    if (!url.toString().endsWith(QLatin1String("blank.html"))) {
        return;
    }
    NavigationController* nav = navigationController();
    // The pop takes away whatever screen is on top, so it is made only while that is this one.
    if (nav && nav->topViewController() == this) {
        nav->popViewController(true);
    }
}
