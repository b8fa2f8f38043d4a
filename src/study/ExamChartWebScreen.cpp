/*
 * Shows one chart page in a web view and lets that page open further ones. A subclass calls
 * loadPage from its viewDidLoad; the finished load then runs the start script, and a "jsredirect"
 * call from the page comes back through webViewBridgeCall to jsredirect, which pushes a new screen
 * using the same web view source.
 */
#include "study/ExamChartWebScreen.h"

#include "net/Connector.h"
#include "platform/NavigationController.h"
#include "study/ExamChartNextPageScreen.h"
#include "study/StudyLog.h"

#include <QTimer>
#include <QVBoxLayout>

namespace
{
constexpr int kPageTimeoutMs = 30000;
}

ExamChartWebScreen::ExamChartWebScreen(ExamWebPages::WebViewSource webViews, QWidget* parent)
    : BaseScreen(parent), m_webViews(std::move(webViews))
{
    setTitle(QStringLiteral("成绩统计"));
}

ExamChartWebScreen::~ExamChartWebScreen()
{
    // The web view can outlive this part of the object, so it must not call back into it any more.
    if (m_webView) {
        m_webView->setDelegate(nullptr);
    }
}

// Meant for one call per screen, as each call makes another web view and layout. The address is
// stored even when it is invalid or no factory is available.
void ExamChartWebScreen::loadPage(const QUrl& url)
{
    m_pageUrl = url;
    if (!url.isValid()) {
        return;
    }
    WebViewFactory* factory = m_webViews ? m_webViews() : nullptr;
    if (!factory) {
        return;
    }
    m_webView = factory->createOffTheRecordWebView(this);
    m_webView->widget()->setObjectName(QStringLiteral("webView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_webView->widget());
    // The delegate and the bridge function are in place before the request starts, so no callback
    // or early page call is missed.
    m_webView->setDelegate(this);
    m_webView->installBridgeFunction(QStringLiteral("jsredirect"));
    m_webView->loadRequest(url, kPageTimeoutMs);
}

bool ExamChartWebScreen::webViewShouldStartLoad(WebView*, const QUrl&, int)
{
    return true;
}

void ExamChartWebScreen::webViewDidStartLoad(WebView*) {}

void ExamChartWebScreen::webViewDidFinishLoad(WebView* view)
{
    view->runJavaScript(ExamWebPages::startScript(Connector::webHost(), examName()));
}

void ExamChartWebScreen::webViewDidFailLoad(WebView*, const QString&) {}

void ExamChartWebScreen::webViewBridgeCall(WebView*, const QString& function,
                                           const QVariantList& arguments)
{
    if (function == QLatin1String("jsredirect")) {
        jsredirect(arguments);
    }
}

void ExamChartWebScreen::jsredirect(const QVariantList& arguments)
{
    // With no arguments, value(0) is an invalid variant and its map is empty, so the type test
    // below also catches an empty call.
    const QVariant url = arguments.value(0).toMap().value(QStringLiteral("url"));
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
    // The push waits for the event loop, letting the page's call return first. By then the screen
    // may be gone or off its navigation stack, hence the tests inside.
    QPointer<ExamChartWebScreen> self(this);
    QTimer::singleShot(0, this, [self, reference] {
        if (!self || !self->navigationController()) {
            return;
        }
        auto* next = new ExamChartNextPageScreen(self->m_webViews);
        next->setUrlStr(reference);
        self->navigationController()->pushViewController(next, true);
    });
}
