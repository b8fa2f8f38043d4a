/*
 * Serves a fixed set of small HTML pages from a table held in memory. webPage() looks the
 * requested path up in pages() and hands the match to render(), which writes the title, the text
 * and one element per action. An action is either a plain link or a button whose script passes a
 * message to the app's jsredirect. The table is built once and not changed afterwards, so requests
 * share no changing state and each answer is rendered anew.
 */
#include "sandbox/WebPages.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace sandbox
{
namespace
{

// An action takes one of two forms: kind decides which of target and message is filled, and
// render() reads just that one.
struct Action {
    enum Kind { Link, Bridge } kind;
    QString caption;
    QString target;      // Link: the address (relative to the host)
    QVariantMap message; // Bridge: the message; a "url" starting with "/" is made absolute
};

struct Page {
    // The path without host or query. webPage() returns the first match ignoring case, so two
    // entries must differ by more than letter case.
    const char* path;
    QString title;
    QString text;
    QList<Action> actions;
};

// The target may also be relative to the page: "blank.html" on /auth/grant leads to
// /auth/blank.html, and under /auth/12/ it leads to /auth/12/blank.html.
Action link(const QString& caption, const QString& target)
{
    return {Action::Link, caption, target, {}};
}

Action bridge(const QString& caption, const QVariantMap& message)
{
    return {Action::Bridge, caption, {}, message};
}

// An entry for a message's "children" list. Its url is either a path, which render() makes
// absolute, or a script such as alert('客服'), which goes out as it stands.
QVariantMap child(const QString& title, const QString& url)
{
    return {{"title", title}, {"url", url}};
}

const QList<Page>& pages()
{
    // A local static is built on the first call, once even when several threads arrive together,
    // and lives until the program ends, so the returned reference stays valid.
    static const QList<Page> list = {
        // The main site.
        {"/", "首页", "网站首页（到达此页时页面会关闭）", {}},
        {"/Unlogin", "未登录", "您尚未登录（到达此页时页面会关闭）", {}},
        {"/Mobile/News/List",
         "资讯",
         "校园资讯列表",
         {bridge("阅读资讯", {{"url", "/Mobile/News/Detail?id=1"},
                              {"title", "资讯详情"},
                              {"children", QVariantList{child("分享", "alert('分享成功')")}}}),
          link("退出登录", "/Unlogin"), link("网站首页", "/")}},
        {"/Mobile/News/Detail",
         "资讯详情",
         "一条校园资讯",
         {bridge("相关资讯", {{"url", "/Mobile/News/Detail?id=2"},
                              {"title", "相关资讯"},
                              {"children", QVariantList{child("更多", "/Mobile/News/List")}}})}},
        {"/Mobile/Health/Index",
         "健康管理",
         "健康数据",
         {bridge("查看详情", {{"url", "/Mobile/Health/Detail"}, {"title", "健康详情"}}),
          link("网站首页", "/")}},
        {"/Mobile/Health/Detail", "健康详情", "今日步数 6000", {}},
        {"/Home/AboutTerminal",
         "关于终端",
         "终端的功能与使用说明",
         {bridge("使用说明", {{"url", "/Home/TerminalGuide"}, {"title", "使用说明"}})}},
        {"/Home/TerminalGuide", "使用说明", "长按开机键三秒开机", {}},
        {"/Home/feedback",
         "意见反馈",
         "请留下您的意见",
         {bridge("历史反馈", {{"url", "/Home/feedbackList"}, {"title", "历史反馈"}}),
          link("提交并返回首页", "/")}},
        {"/Home/feedbackList", "历史反馈", "暂无反馈", {}},
        {"/Home/ApplyService",
         "申请家校服务",
         "填写申请信息",
         {bridge("服务说明", {{"url", "/home/Introduction?mobileType=1"}, {"title", "服务说明"}}),
          link("提交并返回首页", "/")}},
        {"/home/m",
         "关于我们",
         "我们是一家家校服务公司",
         {bridge("联系我们", {{"url", "/home/contact"}, {"title", "联系我们"}})}},
        {"/home/contact", "联系我们", "电话 400-000-0000", {}},
        {"/home/Introduction",
         "功能介绍",
         "通知、作业、考勤、成长记录……",
         {bridge("系统通知", {{"url", "/home/updatelog?mobileType=1"}, {"title", "系统通知"}})}},
        {"/home/updatelog",
         "系统通知",
         "1.0.0：首个版本",
         {bridge("功能介绍", {{"url", "/home/Introduction?mobileType=1"}, {"title", "功能介绍"}})}},
        // The app download site.
        {"/phoneapp/index.html",
         "APP下载",
         "下载客户端",
         {link("下载安装包（交给系统打开）", "/appdownload.aspx?return=phoneapp"),
          bridge("安装说明", {{"url", "/phone/index.html"}, {"title", "安装说明"}}),
          link("网站首页", "/")}},
        {"/phone/index.html",
         "安装说明",
         "下载后按提示安装",
         {link("下载安装包", "/appdownload.aspx?return=phone")}},
        {"/appdownload.aspx", "下载", "安装包下载中", {}},
        // The shop and payment site.
        {"/Mobile/Product/ProductList",
         "商城",
         "商品列表",
         {bridge("商品详情",
                 {{"url", "/Mobile/Product/Detail?id=1"},
                  {"title", "商品详情"},
                  {"children", QVariantList{child("我的订单", "/Mobile/order/myorder")}}}),
          bridge("服务列表", {{"url", "/Mobile/Product/ServerList"}, {"title", "服务列表"}}),
          link("退出登录", "/Mobile/Account/Unlogin")}},
        {"/Mobile/Product/Detail",
         "商品详情",
         "一件商品",
         {bridge("立即购买", {{"url", "/Mobile/Product/Confirm?id=1"},
                              {"title", "确认订单"},
                              {"children", QVariantList{child("客服", "alert('客服')")}}}),
          bridge("继续逛（回到商城）", {{"url", "/Mobile/Product/goods"}, {"title", "商品"}})}},
        {"/Mobile/Product/Confirm",
         "确认订单",
         "订单金额 99.00",
         {link("去付款（收银台）", "/cashier/pay?order=1"),
          bridge("返回商品详情", {{"url", "/Mobile/Product/Detail?id=1"}, {"title", "商品详情"}}),
          bridge("回到商城", {{"url", "/Mobile/Product/goods"}, {"title", "商城"}}),
          link("查看我的订单", "/Mobile/order/myorder")}},
        {"/Mobile/Product/goods",
         "商城",
         "全部商品",
         {bridge("商品详情", {{"url", "/Mobile/Product/Detail?id=2"}, {"title", "商品详情"}})}},
        {"/Mobile/Product/ServerList",
         "服务列表",
         "可购买的服务",
         {bridge("商品详情", {{"url", "/Mobile/Product/Detail?id=3"}, {"title", "商品详情"}})}},
        {"/Mobile/order/myorder", "我的订单", "订单已支付（之前的详情页已离开导航栈）", {}},
        {"/Mobile/Order/OrderList",
         "我的订单",
         "订单列表",
         {link("去付款（收银台，隐藏导航栏）", "/cashier/pay?order=2"),
          link("退出登录", "/Mobile/Account/Unlogin")}},
        {"/Mobile/CustomerCenter/myservicelist",
         "我的服务",
         "已开通的服务",
         {bridge("服务详情", {{"url", "/Mobile/Product/Detail?id=4"}, {"title", "服务详情"}}),
          link("网站首页", "/")}},
        {"/Mobile/Account/Unlogin", "未登录", "请重新登录（到达此页时页面会关闭）", {}},
        // The account authorization a login answered with -203 names (also under
        // "/auth/<uid>/", where reaching blank.html grants it); the client's page closes on
        // reaching blank.html.
        {"/auth/grant",
         "账号授权",
         "允许本应用使用你的账号登录吗？",
         {link("同意授权", "blank.html")}},
        {"/auth/blank.html", "授权完成", "授权完成（到达此页时页面会关闭）", {}},
        // The payment provider's cashier.
        {"/cashier/pay",
         "收银台",
         "支付 99.00 元",
         {link("支付完成，返回订单", "/Mobile/Order/OrderList")}},
    };
    return list;
}

// Replaces angle brackets, ampersands and double quotes with entities, so a text can stand in an
// element or in a double-quoted attribute without ending it.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QByteArray render(const Page& page)
{
    // Both values go into one arg() call, which fills all places in a single pass: %1 is used
    // twice, and a percent sign in a title or text is not taken for a place marker.
    QString html =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                       "<style>body{font-family:sans-serif;margin:28px 16px}"
                       "a,button{display:block;margin:12px 0;padding:10px;font-size:16px;"
                       "width:100%;box-sizing:border-box;text-align:left}</style></"
                       "head><body><h2>%1</h2><p>%2</p>")
            .arg(escaped(page.title), escaped(page.text));
    for (const Action& action : page.actions) {
        if (action.kind == Action::Link) {
            html += QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(escaped(action.target), escaped(action.caption));
            continue;
        }
        // Relative addresses become absolute on this host, as the service's pages send them.
        QVariantMap message = action.message;
        const QString url = message.value("url").toString();
        // The compact JSON text doubles as a JavaScript object literal, so the button's script can
        // assign it to m directly.
        const QString json = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(message)).toJson(QJsonDocument::Compact));
        // The host is added in the browser from location.origin, because render() is not told
        // under which address the page was reached.
        const QString prefix =
            url.startsWith('/') ? QStringLiteral("m.url = location.origin + m.url;") : QString();
        QVariantList children = message.value("children").toList();
        QString childFix;
        // The emptiness test comes first because first() needs a list with an entry. Child 0 alone
        // is looked at; the table's lists hold one child at most.
        if (!children.isEmpty() &&
            children.first().toMap().value("url").toString().startsWith('/')) {
            childFix = QStringLiteral("m.children[0].url = location.origin + m.children[0].url;");
        }
        // The script is escaped as a whole because the JSON's double quotes would otherwise end
        // the onclick attribute; the browser turns the entities back before running it. For
        // "/home/contact" it sets m, puts location.origin before m.url and then calls
        // jsredirect(m).
        html += QStringLiteral("<button onclick=\"%1\">%2</button>")
                    .arg(escaped(QStringLiteral("var m = %1; %2 %3 jsredirect(m);")
                                     .arg(json, prefix, childFix)),
                         escaped(action.caption));
    }
    html += QStringLiteral("</body></html>");
    return html.toUtf8();
}

} // namespace

std::optional<HttpServer::Response> webPage(const QByteArray& path)
{
    for (const Page& page : pages()) {
        if (path.compare(page.path, Qt::CaseInsensitive) == 0) {
            // The charset named here must match the bytes from render(), which are UTF-8.
            return HttpServer::Response{200, "text/html; charset=utf-8", render(page)};
        }
    }
    return std::nullopt;
}

} // namespace sandbox
