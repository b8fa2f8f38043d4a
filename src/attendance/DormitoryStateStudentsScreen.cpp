/*
 * Lists the dormitory students of one state, page by page. initializeDataSource turns the
 * drill-down values into id strings, a title and a bucket id, and sendPage puts those stored
 * values in each request, so it must run first.
 */
#include "attendance/DormitoryStateStudentsScreen.h"

#include "attendance/AttendanceRequests.h"

DormitoryStateStudentsScreen::DormitoryStateStudentsScreen(QWidget* parent)
    : DrillDownScreen(QStringLiteral("宿舍考勤"), parent)
{
    setObjectName(QStringLiteral("DormiSigleTimeIvGradeLisitingViewController"));
}

void DormitoryStateStudentsScreen::initializeDataSource()
{
    m_classIds = DrillDownValues::dormiClassIds();
    m_roomIds = DrillDownValues::dormiRoomIds(m_d);
    showLabel()->setText(DrillDownValues::dormiTitle(m_d));
    // Opened only with one bucket chosen; with any other selection the first bucket stands.
    m_attendacId = m_d.firstBucketId();
}

// The unnamed refresh flag has no effect here: requests differ by pageIndex alone.
void DormitoryStateStudentsScreen::sendPage(QObject* owner, int pageIndex, bool,
                                            ResultBlock<QVariantList> block) const
{
    AttendanceRequests::requestDormiStateStudents(
        owner,
        DrillDownValues::dormiStudentsContext(m_classIds, m_roomIds, m_d.state, m_d.currentDate,
                                              m_attendacId, StudentPager::kPageSize, pageIndex),
        std::move(block));
}
