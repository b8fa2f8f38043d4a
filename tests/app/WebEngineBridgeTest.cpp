// The web pages on the real web engine (loaded as a plugin): a page's "jsredirect" calls reach
// the owner, every page type shows its page of the sandbox, and the page screen opens detail
// screens and closes on the logged-out page.
#include "app/login/AuthorizationScreen.h"
#include "app/web/WebDetailScreen.h"
#include "app/web/WebPageScreen.h"
#include "app/web/WebViewLoader.h"
#include "net/Connector.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "sandbox/SandboxServer.h"
#include "session/BaseUser.h"
#include "support/TestSupport.h"
#include "ui/WebView.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Lets every navigation go ahead and notes what the engine reports, so a test can wait on the
// counts and then look at the details. It is handed over as a raw pointer and must outlive its use
// by the view.
struct RecordingDelegate : WebViewDelegate {
    bool webViewShouldStartLoad(WebView*, const QUrl& url, int) override
    {
        asked << url;
        return true;
    }
    void webViewDidStartLoad(WebView*) override { ++started; }
    void webViewDidFinishLoad(WebView*) override { ++finished; }
    void webViewDidFailLoad(WebView*, const QString&) override { ++failed; }
    void webViewBridgeCall(WebView*, const QString& function, const QVariantList& args) override
    {
        calls << qMakePair(function, args);
    }

    // Addresses in the order the engine asked about them; the first should be the page the test
    // loaded.
    QList<QUrl> asked;
    int started = 0;
    int finished = 0;
    int failed = 0;
    // Function name and arguments of each bridge call, in order of arrival.
    QList<QPair<QString, QVariantList>> calls;
};

// Needs the real engine. Where that cannot run the tests are skipped, and where its plugin is
// absent they fail, so a broken installation does not pass for a skipped one.
class WebEngineBridgeTest : public ::testing::Test
{
protected:
    // A phone-sized view in host showing the local page, its "jsredirect" calls recorded.
    static WebView* loadPage(QWidget& host, RecordingDelegate& delegate, const QString& file)
    {
        host.resize(375, 600);
        WebView* view = WebViewLoader::factory()->createWebView(&host);
        view->setDelegate(&delegate);
        view->installBridgeFunction("jsredirect");
        view->widget()->setGeometry(host.rect());
        host.show();
        view->loadRequest(QUrl::fromLocalFile(file), 60000);
        return view;
    }

    void SetUp() override
    {
        // Skipping or failing fatally in SetUp keeps the test body from running, so the tests can
        // use the factory without checking it again.
        if (testsupport::webEngineCannotRunHere()) {
            GTEST_SKIP() << "AddressSanitizer stops QtWebEngineCore on a new-delete-type "
                            "mismatch inside the engine itself; run with "
                            "ASAN_OPTIONS=new_delete_type_mismatch=0 to include these tests";
        }
        if (!WebViewLoader::factory()) {
            GTEST_FAIL() << "the web view plugin did not load";
        }
    }
};

TEST_F(WebEngineBridgeTest, LocalPageCallsReachTheOwnerWithTheirArguments)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("bridge.html");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The first call runs while the page is still being parsed, before the channel is up.
    out.write(R"html(<!DOCTYPE html><html><body><script>
        jsredirect({url: "http://example.test/early", title: "早"});
        window.onload = function () {
          jsredirect({url: "http://example.test/a", title: "详情",
                      children: [{title: "分享", url: "share()"}]}, "ignored");
        };
        </script></body></html>)html");
    // Closing writes out any buffered text, so the engine reads the complete page.
    out.close();

    QWidget host;
    // Declared after host, so it is destroyed first while the view may still be alive. That is why
    // the test ends by detaching it.
    RecordingDelegate delegate;
    WebView* view = loadPage(host, delegate, file);

    // The calls come back from the engine asynchronously, so the test waits for both. The long
    // limit leaves room for the engine to start.
    ASSERT_TRUE(testsupport::waitUntil([&] { return delegate.calls.size() >= 2; }, 30000))
        << "calls " << delegate.calls.size() << " finished " << delegate.finished;
    EXPECT_EQ(delegate.asked.value(0), QUrl::fromLocalFile(file));
    EXPECT_EQ(delegate.calls[0].first, "jsredirect");
    // The early call must be delivered, and delivered first: calls made before the channel is
    // ready are kept in order, not dropped.
    EXPECT_EQ(delegate.calls[0].second.value(0).toMap().value("url"), "http://example.test/early");
    const QVariantList args = delegate.calls[1].second;
    // The bridge passes on both arguments unchanged. Ignoring the second one is up to whoever
    // reads the message.
    ASSERT_EQ(args.size(), 2);
    const QVariantMap message = args[0].toMap();
    EXPECT_EQ(message.value("url"), "http://example.test/a");
    EXPECT_EQ(message.value("title"), "详情");
    // The nested array and object arrive as QVariantList and QVariantMap, the form in which the
    // message reader expects "children".
    EXPECT_EQ(message.value("children").toList().value(0).toMap().value("url"), "share()");
    // Waited for separately, because the calls may arrive before the engine reports the end of the
    // load.
    EXPECT_TRUE(testsupport::waitUntil([&] { return delegate.finished == 1; }, 10000));
    view->setDelegate(nullptr);
}

// A page longer than its view scrolls under a thin indicator, not the desktop's wide bar with
// arrow buttons: the page reports how wide its vertical bar is.
TEST_F(WebEngineBridgeTest, ALongPageHasAThinScrollIndicator)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("long.html");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The window's inner width includes the scroll bar and the document's client width does not,
    // so the difference is the bar's width. The page sends it back as the path of an address.
    out.write(R"html(<!DOCTYPE html><html><body><div style="height: 5000px"></div><script>
        window.onload = function () {
          var bar = window.innerWidth - document.documentElement.clientWidth;
          jsredirect({url: "http://example.test/" + bar});
        };
        </script></body></html>)html");
    out.close();

    QWidget host;
    RecordingDelegate delegate;
    WebView* view = loadPage(host, delegate, file);

    ASSERT_TRUE(testsupport::waitUntil([&] { return !delegate.calls.isEmpty(); }, 30000));
    const QUrl reported(delegate.calls[0].second.value(0).toMap().value("url").toString());
    // For a bar 4 wide the path is "/4", and dropping the slash leaves 4. Text that is no number
    // would give 0 and fail the check that follows.
    const int bar = reported.path().mid(1).toInt();
    EXPECT_GT(bar, 0) << "the page scrolls";
    EXPECT_LE(bar, 4);
    view->setDelegate(nullptr);
}

TEST_F(WebEngineBridgeTest, PageScreenOpensDetailsAndClosesOnTheLoggedOutPage)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    // The host and the animation setting belong to the whole process, so both are saved here and
    // put back at the end.
    const QString savedHost = Connector::webHost();
    Connector::setWebHost(QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    const bool animations = ViewController::areAnimationsEnabled();
    ViewController::setAnimationsEnabled(false);

    {
        // The window lives in an inner scope, so it is gone before the settings are restored and
        // the server stops.
        AppWindow window;
        auto* root = new ViewController;
        auto* nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.show();

        auto* page = new WebPageScreen;
        // Set before the push, because the title and the first address both follow from the type.
        page->setUrlType(0);
        nav->pushViewController(page, false);
        EXPECT_EQ(page->title(), "资讯");
        ASSERT_NE(page->displayWebView(), nullptr);
        // Compares the path alone, since the query depends on the user. Waiting for the load to
        // end makes sure the button exists before the script clicks it.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                return page->displayWebView()->url().path() == "/Mobile/News/List" &&
                       !page->displayWebView()->isLoading();
            },
            30000));

        // The page's own button sends the message.
        page->displayWebView()->runJavaScript("document.querySelector('button').click();");
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return qobject_cast<WebDetailScreen*>(nav->topViewController()); }, 30000));
        auto* detail = qobject_cast<WebDetailScreen*>(nav->topViewController());
        EXPECT_EQ(detail->title(), "资讯详情");
        // The shared item brings the news page's closing rules to the detail as well.
        EXPECT_EQ(detail->webViewItem(), page->webItem());
        EXPECT_EQ(detail->rightItemTitle(), "分享");
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                return detail->displayWebView() &&
                       detail->displayWebView()->url().path() == "/Mobile/News/Detail";
            },
            30000));

        nav->popViewController(false);
        ASSERT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() == page; }, 5000));
        // The view is asked for again after the return rather than reused from before. The script
        // starts a real navigation, so the engine's own question to the delegate is what closes
        // the screen.
        page->displayWebView()->runJavaScript("location.href = '/Unlogin';");
        EXPECT_TRUE(
            testsupport::waitUntil([&] { return nav->topViewController() == root; }, 30000));
    }
    ViewController::setAnimationsEnabled(animations);
    Connector::setWebHost(savedHost);
}

TEST_F(WebEngineBridgeTest, EveryPageTypeShowsItsSandboxPage)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    const QString savedHost = Connector::webHost();
    Connector::setWebHost(QStringLiteral("127.0.0.1:%1").arg(server.httpPort()));
    BaseUser::resetForTesting();
    // A parent with a child and a school, so the pages that send those ids are requested with real
    // values rather than zeros.
    BaseUser::shareInstance().setUserIndentityArr(
        BaseUser::IdentityList{UserIdentity::fromDictionary(
            {{"uid", 1001}, {"uid_child", 2002}, {"school_id", 3003}, {"user_type", 1}})});
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
    const bool animations = ViewController::areAnimationsEnabled();
    ViewController::setAnimationsEnabled(false);

    {
        AppWindow window;
        auto* nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        for (int type = 0; type < 12; ++type) {
            SCOPED_TRACE(type);
            auto* page = new WebPageScreen;
            page->setUrlType(type);
            nav->pushViewController(page, false);
            WebView* view = page->displayWebView();
            ASSERT_NE(view, nullptr);
            // Read from the page's own item, so the test follows the catalog and needs no second
            // list of addresses.
            const QUrl first(page->webItem()->firstLoadURLString());
            // The sandbox's pages carry the page screen's title as their document title.
            const bool shown = testsupport::waitUntil(
                [&] {
                    return !view->isLoading() && view->url() == first &&
                           view->widget()->property("title").toString() == page->title();
                },
                30000);
            EXPECT_TRUE(shown) << view->url().toString().toStdString() << " titled "
                               << view->widget()->property("title").toString().toStdString();
            // No type may treat its own first page as a reason to close.
            EXPECT_EQ(nav->topViewController(), page);
            // Taken off before the next type, so pages do not pile up on the stack.
            nav->popViewController(false);
        }
    }
    ViewController::setAnimationsEnabled(animations);
    BaseUser::resetForTesting();
    Connector::setWebHost(savedHost);
}

TEST_F(WebEngineBridgeTest, AuthorizationPageClosesWhenItsPageReachesBlank)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    const bool animations = ViewController::areAnimationsEnabled();
    ViewController::setAnimationsEnabled(false);
    {
        AppWindow window;
        auto* root = new ViewController;
        auto* nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.show();

        auto* page = new AuthorizationScreen;
        // The address is given in full with the server's port, so this test does not change the
        // web host.
        page->setUrlStr(QStringLiteral("http://127.0.0.1:%1/auth/grant").arg(server.httpPort()));
        nav->pushViewController(page, false);
        ASSERT_NE(page->webView(), nullptr);
        // The page must have finished loading before the check that the screen is still open, and
        // before the script looks for its link.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                return page->webView()->url().path() == "/auth/grant" &&
                       !page->webView()->isLoading();
            },
            30000));
        EXPECT_EQ(nav->topViewController(), page); // an ordinary page leaves it open

        // The user agrees: the page's link goes on to blank.html, and the screen closes.
        page->webView()->runJavaScript("document.querySelector('a').click();");
        EXPECT_TRUE(
            testsupport::waitUntil([&] { return nav->topViewController() == root; }, 30000));
    }
    ViewController::setAnimationsEnabled(animations);
}

} // namespace
