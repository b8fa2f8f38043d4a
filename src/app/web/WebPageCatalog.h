#pragma once
// Which page each page type shows: its title, its first address built from the hosts and the
// chosen identity, and the addresses that govern the screen; plus the right-hand buttons of
// the mall and the services page.
#include "app/web/WebHosts.h"
#include "app/web/WebPageItem.h"

#include <QString>
#include <memory>

enum WebPageType {
    WebPageNews = 0,
    WebPageAppDownload = 1,
    WebPageMall = 2,
    WebPageHealth = 3,
    WebPageMyOrders = 4,
    WebPageAboutTerminal = 5,
    WebPageMyServices = 6,
    WebPageFeedback = 7,
    WebPageApplyService = 8,
    WebPageAboutUs = 9,
    WebPageIntroduction = 10,
    WebPageSystemNotices = 11,
};

// The values of the chosen identity the addresses carry.
struct WebIdentityValues {
    QString uid;         // empty without an identity
    qint64 uidChild = 0; // unset: 0
    qint64 schoolId = 0; // unset: 0
    int userType = -1;   // none: -1

    // From the identity chosen at this moment.
    static WebIdentityValues current();
};

class WebPageCatalog
{
public:
    WebPageCatalog() = delete;

    static constexpr int kPageTypeCount = 12;

    // A new item for the type; a type outside 0 to 11 gives an item with no field set.
    static std::shared_ptr<WebPageItem> itemForType(int urlType, const WebHosts& hosts,
                                                    const WebIdentityValues& identity);
    // The caption of the page screen's right-hand button, null for none.
    static QString rightItemTitle(int urlType);
    // The page type the right-hand button opens, -1 for none.
    static int rightItemTargetType(int urlType);
};
