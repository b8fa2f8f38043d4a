// The web pages' decisions without a web engine: which page each type shows, what a
// navigation does on a page screen and on a detail screen, and what a bridge call opens; then
// the page and detail screens themselves over a recording web view: the mall's chain, the
// right-hand buttons, the navigation bar and what leaving clears.
#include "app/FakeWebView.h"
#include "app/web/WebBridgeRules.h"
#include "app/web/WebDetailScreen.h"
#include "app/web/WebNavigationRules.h"
#include "app/web/WebPageCatalog.h"
#include "app/web/WebPageItem.h"
#include "app/web/WebPageScreen.h"
#include "app/web/WebViewLoader.h"
#include "net/Connector.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/WebSystemOpener.h"
#include "session/BaseUser.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace
{
// The four hosts differ on purpose, so an address built on the wrong one fails the comparison. In
// the order given they serve the news and information pages, the mall and order pages, the app
// download page, and the cashier prefix that item 2 and item 4 carry as their pay flag.
const WebHosts kHosts{"http://w.example", "http://p.example", "http://a.example",
                      "https://cashier.example"};
// In order: uid as text, child id, school id and user type. Type 1 is the parent here, the one
// type in these tests whose child id reaches the mall address.
const WebIdentityValues kParent{"1001", 2002, 3003, 1};

// Builds the item straight from the catalog with fixed hosts, so no session or Connector state is
// read. Tests that don't care who is logged in get the parent.
std::shared_ptr<WebPageItem> item(int type, const WebIdentityValues& id = kParent)
{
    return WebPageCatalog::itemForType(type, kHosts, id);
}

const auto kCanOpen = [](const QString&) { return true; };
const auto kCannotOpen = [](const QString&) { return false; };

// One row of expected catalog values. A nullptr means the item must give a null string, which the
// test tells apart from an empty one for the time-out and go-back addresses.
struct PageCase {
    int type;
    const char* title;
    const char* first;
    const char* timeout; // null: no value
    const char* goBack;
    const char* payFlag;
};

TEST(WebPageCatalogTest, EachTypeGivesItsTitleAddressesAndButtons)
{
    // One row for each type from 0 to 11, with the addresses the parent identity gives. Query
    // names differ between pages: types 2 and 6 send source_type, type 4 sends type and type 0
    // sends source, so a shared query builder would have to keep those differences.
    const PageCase cases[] = {
        {0, "资讯", "http://w.example/Mobile/News/List?uid=1001&source=1",
         "http://w.example/Unlogin", "http://w.example/", nullptr},
        {1, "APP下载", "http://a.example/phoneapp/index.html?uid=1001&type=1", nullptr,
         "http://a.example/", nullptr},
        {2, "商城",
         "http://p.example/Mobile/Product/ProductList?uid=1001&uid_child=2002&school_id=3003"
         "&source_type=1",
         "http://p.example/Mobile/Account/Unlogin", "http://p.example/", "https://cashier.example"},
        {3, "健康管理", "http://w.example/Mobile/Health/Index?source=1", nullptr, nullptr, nullptr},
        {4, "我的订单",
         "http://p.example/Mobile/Order/OrderList?uid=1001&uid_child=2002&school_id=3003&type=1",
         "http://p.example/Mobile/Account/Unlogin", nullptr, "https://cashier.example"},
        {5, "关于终端", "http://w.example/Home/AboutTerminal", nullptr, nullptr, nullptr},
        {6, "我的服务",
         "http://p.example/Mobile/CustomerCenter/myservicelist?uid=1001&uid_child=2002"
         "&school_id=3003&source_type=1",
         nullptr, "http://p.example/", nullptr},
        {7, "意见反馈", "http://w.example/Home/feedback?uid=1001&uid_child=2002&school_id=3003",
         nullptr, "http://w.example/", nullptr},
        {8, "申请家校服务", "http://w.example/Home/ApplyService?uid=1001", nullptr,
         "http://w.example/", nullptr},
        {9, "关于我们", "http://w.example/home/m", nullptr, nullptr, nullptr},
        {10, "功能介绍", "http://w.example/home/Introduction?mobileType=1", nullptr, nullptr,
         nullptr},
        {11, "系统通知", "http://w.example/home/updatelog?mobileType=1", nullptr, nullptr, nullptr},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.type);
        const auto it = item(c.type);
        EXPECT_EQ(it->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(it->firstLoadURLString(), QString::fromUtf8(c.first));
        // Qt treats a null and an empty QString as equal, so this line alone would accept an empty
        // address. The isNull check after it pins down that a page without a time-out rule has no
        // value at all.
        EXPECT_EQ(it->sessionTimeOutURLString(), c.timeout ? QString(c.timeout) : QString());
        EXPECT_EQ(it->sessionTimeOutURLString().isNull(), c.timeout == nullptr);
        EXPECT_EQ(it->goBackURLString(), c.goBack ? QString(c.goBack) : QString());
        EXPECT_EQ(it->goBackURLString().isNull(), c.goBack == nullptr);
        EXPECT_EQ(it->payPageFlag(), c.payFlag ? QString(c.payFlag) : QString());
        // Type 1 alone has a download flag; for every other row the flag must be null.
        EXPECT_EQ(it->APPDownloadFlag().isNull(), c.type != 1);
        EXPECT_TRUE(it->homePageURLStrings().contains(it->firstLoadURLString()));
        // Home page matching ignores case: the first address converted wholly to upper case still
        // counts as home. The closing rules tested further down do mind case.
        EXPECT_TRUE(it->isHomePageWithString(it->firstLoadURLString().toUpper()));
    }
    // The flag is a prefix ending in "return=", so a real link such as the one with "return=x"
    // starts with it.
    EXPECT_EQ(item(1)->APPDownloadFlag(), "http://a.example/appdownload.aspx?return=");
    EXPECT_EQ(item(1)->homePageURLStrings().size(), 2);
    // Order matters here: the list comparison expects the first address at the front and the two
    // other product pages after it.
    EXPECT_EQ(item(2)->homePageURLStrings(),
              QStringList({item(2)->firstLoadURLString(), "http://p.example/Mobile/Product/goods",
                           "http://p.example/Mobile/Product/ServerList"}));

    // The values just below and just above the valid range, and one far outside. The catalog still
    // returns an item, so callers may use it without a null check, but its title, first address
    // and home pages are empty.
    for (int outside : {-1, 12, 1000}) {
        const auto none = item(outside);
        EXPECT_TRUE(none->title().isNull());
        EXPECT_TRUE(none->firstLoadURLString().isNull());
        EXPECT_TRUE(none->homePageURLStrings().isEmpty());
    }

    // The right-hand button leads from the mall (2) to the orders (4), and from the services (6)
    // to the mall (2). A type without a button answers with a null title and -1 as the target.
    EXPECT_EQ(WebPageCatalog::rightItemTitle(2), "我的订单");
    EXPECT_EQ(WebPageCatalog::rightItemTargetType(2), 4);
    EXPECT_EQ(WebPageCatalog::rightItemTitle(6), "购买服务");
    EXPECT_EQ(WebPageCatalog::rightItemTargetType(6), 2);
    EXPECT_TRUE(WebPageCatalog::rightItemTitle(4).isNull());
    EXPECT_EQ(WebPageCatalog::rightItemTargetType(4), -1);
}

// The user type decides which ids go into the mall address. Type 1 sends child and school, type 0
// sends child 0 but keeps school 3003, and type 4 sends 0 for both. A default identity, with no
// uid, gives uid=0 rather than an empty parameter.
TEST(WebPageCatalogTest, MallTakesTheChildOnlyForAParentAndTheSchoolNotForAnOrdinaryUser)
{
    const char* prefix = "http://p.example/Mobile/Product/ProductList?";
    const struct {
        WebIdentityValues id;
        const char* query;
    } cases[] = {
        {{"1001", 2002, 3003, 1}, "uid=1001&uid_child=2002&school_id=3003&source_type=1"},
        {{"1001", 2002, 3003, 0}, "uid=1001&uid_child=0&school_id=3003&source_type=1"},
        {{"1001", 2002, 3003, 4}, "uid=1001&uid_child=0&school_id=0&source_type=1"},
        {{}, "uid=0&uid_child=0&school_id=0&source_type=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(item(2, c.id)->firstLoadURLString(), QString(prefix) + c.query);
    }
}

TEST(WebNavigationRulesTest, PageScreenDecisions)
{
    using Bar = WebLoadDecision::Bar;
    // The default decision lets the load go on and touches nothing else. The fields are, in order:
    // load the address, pop the screen, hand the address to the system, and what to do with the
    // navigation bar.
    const WebLoadDecision allow{};
    // Closing also refuses the load, so the page behind the closing address is not fetched into a
    // screen that is about to go.
    const WebLoadDecision close{false, true, false, Bar::Unchanged};
    const WebLoadDecision handOver{false, false, true, Bar::Unchanged};
    // Neither loaded, nor closed, nor handed over: the screen simply stays on its current page.
    // This is what a download link gets on a page screen when the system cannot open it.
    const WebLoadDecision refuse{false, false, false, Bar::Unchanged};
    const struct {
        int type;
        const char* address;
        // Changes the outcome for the download link alone: the same address gives handOver with
        // true and refuse with false.
        bool systemCanOpen;
        // Closing addresses must match exactly. For type 0, "/Unlogin" closes, while "/unlogin"
        // and "/Unlogin?x=1" load as ordinary pages. Type 3 has no go-back address, so the root
        // page that closes types 0, 7 and 8 loads there. Type 4 differs: its logged-out page loads
        // and shows the bar instead of closing the screen.
        WebLoadDecision expected;
    } cases[] = {
        {0, "http://w.example/Unlogin", true, close},
        {0, "http://w.example/unlogin", true, allow},
        {0, "http://w.example/Unlogin?x=1", true, allow},
        {0, "http://w.example/", true, close},
        {7, "http://w.example/", true, close},
        {8, "http://w.example/", true, close},
        {3, "http://w.example/", true, allow},
        {2, "http://p.example/Mobile/Account/Unlogin", true, close},
        {2, "http://p.example/", true, close},
        {6, "http://p.example/", true, close},
        {6, "http://p.example/Mobile/Account/Unlogin", true, allow},
        {1, "http://a.example/", true, close},
        {1, "http://a.example/appdownload.aspx?return=x", true, handOver},
        {1, "http://a.example/appdownload.aspx?return=x", false, refuse},
        {1, "http://a.example/phone/index.html", true, allow},
        // Only the download link itself: not the prefix carried elsewhere in an address, nor
        // another scheme or host.
        {1, "file:///etc/passwd?http://a.example/appdownload.aspx?return=x", true, allow},
        {1, "http://evil.example/?to=http://a.example/appdownload.aspx?return=x", true, allow},
        {1, "http://a.example.evil.example/appdownload.aspx?return=x", true, allow},
        {1, "http://a.example@evil.example/appdownload.aspx?return=x", true, allow},
        {1, "https://a.example/appdownload.aspx?return=x", true, allow},
        {4, "https://cashier.example/pay?o=1", true, {true, false, false, Bar::Hide}},
        {4, "http://p.example/Mobile/Order/OrderList", true, {true, false, false, Bar::Show}},
        {4, "http://p.example/Mobile/Account/Unlogin", true, {true, false, false, Bar::Show}},
        {9, "http://w.example/", true, allow},
        {12, "http://anything/", true, allow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.address);
        const auto it = item(c.type);
        // The two lambdas are of different types, so both arms are wrapped in CanOpen to give the
        // conditional one common type.
        const WebLoadDecision d = WebNavigationRules::pageDecision(
            c.type, *it, c.address,
            c.systemCanOpen ? WebNavigationRules::CanOpen(kCanOpen)
                            : WebNavigationRules::CanOpen(kCannotOpen));
        EXPECT_EQ(d, c.expected);
    }
}

// Checks two separate questions on the same addresses: whether an address is a web link on a given
// host, and whether it may go to the desktop. The first needs an http or https scheme and the
// exact host in any letter case; the second looks at no particular host.
TEST(WebNavigationRulesTest, OnlyWebAddressesOnTheHostCountAndOnlyThoseReachTheSystem)
{
    // The host name in a query, as the front part of a longer host, or inside a script does not
    // count. Both look-alike http addresses are still web addresses, so the system opener accepts
    // them although onHost is false.
    const struct {
        const char* address;
        bool onHost; // on www.lumapost.com
    } cases[] = {
        {"http://www.lumapost.com/news?id=1", true},
        {"https://WWW.LUMAPOST.COM/", true},
        {"file://www.lumapost.com/etc/passwd", false},
        {"ftp://www.lumapost.com/x", false},
        {"http://evil.example/?www.lumapost.com", false},
        {"http://www.lumapost.com.evil.example/", false},
        {"javascript:alert('www.lumapost.com')", false},
    };
    QStringList opened;
    // The opener is replaced so that no browser starts and the address is recorded instead. The
    // first handler is left empty, so canOpenURL below answers by its own rule.
    WebSystemOpener::setHandlersForTesting({}, [&opened](const QString& a) { opened << a; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(WebNavigationRules::isWebLinkOnHost(c.address, "www.lumapost.com"), c.onHost);
        // Emptied for every case, so the size check counts this address alone.
        opened.clear();
        WebSystemOpener::openURL(c.address);
        // Whatever the page asks, the desktop opens web addresses alone.
        EXPECT_EQ(opened.size(), QString(c.address).startsWith("http") ? 1 : 0);
        EXPECT_EQ(WebSystemOpener::canOpenURL(c.address), QString(c.address).startsWith("http"));
    }
    // The handler holds a reference to the local list, so it must be taken out before the list
    // goes out of scope.
    WebSystemOpener::setHandlersForTesting({}, {});
}

// A detail screen is judged by the item of the page its chain began on, not by a type of its own.
// That is why detailDecision takes an item and no type number.
TEST(WebNavigationRulesTest, DetailScreenDecisionsFollowTheChainsItem)
{
    using Bar = WebLoadDecision::Bar;
    // Time-out closes, the root page does not (no go-back rule on detail screens).
    EXPECT_TRUE(WebNavigationRules::detailDecision(*item(0), "http://w.example/Unlogin", kCanOpen)
                    .popScreen);
    // The same address closes the type 0 page screen, as the page decisions above show.
    EXPECT_EQ(WebNavigationRules::detailDecision(*item(0), "http://w.example/", kCanOpen),
              WebLoadDecision{});
    // An app download link the system cannot open loads inside the app.
    const QString link = "http://a.example/appdownload.aspx?return=1";
    // Same result as on a page screen. The difference comes when the system refuses: the page
    // screen stays where it is, while the detail gets the default decision and loads the link
    // itself.
    EXPECT_EQ(WebNavigationRules::detailDecision(*item(1), link, kCanOpen),
              (WebLoadDecision{false, false, true, Bar::Unchanged}));
    EXPECT_EQ(WebNavigationRules::detailDecision(*item(1), link, kCannotOpen), WebLoadDecision{});
    // The link must be the address itself. Carried in the query of a file address it is no
    // download link, so nothing is handed over.
    EXPECT_EQ(WebNavigationRules::detailDecision(*item(1), "file:///x?" + link, kCanOpen),
              WebLoadDecision{});
    // The cashier hides the bar only along the mall's chain.
    EXPECT_EQ(
        WebNavigationRules::detailDecision(*item(2), "https://cashier.example/x", kCanOpen).bar,
        Bar::Hide);
    EXPECT_EQ(WebNavigationRules::detailDecision(*item(2), "http://p.example/x", kCanOpen).bar,
              Bar::Show);
    // Item 4 has the same cashier flag as item 2, yet its details leave the bar alone. The flag by
    // itself is therefore not enough to hide the bar on a detail screen.
    EXPECT_EQ(
        WebNavigationRules::detailDecision(*item(4), "https://cashier.example/x", kCanOpen).bar,
        Bar::Unchanged);

    // The match minds case: "order/myorder" trims, "Order/MyOrder" does not. The third check shows
    // that the right address is not enough either, since the chain must be the mall's.
    EXPECT_TRUE(WebNavigationRules::trimsDetailsAfterFinish(
        *item(2), "http://p.example/Mobile/order/myorder?id=3"));
    EXPECT_FALSE(WebNavigationRules::trimsDetailsAfterFinish(
        *item(2), "http://p.example/Mobile/Order/MyOrder?id=3"));
    EXPECT_FALSE(WebNavigationRules::trimsDetailsAfterFinish(
        *item(4), "http://p.example/Mobile/order/myorder?id=3"));

    using K = WebStackKind;
    // The answer is the list of stack positions to keep, counted from the bottom. Of the details
    // at 2, 4 and 5 only the top one stays; the other kinds of screen stay wherever they are, even
    // the one at 3 between two details.
    EXPECT_EQ(WebNavigationRules::keptAfterTrim({K::OtherScreen, K::PageScreen, K::DetailScreen,
                                                 K::OtherScreen, K::DetailScreen, K::DetailScreen}),
              QList<int>({0, 1, 3, 5}));

    // The null cases are not symmetrical: a null first string gives true, a null second one gives
    // false. Upper-case "B" is no match for "abc".
    EXPECT_TRUE(WebNavigationRules::string(QString(), "x"));
    EXPECT_FALSE(WebNavigationRules::string("abc", QString()));
    EXPECT_FALSE(WebNavigationRules::string("abc", "B"));
}

// Wraps one object the way a page's call with a single argument arrives: a list with one map in
// it.
QVariantList call(const QVariantMap& argument)
{
    return {argument};
}

TEST(WebBridgeRulesTest, MessagesAreReadFromTheFirstArgument)
{
    // Only the first entry of "children" is expected to become the right-hand button; the second
    // is there to show that it is passed over.
    const QVariantMap child{{"title", "分享"}, {"url", "share()"}};
    const QVariantMap second{{"title", "二"}, {"url", "http://x/2"}};
    // Unknown keys such as "other" do no harm, and the second argument's url must not replace the
    // first one's.
    WebBridgeMessage m =
        WebBridgeMessage::fromArguments({QVariantMap{{"url", "http://x/1"},
                                                     {"title", "详情"},
                                                     {"children", QVariantList{child, second}},
                                                     {"other", 1}},
                                         QVariantMap{{"url", "http://ignored"}}});
    EXPECT_EQ(m.url, "http://x/1");
    EXPECT_EQ(m.title, "详情");
    // An assertion, not an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(m.navigationBarItems);
    EXPECT_EQ(*m.navigationBarItems, child);
    EXPECT_TRUE(m.error.isEmpty());

    // Three ways to have no button without an error: a null value, an empty list, and a list whose
    // first entry is not an object. The call stays valid, so its address can still open a screen.
    for (const QVariant& children :
         {QVariant(), QVariant(QVariantList{}), QVariant(QVariantList{"a"})}) {
        m = WebBridgeMessage::fromArguments(
            call({{"url", "http://x/1"}, {"title", "t"}, {"children", children}}));
        EXPECT_FALSE(m.navigationBarItems);
        EXPECT_TRUE(m.error.isEmpty());
    }
    // A "children" that is not an array makes the call fail as a whole.
    m = WebBridgeMessage::fromArguments(call({{"url", "http://x/1"}, {"children", "oops"}}));
    EXPECT_FALSE(m.error.isEmpty());

    // A plain string as the argument is not taken for an address. It gives a message with null
    // fields, just as an empty argument list gives a null url.
    m = WebBridgeMessage::fromArguments({QString("http://x/1")});
    EXPECT_TRUE(m.url.isNull());
    EXPECT_TRUE(m.title.isNull());
    EXPECT_TRUE(WebBridgeMessage::fromArguments({}).url.isNull());
}

TEST(WebBridgeRulesTest, OnlyWebAddressesOpenScreens)
{
    using Kind = WebBridgeOutcome::Kind;
    // An item outside the mall's chain, so the title rules play no part and an empty stack is
    // enough.
    const auto news = item(0);
    const struct {
        QVariantList arguments;
        Kind expected;
    } cases[] = {
        {call({{"url", "http://w.example/a"}, {"title", "A"}}), Kind::PushDetail},
        {call({{"url", "HTTPS://other.example/b"}}), Kind::PushDetail},
        {call({{"url", "file:///etc/passwd"}, {"title", "A"}}), Kind::Ignore},
        {call({{"url", "javascript:alert(1)"}}), Kind::Ignore},
        {call({{"url", "http:///nohost"}}), Kind::Ignore},
        {call({{"title", "no address"}}), Kind::Ignore},
        {{QString("not an object")}, Kind::Ignore},
        {call({{"url", "http://w.example/a"}, {"children", 5}}), Kind::Ignore},
    };
    for (const auto& c : cases) {
        const WebBridgeMessage m = WebBridgeMessage::fromArguments(c.arguments);
        // The address check must give the same answer whether a page screen or a detail screen
        // sent the message.
        for (bool fromDetail : {false, true}) {
            EXPECT_EQ(WebBridgeRules::outcome(m, fromDetail, *news, {}).kind, c.expected)
                << m.url.toStdString() << " fromDetail " << fromDetail;
        }
    }
}

TEST(WebBridgeRulesTest, MallChainWalksTheStackFromTheBottom)
{
    using Kind = WebBridgeOutcome::Kind;
    using K = WebStackKind;
    // Listed from the bottom up, so the mall page is at index 1, the position the return outcomes
    // below must name.
    const QList<WebStackEntry> stack{{K::OtherScreen, "首页"},
                                     {K::PageScreen, "商城"},
                                     {K::DetailScreen, "商品列表"},
                                     {K::DetailScreen, "商品详情"},
                                     {K::DetailScreen, "确认订单"}};
    const auto mall = item(2);
    // The stack stays fixed while title, address, sender and item vary, so each expectation
    // differs from its neighbours in few inputs.
    auto outcome = [&](const QString& title, const QString& url, bool fromDetail,
                       const WebPageItem& it) {
        return WebBridgeRules::outcome(
            WebBridgeMessage::fromArguments(call({{"title", title}, {"url", url}})), fromDetail, it,
            stack);
    };
    const QString url = "http://p.example/Mobile/Product/goods?id=9";
    // A title of any detail screen in the stack goes back exactly one screen.
    EXPECT_EQ(outcome("确认订单", url, true, *mall).kind, Kind::PopOne);
    // "商品列表" is two screens below the top, yet the answer is still to go back one: the title only
    // has to be somewhere among the details and does not say how far to go.
    EXPECT_EQ(outcome("商品列表", url, true, *mall).kind, Kind::PopOne);
    // Going back loads nothing from the message, so it needs no address.
    EXPECT_EQ(outcome("商品列表", QString(), true, *mall).kind, Kind::PopOne);
    // "商城" and "商品" return to the mall page.
    EXPECT_EQ(outcome("商品", url, true, *mall), (WebBridgeOutcome{Kind::ReturnToPage, 1, {}}));
    // The 1 is the stack index of the mall page. Both titles lead there, although "商城" is the
    // page's real title and "商品" is the title of no screen in the stack.
    EXPECT_EQ(outcome("商城", url, true, *mall), (WebBridgeOutcome{Kind::ReturnToPage, 1, {}}));
    // Unlike going back, returning to the mall loads the given address, so a script address is
    // ignored even with a matching title.
    EXPECT_EQ(outcome("商品", "javascript:x()", true, *mall).kind, Kind::Ignore);
    // Anything else, the page screen itself, or another chain: a new detail screen.
    EXPECT_EQ(outcome("新页面", url, true, *mall).kind, Kind::PushDetail);
    // The title rules need both a detail screen as the sender and the mall's item. Taking away
    // either one, as here and in the next check, gives an ordinary push.
    EXPECT_EQ(outcome("商品", url, false, *mall).kind, Kind::PushDetail);
    EXPECT_EQ(outcome("商品详情", url, true, *item(6)).kind, Kind::PushDetail);
}

// The button's "url" field has two uses. Text without "http" in it, such as "share(1)", is run as
// script, and a real web address opens a detail screen with the button's own title. A missing
// button or a button without a url does nothing.
TEST(WebBridgeRulesTest, DetailRightButtonRunsScriptOrOpensAWebAddress)
{
    using Kind = WebDetailButtonOutcome::Kind;
    EXPECT_EQ(WebBridgeRules::detailButton(std::nullopt).kind, Kind::Nothing);
    EXPECT_EQ(WebBridgeRules::detailButton(QVariantMap{{"title", "x"}}).kind, Kind::Nothing);

    auto script = WebBridgeRules::detailButton(QVariantMap{{"title", "分享"}, {"url", "share(1)"}});
    EXPECT_EQ(script.kind, Kind::RunScript);
    EXPECT_EQ(script.url, "share(1)");

    auto open = WebBridgeRules::detailButton(
        QVariantMap{{"title", "更多"}, {"url", "http://p.example/more"}});
    EXPECT_EQ(open.kind, Kind::PushDetail);
    EXPECT_EQ(open.title, "更多");
    EXPECT_EQ(open.url, "http://p.example/more");

    // Contains "http" but is no web address: neither script nor a screen.
    EXPECT_EQ(WebBridgeRules::detailButton(QVariantMap{{"url", "file:///http"}}).kind,
              Kind::Nothing);
}

// Screens taken off a stack are deleted later; outside an event loop only an explicit flush
// deletes them.
bool waitUntilDeleted(const QPointer<QObject>& object)
{
    return testsupport::waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return object.isNull();
    });
}

// Gives the recording view a screen holds at this moment, or nullptr for another kind of screen.
// Ask again after a return to a screen, since the screen then has a new view and an earlier
// pointer no longer stands for it.
FakeWebView* viewOf(ViewController* screen)
{
    if (auto* page = qobject_cast<WebPageScreen*>(screen)) {
        return dynamic_cast<FakeWebView*>(page->displayWebView());
    }
    if (auto* detail = qobject_cast<WebDetailScreen*>(screen)) {
        return dynamic_cast<FakeWebView*>(detail->displayWebView());
    }
    return nullptr;
}

// Runs the real screens in a real window, with the web view, the system opener, the host and the
// user replaced. These are process-wide settings, so SetUp puts them in place before the first
// screen exists and TearDown resets them for the next test.
class WebScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewController::setAnimationsEnabled(false);
        // One host serves everything here, unlike kHosts: the mall, download and cashier addresses
        // in the tests below are all under w.test.
        Connector::setWebHost(QStringLiteral("http://w.test"));
        BaseUser::resetForTesting();
        // Identity 0 is the only one and is selected below. Its ids are the ones expected in the
        // mall's first address, 1001, 2002 and 3003 with user type 1.
        BaseUser::shareInstance().setUserIndentityArr(
            BaseUser::IdentityList{UserIdentity::fromDictionary(
                {{"uid", 1001}, {"uid_child", 2002}, {"school_id", 3003}, {"user_type", 1}})});
        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
        // Must come before any screen is pushed; a screen made earlier could take its view from
        // the real factory.
        WebViewLoader::setFactoryForTesting(&factory);
        // The first handler reads the member at each call, so a test can change systemCanOpen
        // halfway and the next decision sees it.
        WebSystemOpener::setHandlersForTesting([this](const QString&) { return systemCanOpen; },
                                               [this](const QString& a) { opened << a; });
        root = new ViewController;
        nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
    }

    void TearDown() override
    {
        // The screens go while the recording factory is still in place.
        QPointer<QObject> stack(nav);
        window.setRootViewController(nullptr);
        waitUntilDeleted(stack);
        WebSystemOpener::setHandlersForTesting({}, {});
        WebViewLoader::setFactoryForTesting(nullptr);
        BaseUser::resetForTesting();
        Connector::setWebHost(QString());
        ViewController::setAnimationsEnabled(true);
    }

    // Goes through the same static entry point as the app and returns what ended up on top, or
    // nullptr if that is not a page screen.
    WebPageScreen* pushPage(int type)
    {
        WebPageScreen::pushWebPage(nav, type);
        return qobject_cast<WebPageScreen*>(nav->topViewController());
    }

    WebDetailScreen* topDetail() const
    {
        return qobject_cast<WebDetailScreen*>(nav->topViewController());
    }

    // The page shown by screen calls "jsredirect" with message.
    static void bridge(ViewController* screen, const QVariantMap& message)
    {
        dynamic_cast<WebViewDelegate*>(screen)->webViewBridgeCall(viewOf(screen), "jsredirect",
                                                                  {message});
    }

    // Asks the screen for its answer to a link click without loading anything. Side effects such
    // as hiding the bar, handing the link over or closing do happen.
    static bool shouldLoad(ViewController* screen, const QString& address)
    {
        return dynamic_cast<WebViewDelegate*>(screen)->webViewShouldStartLoad(
            viewOf(screen), QUrl(address), WebView::NavigationTypeLinkClicked);
    }

    // Declared before the window: the screens clear the engine's cache as they go.
    FakeWebViewFactory factory;
    bool systemCanOpen = true;
    QStringList opened;
    AppWindow window;
    ViewController* root = nullptr;
    NavigationController* nav = nullptr;
};

TEST_F(WebScreensTest, MallChainGoesBackByTitleReturnsToTheMallAndTrimsAtTheOrderPage)
{
    WebPageScreen* mall = pushPage(WebPageMall);
    ASSERT_NE(mall, nullptr);
    EXPECT_EQ(mall->title(), "商城");
    EXPECT_EQ(mall->rightItemTitle(), "我的订单");
    FakeWebView* mallView = viewOf(mall);
    ASSERT_NE(mallView, nullptr);
    EXPECT_EQ(mallView->loaded, QStringList{"http://w.test/Mobile/Product/ProductList?uid=1001"
                                            "&uid_child=2002&school_id=3003&source_type=1"});
    EXPECT_EQ(mallView->timeout, 60000);
    EXPECT_EQ(mallView->bridges, QStringList{"jsredirect"});
    ASSERT_NE(mall->findChild<QWidget*>("topStrip"), nullptr);

    const QString detailUrl = "http://w.test/Mobile/Product/Detail?id=1";
    bridge(mall, {{"url", detailUrl},
                  {"title", "商品详情"},
                  {"children", QVariantList{QVariantMap{{"title", "客服"}, {"url", "kefu()"}}}}});
    WebDetailScreen* d1 = topDetail();
    ASSERT_NE(d1, nullptr);
    EXPECT_EQ(d1->title(), "商品详情");
    EXPECT_EQ(d1->rightItemTitle(), "客服");
    // The detail shares the mall's item rather than having one of its own. This is how the title,
    // cashier and trimming rules of the mall reach every further detail in the chain.
    EXPECT_EQ(d1->webViewItem(), mall->webItem());
    EXPECT_EQ(viewOf(d1)->loaded, QStringList{detailUrl});
    EXPECT_EQ(viewOf(d1)->bridges, QStringList{"jsredirect"});

    // A title of a detail screen in the stack goes back exactly one screen.
    bridge(d1, {{"url", "http://w.test/Mobile/Product/Confirm"}, {"title", "确认订单"}});
    WebDetailScreen* d2 = topDetail();
    ASSERT_NE(d2, d1);
    // The stack is root, mall, d1 and d2, and the title is d1's. The message's address is not
    // loaded, which the check of d1's view below confirms.
    bridge(d2, {{"url", "http://w.test/x"}, {"title", "商品详情"}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() == d1; }));
    // Coming back to the top loads the detail's page anew in a new web view.
    EXPECT_EQ(viewOf(d1)->loaded, QStringList{detailUrl});

    // "商品" from a detail returns to the mall page, which loads the given address, then again
    // at every later return.
    bridge(d1, {{"url", "http://w.test/Mobile/Product/Confirm"}, {"title", "确认订单"}});
    const QString goods = "http://w.test/Mobile/Product/goods?id=2";
    bridge(topDetail(), {{"url", goods}, {"title", "商品"}});
    ASSERT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() == mall; }));
    EXPECT_TRUE(mall->isFromDetail());
    // The return writes the new address into the item itself, so the mall no longer starts from
    // its product list. That is why a later return loads goods again.
    EXPECT_EQ(mall->webItem()->firstLoadURLString(), goods);
    ASSERT_NE(viewOf(mall), nullptr);
    EXPECT_EQ(viewOf(mall)->loaded, QStringList{goods});
    bridge(mall, {{"url", detailUrl}, {"title", "商品详情"}});
    nav->popViewController(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() == mall; }));
    EXPECT_EQ(viewOf(mall)->loaded, QStringList{goods});
    // The mall has built its view several times by now; rebuilding must not leave a second strip
    // behind.
    EXPECT_EQ(mall->findChildren<QWidget*>("topStrip").size(), 1);

    // The order page leaves only the top detail screen above the mall.
    bridge(mall, {{"url", detailUrl}, {"title", "商品详情"}});
    bridge(topDetail(), {{"url", "http://w.test/Mobile/Product/Confirm"}, {"title", "确认订单"}});
    bridge(topDetail(), {{"url", "http://w.test/Mobile/order/myorder?id=1"}, {"title", "订单"}});
    WebDetailScreen* orders = topDetail();
    // Root, mall and three details. Nothing has been trimmed yet, because the trimming waits for
    // the order page to finish loading.
    ASSERT_EQ(nav->viewControllers().size(), 5);
    orders->webViewDidFinishLoad(viewOf(orders));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return nav->viewControllers() == QList<ViewController*>({root, mall, orders});
    }));
    // With the two middle details gone, a single step back from the orders lands on the mall
    // instead of the confirmation page.
    orders->navBarButtonItemAction(orders->backBtnItem());
    EXPECT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() == mall; }));
}

TEST_F(WebScreensTest, RightButtonsOpenNewPagesAndLeavingClearsTheEngine)
{
    WebPageScreen* services = pushPage(WebPageMyServices);
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(services->rightItemTitle(), "购买服务");
    services->rightBtnItem()->click();
    auto* mall = qobject_cast<WebPageScreen*>(nav->topViewController());
    ASSERT_NE(mall, services);
    EXPECT_EQ(mall->urlType(), WebPageMall);
    mall->rightBtnItem()->click();
    auto* orders = qobject_cast<WebPageScreen*>(nav->topViewController());
    ASSERT_NE(orders, mall);
    EXPECT_EQ(orders->urlType(), WebPageMyOrders);
    EXPECT_TRUE(orders->rightItemTitle().isEmpty());
    // Root, services, mall and orders: each button pushes a new page on top rather than replacing
    // the current one.
    ASSERT_EQ(nav->viewControllers().size(), 4);

    // A page screen going drops the cached responses; a detail screen the cookies as well.
    nav->popViewController(false);
    // The engine is cleared when the screen is destroyed, not when it is popped, so the counts
    // mean nothing before this wait ends. The raw pointer is still good here because the popped
    // screen is only queued for deletion.
    ASSERT_TRUE(waitUntilDeleted(orders));
    EXPECT_EQ(factory.cacheClears, 1);
    EXPECT_EQ(factory.cookieClears, 0);
    bridge(mall, {{"url", "http://w.test/Mobile/Product/Detail?id=1"}, {"title", "商品详情"}});
    WebDetailScreen* detail = topDetail();
    ASSERT_NE(detail, nullptr);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntilDeleted(detail));
    // The cache count goes from 1 to 2 and the cookie count from 0 to 1: the detail clears both,
    // where the page screen left the cookies alone.
    EXPECT_EQ(factory.cacheClears, 2);
    EXPECT_EQ(factory.cookieClears, 1);

    // The back button of a page still loading stops it first.
    viewOf(mall)->loading = true;
    // Fetched before the button is pressed, because the check afterwards needs the view that was
    // loading.
    FakeWebView* mallView = viewOf(mall);
    mall->navBarButtonItemAction(mall->backBtnItem());
    EXPECT_EQ(mallView->stops, 1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() == services; }));
}

TEST_F(WebScreensTest, ScreensActOnTheirLoadDecisions)
{
    // The order list hides the bar on the cashier and shows it again outside it.
    WebPageScreen* orders = pushPage(WebPageMyOrders);
    EXPECT_TRUE(shouldLoad(orders, "http://w.test/cashier/pay?order=1"));
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(shouldLoad(orders, "http://w.test/Mobile/Order/OrderList"));
    EXPECT_FALSE(nav->isNavigationBarHidden());
    nav->popViewController(false);

    // The download page hands the link over and stays; a detail of its chain loads the link
    // inside when the system cannot open it.
    WebPageScreen* download = pushPage(WebPageAppDownload);
    const QString link = "http://w.test/appdownload.aspx?return=phoneapp";
    EXPECT_FALSE(shouldLoad(download, link));
    EXPECT_EQ(opened, QStringList{link});
    systemCanOpen = false;
    // On a page screen a refused link is neither loaded nor handed over, so the list of opened
    // addresses stays at one entry.
    EXPECT_FALSE(shouldLoad(download, link));
    EXPECT_EQ(opened.size(), 1);
    bridge(download, {{"url", "http://w.test/phone/index.html"}, {"title", "安装说明"}});
    WebDetailScreen* guide = topDetail();
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(shouldLoad(guide, link));
    // Gives a queued pop or push time to happen; without it the next check could pass before a
    // wrong change of screen took effect.
    testsupport::processEventsFor(10);
    EXPECT_EQ(nav->topViewController(), guide);

    // The right-hand button of a detail runs script in its page, or opens a further page.
    bridge(guide, {{"url", "http://w.test/a"},
                   {"title", "A"},
                   {"children", QVariantList{QVariantMap{{"title", "分享"}, {"url", "share()"}}}}});
    WebDetailScreen* withScript = topDetail();
    withScript->rightBtnItem()->click();
    EXPECT_EQ(viewOf(withScript)->scripts, QStringList{"share()"});
    EXPECT_EQ(nav->topViewController(), withScript);
    bridge(
        withScript,
        {{"url", "http://w.test/b"},
         {"title", "B"},
         {"children", QVariantList{QVariantMap{{"title", "更多"}, {"url", "http://w.test/c"}}}}});
    topDetail()->rightBtnItem()->click();
    WebDetailScreen* more = topDetail();
    EXPECT_EQ(more->title(), "更多");
    EXPECT_EQ(viewOf(more)->loaded, QStringList{"http://w.test/c"});
    // The button's map has a title and an address but no children, so the screen it opens has no
    // right-hand button.
    EXPECT_TRUE(more->rightItemTitle().isEmpty());

    // A message from any page opens nothing but a web address.
    const int depth = int(nav->viewControllers().size());
    bridge(more, {{"url", "file:///etc/passwd"}, {"title", "X"}});
    // The address alone would open a screen; the malformed "children" is what stops the whole
    // call.
    bridge(more, {{"url", "http://w.test/d"}, {"children", "not a list"}});
    EXPECT_EQ(nav->viewControllers().size(), depth);

    // Detail screens close on the chain's logged-out page only (no root rule); the page screen
    // on its root page as well.
    nav->popToRootViewController(false);
    WebPageScreen* news = pushPage(WebPageNews);
    bridge(news, {{"url", "http://w.test/Mobile/News/Detail"}, {"title", "资讯详情"}});
    WebDetailScreen* article = topDetail();
    // The news root page loads in the detail, while the same address closes the page screen at the
    // end of this test.
    EXPECT_TRUE(shouldLoad(article, "http://w.test/"));
    EXPECT_FALSE(shouldLoad(article, "http://w.test/Unlogin"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() == news; }));
    EXPECT_FALSE(shouldLoad(news, "http://w.test/"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return nav->topViewController() == root; }));
}

} // namespace
