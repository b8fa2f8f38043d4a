#pragma once
// The notice list holder: the rows of the page (or search) a notice was opened from, the
// shown row's index and the page's list type, read by the detail and the read-status screen.
// It also remembers which notices already lowered the icon badge. Main thread only.
#include "session/NotificationListModel.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class NoticeListHolder
{
public:
    static NoticeListHolder& shareInstance();

    // Drops the rows.
    static void deleDatasource();
    // Rows, index, type and the badge record back to a first start.
    static void resetForTesting();

    std::optional<QList<NotificationListModel>> allNoti;
    int selectIndex = 0;
    int type = 0;

    // The row at selectIndex, none when the index is outside the rows.
    std::optional<NotificationListModel> selectedRow() const;

    // A notice that was unread when its list was loaded lowers the icon badge once, the first
    // time it is shown, and never below 0. True when it lowered the badge.
    bool lowerBadgeForNotice(const NotificationListModel& row);

private:
    NoticeListHolder() = default;
    QSet<QString> m_badgeLowered;
};
