#include "messages/Notification_Single.h"

#include "platform/Application.h"

Notification_Single& Notification_Single::shareInstance()
{
    static Notification_Single holder;
    return holder;
}

void Notification_Single::deleDatasource()
{
    shareInstance().allNoti.reset();
}

void Notification_Single::resetForTesting()
{
    Notification_Single& holder = shareInstance();
    holder.allNoti.reset();
    holder.selectIndex = 0;
    holder.type = 0;
    holder.m_badgeLowered.clear();
}

std::optional<NotificationListModel> Notification_Single::selectedRow() const
{
    if (!allNoti || selectIndex < 0 || selectIndex >= allNoti->size()) {
        return std::nullopt;
    }
    return allNoti->at(selectIndex);
}

bool Notification_Single::lowerBadgeForNotice(const NotificationListModel& row)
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
