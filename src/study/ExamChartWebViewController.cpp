/*
 * Hosts a chart page in a web view and answers its calls. Subclasses start it with loadPage; when
 * the page has loaded, webViewDidFinishLoad runs a script in it, a step ChartViewController
 * replaces with its own draw call. Redirects from the page arrive in webViewBridgeCall and, if
 * they name a known chart page, end in a new screen on the navigation stack.
 */
#include "study/ExamChartWebViewController.h"

#include "net/Connector.h"
#include "platform/NavigationController.h"
#include "study/CGGradeJumpWebViewController.h"
#include "study/StudyLog.h"

#include <QTimer>
#include <QVBoxLayout>

namespace
{
constexpr int kPageTimeoutMs = 30000;
}

ExamChartWebViewController::ExamChartWebViewController(ExamWebPages::WebViewSource webViews,
                                                       QWidget* parent)
    : BaseViewController(parent), m_webViews(std::move(webViews))
{
    setTitle(QStringLiteral("成绩统计"));
}

ExamChartWebViewController::~ExamChartWebViewController()
{
    // Null when no page was ever loaded; otherwise the web view is told to forget this object
    // before it goes away.
    if (m_webView) {
        m_webView->setDelegate(nullptr);
    }
}

void ExamChartWebViewController::loadPage(const QUrl& url)
{
    m_pageUrl = url;
    if (!url.isValid()) {
        return;
    }
    // Without a source or a factory the screen stays blank, and m_webView remains null.
    WebViewFactory* factory = m_webViews ? m_webViews() : nullptr;
    if (!factory) {
        return;
    }
    m_webView = factory->createOffTheRecordWebView(this);
    m_webView->widget()->setObjectName(QStringLiteral("webView"));
    // The layout is installed on the screen itself, which can hold just one, so loadPage is to be
    // called once per screen.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView->widget());
    m_webView->setDelegate(this);
    // Installed ahead of loadRequest so that the page finds the function from its first script on.
    m_webView->installBridgeFunction(QStringLiteral("jsredirect"));
    m_webView->loadRequest(url, kPageTimeoutMs);
}

bool ExamChartWebViewController::webViewShouldStartLoad(WebView*, const QUrl&, int)
{
    return true;
}

void ExamChartWebViewController::webViewDidStartLoad(WebView*) {}

void ExamChartWebViewController::webViewDidFinishLoad(WebView* view)
{
    view->runJavaScript(ExamWebPages::startScript(Connector::webHost()));
}

void ExamChartWebViewController::webViewDidFailLoad(WebView*, const QString&) {}

void ExamChartWebViewController::webViewBridgeCall(WebView*, const QString& function,
                                                   const QVariantList& arguments)
{
    // Calls to other function names are ignored.
    if (function == QLatin1String("jsredirect")) {
        jsredirect(arguments);
    }
}

void ExamChartWebViewController::jsredirect(const QVariantList& arguments)
{
    const QVariant url = arguments.value(0).toMap().value(QStringLiteral("url"));
    // An absent "url", a number or an empty argument list all fail this test, so only real text is
    // treated as a reference.
    if (url.typeId() != QMetaType::QString) {
        LPLOG(lcStudy) << "exception: no page reference in " << arguments.value(0);
        return;
    }
    const QString reference = url.toString();
    if (reference == QLatin1String("chartDispose")) {
        return;
    }
    // Only our own chart pages, by bare name: a page must not turn its argument into a path.
    if (!ExamWebPages::isChartPageName(ExamWebPages::fileNameOf(reference))) {
        LPLOG(lcStudy) << "jsredirect: not a chart page: " << reference;
        return;
    }
    QPointer<ExamChartWebViewController> self(this);
    // Deferred so that the new screen isn't pushed from inside the page's own call. The navigation
    // controller is looked up only when the timer fires, since the screen may have been popped by
    // then.
    QTimer::singleShot(0, this, [self, reference] {
        if (!self || !self->navigationController()) {
            return;
        }
        auto* next = new CGGradeJumpWebViewController(self->m_webViews);
        // The whole reference is passed on, query included, although only its file name was
        // checked above.
        next->setUrlStr(reference);
        self->navigationController()->pushViewController(next, true);
    });
}
