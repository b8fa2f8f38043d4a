/*
 * Shows the web host's application page for the current user and watches where it navigates. The
 * page going to the root of the host is taken as a successful application: that load is stopped, a
 * message is shown and the screen is popped. The delegate set in setupUI is what brings the
 * navigation here.
 */
#include "app/about/CGApplySchoolFamilyServiceViewController.h"

#include "app/about/AboutWebViews.h"
#include "net/Connector.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "uicore/XZAlertView.h"

namespace
{
const QString kTitle = QStringLiteral("申请家校服务");
} // namespace

CGApplySchoolFamilyServiceViewController::CGApplySchoolFamilyServiceViewController(QWidget* parent)
    : BaseViewController(parent), m_confirmBtn(new Button(this))
{
    setObjectName(QStringLiteral("CGApplySchoolFamilyServiceViewController"));
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->hide();
}

CGApplySchoolFamilyServiceViewController::~CGApplySchoolFamilyServiceViewController()
{
    // The widget's QPointer tells whether the raw m_webView may still be used; the view must not
    // keep a delegate that is going away.
    if (m_webWidget && m_webView) {
        m_webView->setDelegate(nullptr);
    }
}

QUrl CGApplySchoolFamilyServiceViewController::applyURL()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // User 5 gives a query ending in uid=5; with no identity the uid stays empty and the page is
    // still asked for.
    return QUrl(QStringLiteral("%1/Home/ApplyService?uid=%2")
                    .arg(Connector::webHost(), identity ? identity->uid() : QString()));
}

void CGApplySchoolFamilyServiceViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setupUI();
}

void CGApplySchoolFamilyServiceViewController::setupUI()
{
    setTitle(kTitle);
    m_webView = AboutWebViews::create(this);
    if (!m_webView) {
        return;
    }
    m_webWidget = m_webView->widget();
    m_webWidget->setObjectName(QStringLiteral("webView"));
    m_webWidget->setGeometry(rect());
    m_webWidget->show();
    // Set before the request, so that the first load is already reported to this object.
    m_webView->setDelegate(this);
    m_webView->loadRequest(applyURL(), AboutWebViews::kPlainRequestTimeoutMs);
}

void CGApplySchoolFamilyServiceViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    setTitle(kTitle);
    if (NavigationController* nav = navigationController()) {
        // The bar is shown again at each appearance, as another screen on the same controller may
        // have hidden it.
        nav->setNavigationBarHidden(false, false);
    }
}

void CGApplySchoolFamilyServiceViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_webWidget) {
        m_webWidget->setGeometry(rect());
    }
}

void CGApplySchoolFamilyServiceViewController::hideKeyboard()
{
    endEditing(true);
}

bool CGApplySchoolFamilyServiceViewController::webViewShouldStartLoad(WebView*, const QUrl& url,
                                                                      int)
{
    // Exact comparison: the host followed by a single slash counts as success, while the
    // application page itself, with its path and query, loads as usual.
    if (url.toString() != Connector::webHost() + QStringLiteral("/")) {
        return true;
    }
    // The message can outlive the screen, so the callback holds a QPointer and not this.
    QPointer<CGApplySchoolFamilyServiceViewController> self(this);
    XZAlertView::shareInstance().showMessageAutoDismiss(
        QStringLiteral("申请成功"), [self](XZAlertViewItem*, int buttonIndex) {
            // Popping is allowed only while this screen is on top; otherwise the pop would remove
            // a different one.
            if (buttonIndex == -1 && self && self->navigationController() &&
                self->navigationController()->topViewController() == self) {
                self->navigationController()->popViewController(true);
            }
        });
    return false;
}
