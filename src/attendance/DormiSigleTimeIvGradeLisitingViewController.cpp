/*
 * Lists the dormitory students of one state for a single time bucket, page by page.
 * initializeDataSource takes the class, room and bucket ids from the drill-down values, and
 * sendPage joins them with the state and date, so the set-up has to run before the first page is
 * requested.
 */
#include "attendance/DormiSigleTimeIvGradeLisitingViewController.h"

#include "attendance/JDNetWorkRequest.h"

DormiSigleTimeIvGradeLisitingViewController::DormiSigleTimeIvGradeLisitingViewController(
    QWidget* parent)
    : DrillDownScreen(QStringLiteral("宿舍考勤"), parent)
{
    setObjectName(QStringLiteral("DormiSigleTimeIvGradeLisitingViewController"));
}

void DormiSigleTimeIvGradeLisitingViewController::initializeDataSource()
{
    m_classIds = DrillDownValues::dormiClassIds();
    m_roomIds = DrillDownValues::dormiRoomIds(m_d);
    showLabel()->setText(DrillDownValues::dormiTitle(m_d));
    // Opened only with one bucket chosen; with any other selection the first bucket stands.
    m_attendacId = m_d.firstBucketId();
}

// The refresh flag is ignored: a refresh sends the same request as any other load of that page
// index.
void DormiSigleTimeIvGradeLisitingViewController::sendPage(QObject* owner, int pageIndex, bool,
                                                           ResultBlock<QVariantList> block) const
{
    JDNetWorkRequest::requestDormiStateStudents(
        owner,
        DrillDownValues::dormiStudentsContext(m_classIds, m_roomIds, m_d.state, m_d.currentDate,
                                              m_attendacId, StudentPager::kPageSize, pageIndex),
        std::move(block));
}
