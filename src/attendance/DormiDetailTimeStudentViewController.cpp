#include "attendance/DormiDetailTimeStudentViewController.h"

#include "attendance/DrillDownValues.h"
#include "net/Request.h"
#include "platform/NotificationCenter.h"

DormiDetailTimeStudentViewController::DormiDetailTimeStudentViewController(QWidget* parent)
    : BucketStudentListBase(parent)
{
    setObjectName(QStringLiteral("DormiDetailTimeStudentViewController"));
}

void DormiDetailTimeStudentViewController::tapHeaderView()
{
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("removeDormiheadView"));
}

QVariantMap DormiDetailTimeStudentViewController::pageRequest(int pageIndex) const
{
    return Request::make(4, 12,
                         DrillDownValues::dormiStudentsContext(m_classIds, m_roomIds, m_state,
                                                               m_currentDate, m_attendacId,
                                                               StudentPager::kPageSize, pageIndex));
}
