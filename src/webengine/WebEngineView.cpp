/*
 * Connects a Qt WebEngine page to a WebViewDelegate, which decides on main-frame navigations and
 * hears of load starts, ends and failures. Calls from page script take a longer way: an injected
 * window function hands them to a web channel, whose bridge object passes them to the delegate.
 * Loads requested through the view run against a single-shot timer that stops them when it
 * expires. The delegate may be absent, so each path checks for it first. A bridge function has to
 * be installed before the page that uses it is loaded.
 */
#include "webengine/WebEngineView.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineHttpRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace
{
// Used both to register the object and as a property name in the injected script, so it must
// remain a valid JavaScript identifier.
const QString kBridgeObject = QStringLiteral("lumapostBridge");

QString webChannelScript()
{
    // Read once and kept for later calls. If the resource cannot be opened the source stays empty;
    // QWebChannel is then undefined in the page unless the page defines it itself, and bridge
    // calls stay queued.
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

// window.<function>(...) queues its calls until the channel is up, then sends each with all
// its arguments; it returns nothing to the page.
QString bridgeScript(const QString& function)
{
    // The name goes into a single-quoted JavaScript literal, which a quote would end early.
    const QString name = QString(function).replace(QLatin1Char('\''), QString());
    // Connecting is tried at once and, if the transport or QWebChannel is not there yet, once more
    // when the document is parsed. Both placeholders are filled in one pass, so a "%2" inside the
    // name is not replaced.
    return QStringLiteral(R"JS(
(function () {
  var name = '%1';
  var bridge = null;
  var pending = [];
  window[name] = function () {
    var args = Array.prototype.slice.call(arguments);
    if (bridge) { bridge.deliver(name, args); } else { pending.push(args); }
  };
  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') {
      return false;
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.%2;
      pending.forEach(function (args) { bridge.deliver(name, args); });
      pending = [];
    });
    return true;
  }
  if (!connect()) { document.addEventListener('DOMContentLoaded', connect); }
})();
)JS")
        .arg(name, kBridgeObject);
}

// Pages draw thin phone-like scroll indicators, not the desktop's bars with arrow buttons. The
// rule goes in once the document is parsed (a head to put it in), so it comes after the page's
// own styles and wins over any scroll bar rule of theirs.
QWebEngineScript phoneScrollBarsScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("phone-scroll-bars"));
    script.setSourceCode(QStringLiteral(R"JS(
(function () {
  var style = document.createElement('style');
  style.textContent =
    '::-webkit-scrollbar { width: 4px; height: 4px; background: transparent; }' +
    '::-webkit-scrollbar-button { display: none; width: 0; height: 0; }' +
    '::-webkit-scrollbar-track, ::-webkit-scrollbar-corner { background: transparent; }' +
    '::-webkit-scrollbar-thumb { background: rgba(0, 0, 0, 0.35); border-radius: 2px; }';
  (document.head || document.documentElement).appendChild(style);
})();
)JS"));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    // This world shares the page's document but not its script globals, so the style applies while
    // the script's variables stay apart from the page's.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // Each frame has its own document, and a style in the parent does not reach into it.
    script.setRunsOnSubFrames(true);
    return script;
}
} // namespace

WebEngineBridge::WebEngineBridge(WebEngineView* view) : QObject(view), m_view(view) {}

// Reached from page script through the channel. The arguments arrive as one array, so window.f(1,
// "a") gives the function "f" and a list of two entries.
void WebEngineBridge::deliver(const QString& function, const QVariant& arguments)
{
    if (WebViewDelegate* delegate = m_view->delegate()) {
        delegate->webViewBridgeCall(m_view, function, arguments.toList());
    }
}

WebEnginePage::WebEnginePage(QWebEngineProfile* profile, WebEngineView* view)
    : QWebEnginePage(profile, view), m_view(view)
{
}

// Returning false cancels the navigation. Subframes are let through unasked, as is everything when
// no delegate is set; types without a counterpart, such as a typed address, are passed on as
// Other.
bool WebEnginePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    WebViewDelegate* delegate = m_view->delegate();
    if (!isMainFrame || !delegate) {
        return true;
    }
    int navigationType = WebView::NavigationTypeOther;
    switch (type) {
    case NavigationTypeLinkClicked:
        navigationType = WebView::NavigationTypeLinkClicked;
        break;
    case NavigationTypeFormSubmitted:
        navigationType = WebView::NavigationTypeFormSubmitted;
        break;
    case NavigationTypeBackForward:
        navigationType = WebView::NavigationTypeBackForward;
        break;
    case NavigationTypeReload:
        navigationType = WebView::NavigationTypeReload;
        break;
    default:
        break;
    }
    return delegate->webViewShouldStartLoad(m_view, url, navigationType);
}

WebEngineView::WebEngineView(QWebEngineProfile* profile, QWidget* parent)
    : QWebEngineView(parent), m_page(new WebEnginePage(profile, this)),
      m_channel(new QWebChannel(this))
{
    setPage(m_page);
    m_page->scripts().insert(phoneScrollBarsScript());
    // The object is registered before the page gets the channel, because a client sees only the
    // objects known when it connects.
    m_channel->registerObject(kBridgeObject, new WebEngineBridge(this));
    m_page->setWebChannel(m_channel);
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (m_loading) {
            // Set before the stop, since the stop can lead to loadFinishedSlot, which reads the
            // flag to choose its message.
            m_timedOut = true;
            QWebEngineView::stop();
        }
    });
    connect(this, &QWebEngineView::loadStarted, this, &WebEngineView::loadStartedSlot);
    connect(this, &QWebEngineView::loadFinished, this, &WebEngineView::loadFinishedSlot);
}

WebEngineView::~WebEngineView()
{
    // The page, deleted with the view's children, may still report the end of a load; by
    // then this part of the object is gone.
    m_delegate = nullptr;
    m_timeout.stop();
    disconnect(this, &QWebEngineView::loadStarted, this, nullptr);
    disconnect(this, &QWebEngineView::loadFinished, this, nullptr);
}

void WebEngineView::loadRequest(const QUrl& url, int timeoutMs)
{
    QWebEngineHttpRequest request(url);
    // Fresh from the network every time, never what an earlier visit left in the cache.
    request.setHeader("Cache-Control", "no-cache");
    request.setHeader("Pragma", "no-cache");
    // Cleared before the load starts, or a failure here could be reported as an earlier load's
    // time-out.
    m_timedOut = false;
    // The countdown runs from the request, not from loadStarted, and restarts if an earlier one is
    // still going.
    m_timeout.start(timeoutMs);
    QWebEngineView::load(request);
}

void WebEngineView::stopLoading()
{
    QWebEngineView::stop();
}

void WebEngineView::runJavaScript(const QString& script)
{
    m_page->runJavaScript(script);
}

void WebEngineView::installBridgeFunction(const QString& function)
{
    QWebEngineScriptCollection& scripts = m_page->scripts();
    const QString name = QStringLiteral("bridge:") + function;
    // A second copy would replace the window function and open another channel in the same page.
    if (!scripts.find(name).isEmpty()) {
        return;
    }
    QWebEngineScript script;
    script.setName(name);
    // The channel library comes first because the bridge script uses its QWebChannel as soon as it
    // runs.
    script.setSourceCode(webChannelScript() + bridgeScript(function));
    // Runs ahead of the page's own scripts, so they can call the function from their first line. A
    // document already loaded does not gain it.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's code can see the function only if it is defined in the page's own world.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    scripts.insert(script);
}

void WebEngineView::loadStartedSlot()
{
    m_loading = true;
    if (m_delegate) {
        m_delegate->webViewDidStartLoad(this);
    }
}

void WebEngineView::loadFinishedSlot(bool ok)
{
    m_loading = false;
    // Both are settled before the delegate is told, so a delegate that answers with a new
    // loadRequest keeps that load's timer running. They are also settled when there is no
    // delegate.
    m_timeout.stop();
    if (!m_delegate) {
        return;
    }
    if (ok) {
        m_delegate->webViewDidFinishLoad(this);
    } else {
        m_delegate->webViewDidFailLoad(this, m_timedOut ? QStringLiteral("the load timed out")
                                                        : QStringLiteral("the load failed"));
    }
}
