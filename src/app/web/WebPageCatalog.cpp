/*
 * Builds the item that drives a page screen and all detail screens opened from it. The identity is
 * first reduced to plain values, which are then put together with the hosts into the first address
 * and the governing addresses. A field left unset switches the matching rule in WebNavigationRules
 * off, so what a case omits matters as much as what it sets. Each call makes a new item, so
 * changing one does not affect another screen.
 */
#include "app/web/WebPageCatalog.h"

#include "session/BaseUser.h"

namespace
{
constexpr int kParentUserType = 1;
constexpr int kOrdinaryUserType = 4;

// Turns integers into text so that they can go into the same multi-argument arg call as the
// strings.
QString number(qint64 value)
{
    return QString::number(value);
}
} // namespace

WebIdentityValues WebIdentityValues::current()
{
    WebIdentityValues values;
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        // Without an identity the defaults stay: an empty uid, zero ids and user type -1.
        return values;
    }
    values.uid = identity->uid();
    // toLongLong gives 0 for text that is not a number, the same value as for an unset id.
    values.uidChild = identity->uid_child().toLongLong();
    values.schoolId = identity->school_id().toLongLong();
    bool ok = false;
    const int type = identity->user_type().toInt(&ok);
    // A failed conversion would leave 0, so it is turned into -1, which equals neither of the user
    // types tested below.
    values.userType = ok ? type : -1;
    return values;
}

std::shared_ptr<WebPageItem> WebPageCatalog::itemForType(int urlType, const WebHosts& hosts,
                                                         const WebIdentityValues& id)
{
    auto item = std::make_shared<WebPageItem>();
    QString title;
    QString first;
    switch (urlType) {
    case WebPageNews:
        title = QStringLiteral("资讯");
        // Both values go in through one arg call: a percent sign followed by a digit inside a
        // value is then not taken for a placeholder, as it could be with chained calls.
        first = QStringLiteral("%1/Mobile/News/List?uid=%2&source=1").arg(hosts.web, id.uid);
        item->setSessionTimeOutURLString(hosts.web + QStringLiteral("/Unlogin"));
        // The root address is compared as a whole, so the closing slash is part of the match.
        item->setGoBackURLString(hosts.web + QStringLiteral("/"));
        break;
    case WebPageAppDownload:
        title = QStringLiteral("APP下载");
        first = QStringLiteral("%1/phoneapp/index.html?uid=%2&type=1").arg(hosts.app, id.uid);
        item->setGoBackURLString(hosts.app + QStringLiteral("/"));
        // This is a prefix: isWebLinkUnder accepts whatever follows "return=".
        item->setAPPDownloadFlag(hosts.app + QStringLiteral("/appdownload.aspx?return="));
        break;
    case WebPageMall: {
        title = QStringLiteral("商城");
        // The mall takes integers: a child only for a parent, no school for an ordinary user.
        const qint64 uid = id.uid.toLongLong();
        // With child 12 and school 34, user type 1 sends 12 and 34, type 4 sends 0 and 0, and type
        // -1 sends 0 and 34.
        const qint64 uidChild = id.userType == kParentUserType ? id.uidChild : 0;
        const qint64 schoolId = id.userType == kOrdinaryUserType ? 0 : id.schoolId;
        first = QStringLiteral("%1/Mobile/Product/ProductList?uid=%2&uid_child=%3&school_id=%4"
                               "&source_type=1")
                    .arg(hosts.pay, number(uid), number(uidChild), number(schoolId));
        item->setSessionTimeOutURLString(hosts.pay + QStringLiteral("/Mobile/Account/Unlogin"));
        item->setGoBackURLString(hosts.pay + QStringLiteral("/"));
        item->setPayPageFlag(hosts.cashier);
        break;
    }
    case WebPageHealth:
        title = QStringLiteral("健康管理");
        first = hosts.web + QStringLiteral("/Mobile/Health/Index?source=1");
        break;
    case WebPageMyOrders:
        title = QStringLiteral("我的订单");
        first = QStringLiteral("%1/Mobile/Order/OrderList?uid=%2&uid_child=%3&school_id=%4&type=1")
                    .arg(hosts.pay, id.uid, number(id.uidChild), number(id.schoolId));
        // pageDecision does not test this field for the orders page; detailDecision does, for
        // detail screens that share the item.
        item->setSessionTimeOutURLString(hosts.pay + QStringLiteral("/Mobile/Account/Unlogin"));
        item->setPayPageFlag(hosts.cashier);
        break;
    case WebPageAboutTerminal:
        title = QStringLiteral("关于终端");
        first = hosts.web + QStringLiteral("/Home/AboutTerminal");
        break;
    case WebPageMyServices:
        title = QStringLiteral("我的服务");
        first = QStringLiteral("%1/Mobile/CustomerCenter/myservicelist?uid=%2&uid_child=%3"
                               "&school_id=%4&source_type=1")
                    .arg(hosts.pay, id.uid, number(id.uidChild), number(id.schoolId));
        item->setGoBackURLString(hosts.pay + QStringLiteral("/"));
        break;
    case WebPageFeedback:
        title = QStringLiteral("意见反馈");
        first = QStringLiteral("%1/Home/feedback?uid=%2&uid_child=%3&school_id=%4")
                    .arg(hosts.web, id.uid, number(id.uidChild), number(id.schoolId));
        item->setGoBackURLString(hosts.web + QStringLiteral("/"));
        break;
    case WebPageApplyService:
        title = QStringLiteral("申请家校服务");
        first = QStringLiteral("%1/Home/ApplyService?uid=%2").arg(hosts.web, id.uid);
        item->setGoBackURLString(hosts.web + QStringLiteral("/"));
        break;
    case WebPageAboutUs:
        title = QStringLiteral("关于我们");
        first = hosts.web + QStringLiteral("/home/m");
        break;
    case WebPageIntroduction:
        title = QStringLiteral("功能介绍");
        first = hosts.web + QStringLiteral("/home/Introduction?mobileType=1");
        break;
    case WebPageSystemNotices:
        title = QStringLiteral("系统通知");
        first = hosts.web + QStringLiteral("/home/updatelog?mobileType=1");
        break;
    default:
        // Leaves every field null, so the page screen has no title and setupView starts no load.
        return item;
    }
    item->setTitle(title);
    item->setFirstLoadURLString(first);
    // The first address always counts as a home page, with the identity values it was built from.
    QStringList homes{first};
    if (urlType == WebPageAppDownload) {
        homes << hosts.app + QStringLiteral("/phone/index.html");
    } else if (urlType == WebPageMall) {
        homes << hosts.pay + QStringLiteral("/Mobile/Product/goods")
              << hosts.pay + QStringLiteral("/Mobile/Product/ServerList");
    }
    item->setHomePageURLStrings(homes);
    return item;
}

// Must name the same types as rightItemTargetType: a caption without a target gives a button that
// opens nothing, and a target without a caption gives no button.
QString WebPageCatalog::rightItemTitle(int urlType)
{
    switch (urlType) {
    case WebPageMall:
        return QStringLiteral("我的订单");
    case WebPageMyServices:
        return QStringLiteral("购买服务");
    default:
        return {};
    }
}

int WebPageCatalog::rightItemTargetType(int urlType)
{
    switch (urlType) {
    case WebPageMall:
        return WebPageMyOrders;
    case WebPageMyServices:
        // The services page leads to the mall, whose own button leads on to the orders page.
        return WebPageMall;
    default:
        return -1;
    }
}
