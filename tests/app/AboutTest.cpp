// The about, feedback, service application and service package screens, with a recording web
// view in place of the engine: which page each opens, the load decisions, the spinner, the
// application's success message, and the fixed package and record lists.
#include "app/about/AboutPageScreen.h"
#include "app/about/AboutScenes.h"
#include "app/about/AboutScreen.h"
#include "app/about/AboutWebViews.h"
#include "app/about/FeedbackScreen.h"
#include "app/about/PurchaseRecordsScreen.h"
#include "app/about/ServiceApplicationScreen.h"
#include "app/about/ServicePackageScreen.h"
#include "net/Connector.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/WebSystemOpener.h"
#include "session/BaseUser.h"
#include "support/AlertTexts.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "ui/WebView.h"
#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{
using testsupport::alertWasShown;

// Records what the screens ask of their web view.
class FakeWebView : public WebView
{
public:
    // The widget belongs to its Qt parent, so this class never deletes it. The fake itself is not
    // a QObject and is deleted by the handler that SetUp connects to the widget's destruction.
    explicit FakeWebView(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* widget() override { return m_widget; }
    void setDelegate(WebViewDelegate* delegate) override { this->delegate = delegate; }
    void loadRequest(const QUrl& url, int timeoutMs) override
    {
        loaded.append(url);
        timeout = timeoutMs;
    }
    void stopLoading() override {}
    bool isLoading() const override { return false; }
    // value() gives an empty URL for an index out of range, so asking before the first load (index
    // -1) is harmless.
    QUrl url() const override { return loaded.value(loaded.size() - 1); }
    void runJavaScript(const QString&) override {}
    void installBridgeFunction(const QString&) override {}
    void setBounces(bool b) override { bounces = b; }

    // Null until a screen sets one. The fake never calls it; tests call the screen's webView
    // methods directly to play the engine's part.
    WebViewDelegate* delegate = nullptr;
    QList<QUrl> loaded;
    int timeout = 0;
    // Empty until setBounces is called, which lets a test tell "set to false" from "never set".
    std::optional<bool> bounces;

private:
    QWidget* m_widget;
};

// Gives each test a shown window with a navigation stack, and collects the web views the screens
// create and the addresses they open outside. Much of what it sets up is process-wide, so SetUp
// and TearDown have to be kept in step.
class AboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewController::setAnimationsEnabled(false);
        AlertPresenter::setAutoDismissDelayForTesting(10);
        Connector::setWebHost(QStringLiteral("http://web.test"));
        // The user is cleared at the start and not in TearDown, so an identity selected by an
        // earlier test cannot leak into this one.
        BaseUser::resetForTesting();
        registerAboutScenes();
        // Has to be in place before a screen is pushed, since the screens get their web views
        // through this factory.
        AboutWebViews::setFactoryForTesting([this](QWidget* parent) {
            auto* view = new FakeWebView(parent);
            // Ties the fake's life to its widget: when a screen goes and takes the widget along,
            // the entry leaves the list before the fake is deleted, so lastView() never returns a
            // dangling pointer.
            QObject::connect(view->widget(), &QObject::destroyed, [this, view] {
                views.removeAll(view);
                delete view;
            });
            views.append(view);
            return view;
        });
        // The first handler answers true whatever it is given; the second records the address, so
        // no real browser starts during a test.
        WebSystemOpener::setHandlersForTesting([](const QString&) { return true; },
                                               [this](const QString& a) { opened.append(a); });
        // The plain controller at the bottom is the root, so a stack of size 1 means every pushed
        // screen has closed.
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        AlertPresenter::shareInstance().removeAllObject();
        AlertPresenter::setAutoDismissDelayForTesting(-1);
        ViewController::setAnimationsEnabled(true);
        // These handlers and the factory below capture this fixture. They must be dropped before
        // it is destroyed, or a later call would use a dead object.
        WebSystemOpener::setHandlersForTesting({}, {});
        AboutWebViews::setFactoryForTesting({});
        Connector::setWebHost(QString());
    }

    // Builds a screen from its storyboard and pushes it without animation, so callers can look at
    // its web view right away. The type check is an EXPECT because gtest's ASSERT macros need a
    // function returning void.
    template <typename T> T* push(const char* storyboard, const char* identifier)
    {
        auto* vc = qobject_cast<T*>(Storyboard::instantiate(QString::fromLatin1(storyboard),
                                                            QString::fromLatin1(identifier)));
        EXPECT_NE(vc, nullptr) << identifier;
        nav->pushViewController(vc, false);
        return vc;
    }

    // The newest view still alive, or null when there is none; a test that has just pushed a web
    // screen gets that screen's view.
    FakeWebView* lastView() const { return views.isEmpty() ? nullptr : views.last(); }

    // Before the window: its screens' web views report their end into this list.
    QList<FakeWebView*> views;
    QStringList opened;
    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(AboutTest, RowsAndAgreementOpenTheirPages)
{
    struct Case {
        int row; // -1: the agreement link
        const char* title;
        QUrl page;
    };
    const Case cases[] = {
        {0, "关于我们", QUrl("qrc:/Setting_aboutus_html/aboutus.html")},
        {1, "功能介绍", QUrl("http://web.test/home/Introduction?mobileType=1")},
        {2, "系统通知", QUrl("http://web.test/Home/updatelog?mobileType=1")},
        {-1, "服务许可及协议", QUrl("qrc:/22.3protocol.html")},
    };
    // The list screen stays on the stack through the whole loop; each case opens a page on top of
    // it and pops it again.
    auto* about = push<AboutScreen>("Setting", "About_Lumapost_ViewController");
    ASSERT_EQ(about->tabelView()->numberOfRows(0), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.row < 0) {
            screentest::click(about->protocolBtn());
        } else {
            TableViewCell* cell = about->tabelView()->cellForRow(IndexPath{0, c.row});
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->contentView()->findChild<QLabel*>()->text(),
                      QString::fromUtf8(c.title));
            screentest::click(cell);
        }
        auto* page = qobject_cast<AboutPageScreen*>(nav->topViewController());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->title(), QString::fromUtf8(c.title));
        // Rows pass their own number as the page type, and the agreement link is type 3, so case
        // -1 expects 3 and case 2 expects 2.
        EXPECT_EQ(page->type(), c.row < 0 ? 3 : c.row);
        ASSERT_NE(lastView(), nullptr);
        // Comparing the whole list also proves that the page loaded exactly once and in a view of
        // its own, not one left from the case before.
        EXPECT_EQ(lastView()->loaded, QList<QUrl>{c.page});
        EXPECT_EQ(lastView()->timeout, AboutWebViews::kPlainRequestTimeoutMs);
        // The agreement keeps the view's own settings; the other pages decide its loads.
        EXPECT_EQ(lastView()->delegate != nullptr, c.row >= 0);
        EXPECT_EQ(lastView()->bounces, c.row >= 0 ? std::optional<bool>(false) : std::nullopt);
        // Without this pop the next case would find the previous page still on top of the list it
        // clicks.
        nav->popViewController(false);
    }
}

TEST_F(AboutTest, ShippedPagesAreResourcesInUtf8)
{
    // The same files that the pages load as "qrc:/..." URLs; QFile takes the ":/" form. The
    // charset tag matters because the engine could otherwise decode the Chinese text in another
    // encoding.
    for (const char* path : {":/Setting_aboutus_html/aboutus.html", ":/22.3protocol.html"}) {
        QFile file(QString::fromLatin1(path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << path;
    }
    // Types 0 to 3 have pages; 4 is the first number past them and must give an empty URL.
    EXPECT_EQ(AboutPageScreen::pageURL(4), QUrl());
}

TEST_F(AboutTest, RowHeightFollowsTheScreenWidth)
{
    EXPECT_EQ(AboutScreen::rowHeightForScreenWidth(320), 44);
    EXPECT_EQ(AboutScreen::rowHeightForScreenWidth(375), 50);
    EXPECT_EQ(AboutScreen::rowHeightForScreenWidth(414), 50);
    // Resized before the push, so the table is laid out at width 320 and its real row height can
    // be compared with the 44 computed above.
    window.resize(320, 568);
    auto* about = push<AboutScreen>("Setting", "About_Lumapost_ViewController");
    EXPECT_EQ(about->tabelView()->rectForRow(IndexPath{0, 1}).height(), 44);
}

TEST_F(AboutTest, CompanyLinksOpenOutsideAndTheSpinnerFollowsLoads)
{
    auto* page = push<AboutPageScreen>("Setting", "Setting_AboutViewController");
    FakeWebView* view = lastView();
    ASSERT_NE(view, nullptr);
    // Built from companyHost() so the test keeps working if the host changes. The path and query
    // check that the full address is passed on, not just the host.
    const QUrl company("http://" + AboutPageScreen::companyHost() + "/news?id=1");
    // False cancels the load inside the view; the address must turn up in opened instead.
    EXPECT_FALSE(page->webViewShouldStartLoad(view, company, WebView::NavigationTypeLinkClicked));
    EXPECT_EQ(opened, QStringList{company.toString()});
    EXPECT_TRUE(page->webViewShouldStartLoad(view, QUrl("http://web.test/Home/x"),
                                             WebView::NavigationTypeLinkClicked));
    // Still one entry: a link to the web host loads in place and is not opened outside as well.
    EXPECT_EQ(opened.size(), 1);

    // The spinner does not exist until the first load starts, so callers of indicator() must
    // expect null before that.
    EXPECT_EQ(page->indicator(), nullptr);
    page->webViewDidStartLoad(view);
    ActivityIndicatorView* spinner = page->indicator();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->size(), QSize(80, 80));
    // A failed load has to stop the spinner just as a finished one does, or it would turn forever.
    page->webViewDidFailLoad(view, QStringLiteral("gone"));
    EXPECT_FALSE(spinner->isAnimating());
    page->webViewDidStartLoad(view);
    EXPECT_EQ(page->indicator(), spinner); // made once
    page->webViewDidFinishLoad(view);
    EXPECT_FALSE(spinner->isAnimating());
}

TEST_F(AboutTest, ApplicationClosesWhenThePageReachesTheRoot)
{
    // The identity must be set and selected before the push, because the screen puts the selected
    // user's uid (1002 here) into the address it loads.
    BaseUser::shareInstance().setUserIndentityArr(
        BaseUser::IdentityList{UserIdentity::fromDictionary({{"uid", 1002}, {"user_type", 1}})});
    BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
    auto* apply =
        push<ServiceApplicationScreen>("Main", "CGApplySchoolFamilyServiceViewController");
    FakeWebView* view = lastView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(apply->title(), QStringLiteral("申请家校服务"));
    EXPECT_EQ(view->loaded, QList<QUrl>{QUrl("http://web.test/Home/ApplyService?uid=1002")});
    EXPECT_EQ(view->delegate, apply);

    // None of these counts as the root: the first has a path, the second has the path "/" but also
    // a query, and the third is the application page itself.
    for (const char* other : {"http://web.test/Home", "http://web.test/?step=2",
                              "http://web.test/Home/ApplyService?uid=1002"}) {
        EXPECT_TRUE(apply->webViewShouldStartLoad(view, QUrl(other), 0)) << other;
    }
    // Checked before the root address is tried, so the success alert below can only come from that
    // address.
    EXPECT_FALSE(AlertPresenter::shareInstance().isVisible());
    QPointer<ServiceApplicationScreen> guard(apply);
    EXPECT_FALSE(apply->webViewShouldStartLoad(view, QUrl("http://web.test/"), 0));
    ASSERT_TRUE(alertWasShown("申请成功"));
    // The screen may close some time after the alert appears, so the stack is polled until just
    // the root controller is left.
    EXPECT_TRUE(waitUntil([&] { return nav->viewControllers().size() == 1; }));
}

TEST_F(AboutTest, FeedbackShowsTheWebPageWithTheFormHidden)
{
    auto* opinion = push<FeedbackScreen>("Setting", "CGOpinionViewController");
    ASSERT_NE(lastView(), nullptr);
    EXPECT_EQ(lastView()->loaded, QList<QUrl>{QUrl("http://web.test/Home/Feedback")});
    // Without a delegate the screen takes no part in load decisions, unlike the application
    // screen.
    EXPECT_EQ(lastView()->delegate, nullptr);
    EXPECT_FALSE(opinion->tableView()->isVisible());

    // The form, once configured: the placeholder goes on focus and comes back when empty.
    opinion->tableView()->show();
    opinion->initUserInterface();
    QTextEdit* text = opinion->opinionTextView();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(opinion->tableView()->tableFooterView(), nullptr);
    // Nothing has been typed yet, so sending must ask for a suggestion.
    opinion->netWork();
    ASSERT_TRUE(alertWasShown("请输入你的建议"));
    // Cleared here so that the last check of this test cannot see this alert instead of a new one.
    AlertPresenter::shareInstance().removeAllObject();
    // The editing callbacks are called directly, so the test does not depend on the window really
    // getting keyboard focus.
    opinion->textViewDidBeginEditing(text);
    EXPECT_TRUE(text->toPlainText().isEmpty());
    opinion->textViewDidEndEditing(text);
    EXPECT_EQ(text->toPlainText(), QString::fromUtf8(FeedbackScreen::kPlaceholder));
    // A second round with typed text: ending the edit must keep it, and sending must then pass
    // without the prompt.
    opinion->textViewDidBeginEditing(text);
    text->setPlainText(QStringLiteral("多加些功能"));
    opinion->textViewDidEndEditing(text);
    opinion->netWork();
    // The absence of an alert cannot be waited for, so events run for a fixed time to let a late
    // one appear.
    testsupport::processEventsFor(50);
    EXPECT_FALSE(AlertPresenter::shareInstance().isVisible());
}

TEST_F(AboutTest, PackagesAndRecordsAreFixedLists)
{
    auto* packages = push<ServicePackageScreen>("ServicePackage", "ServicePackageVC");
    TableView* table = packages->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 1);
    EXPECT_EQ(table->numberOfRows(1), 6);
    // The two sections use different cell kinds: "-2" for the single row of the first, "-1" for
    // the six rows of the second.
    EXPECT_EQ(table->cellForRow(IndexPath{0, 0})->reuseIdentifier(), "ServicePackageCell-2");
    EXPECT_EQ(table->cellForRow(IndexPath{1, 0})->reuseIdentifier(), "ServicePackageCell-1");
    QStringList headers;
    // Section titles are looked up by object name among the table's descendants, so renaming that
    // label would leave headers empty and fail the checks below.
    for (QLabel* label : table->findChildren<QLabel*>(QStringLiteral("sectionTitleLbl"))) {
        headers.append(label->text());
    }
    EXPECT_TRUE(headers.contains(QStringLiteral("当前服务")));
    EXPECT_TRUE(headers.contains(QStringLiteral("其他套餐")));
    EXPECT_EQ(packages->rightBtnItem()->currentTitle(), QStringLiteral("购买记录"));

    screentest::click(packages->rightBtnItem());
    auto* records = qobject_cast<PurchaseRecordsScreen*>(nav->topViewController());
    ASSERT_NE(records, nullptr);
    EXPECT_EQ(records->rightBtnItem()->currentTitle(), QStringLiteral("联系我们"));
    TableView* list = records->tableView();
    ASSERT_EQ(list->numberOfSections(), 10);
    // The first two records cover both cell kinds; the pay button is looked for in the "_N" cell
    // of section 1.
    EXPECT_EQ(list->cellForRow(IndexPath{0, 0})->reuseIdentifier(), "PurchaseRecords_Y");
    TableViewCell* unpaid = list->cellForRow(IndexPath{1, 0});
    ASSERT_NE(unpaid, nullptr);
    EXPECT_EQ(unpaid->reuseIdentifier(), "PurchaseRecords_N");
    auto* pay = unpaid->findChild<Button*>(QStringLiteral("payButton"));
    ASSERT_NE(pay, nullptr);
    // Neither the pay button nor the contact button leads anywhere: after both clicks the records
    // screen is still on top and no alert is shown.
    pay->click();
    screentest::click(records->rightBtnItem());
    testsupport::processEventsFor(20);
    EXPECT_EQ(nav->topViewController(), records);
    EXPECT_FALSE(AlertPresenter::shareInstance().isVisible());
}

} // namespace
