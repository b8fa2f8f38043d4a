#include "messages/NoticeListHolder.h"

#include "platform/Application.h"

NoticeListHolder& NoticeListHolder::shareInstance()
{
    static NoticeListHolder holder;
    return holder;
}

void NoticeListHolder::deleDatasource()
{
    shareInstance().allNoti.reset();
}

void NoticeListHolder::resetForTesting()
{
    NoticeListHolder& holder = shareInstance();
    holder.allNoti.reset();
    holder.selectIndex = 0;
    holder.type = 0;
    holder.m_badgeLowered.clear();
}

std::optional<NotificationListModel> NoticeListHolder::selectedRow() const
{
    if (!allNoti || selectIndex < 0 || selectIndex >= allNoti->size()) {
        return std::nullopt;
    }
    return allNoti->at(selectIndex);
}

bool NoticeListHolder::lowerBadgeForNotice(const NotificationListModel& row)
{
    // Re-loading or stepping back to a notice must not count it again, and a badge that is
    // already 0 (the notice was counted elsewhere) stays there.
    if (!row.isUnread() || row.notiID.isEmpty() || m_badgeLowered.contains(row.notiID)) {
        return false;
    }
    m_badgeLowered.insert(row.notiID);
    Application& app = Application::sharedApplication();
    if (app.applicationIconBadgeNumber() <= 0) {
        return false;
    }
    app.setApplicationIconBadgeNumber(app.applicationIconBadgeNumber() - 1);
    return true;
}
