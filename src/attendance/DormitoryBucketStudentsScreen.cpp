/*
 * Pages through the dormitory students of one time bucket, building each request from the values
 * its creator set. Closing is left to the preview: the header tap only posts a notification that
 * the preview observes.
 */
#include "attendance/DormitoryBucketStudentsScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/DrillDownValues.h"
#include "platform/NotificationCenter.h"

DormitoryBucketStudentsScreen::DormitoryBucketStudentsScreen(QWidget* parent)
    : BucketStudentListBase(parent)
{
    setObjectName(QStringLiteral("DormiDetailTimeStudentViewController"));
}

void DormitoryBucketStudentsScreen::tapHeaderView()
{
    // Posted on the shared default centre, so whichever observers are registered under this name
    // react, not one chosen screen.
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("removeDormiheadView"));
}

void DormitoryBucketStudentsScreen::sendPage(QObject* owner, int pageIndex,
                                             ResultBlock<QVariantList> block) const
{
    AttendanceRequests::requestDormiStateStudents(
        owner,
        DrillDownValues::dormiStudentsContext(m_classIds, m_roomIds, m_state, m_currentDate,
                                              m_attendacId, StudentPager::kPageSize, pageIndex),
        std::move(block));
}
