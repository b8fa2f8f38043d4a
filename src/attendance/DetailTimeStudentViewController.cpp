/*
 * Pages through the students of one bucket and state, using values set on the base, and reports a
 * tap on its header to a callback.
 */
#include "attendance/DetailTimeStudentViewController.h"

#include "attendance/DrillDownValues.h"
#include "attendance/JDNetWorkRequest.h"

DetailTimeStudentViewController::DetailTimeStudentViewController(QWidget* parent)
    : BucketStudentListBase(parent)
{
    setObjectName(QStringLiteral("DetailTimeStudentViewController"));
}

void DetailTimeStudentViewController::tapHeaderView()
{
    // The callback is optional; without one a tap does nothing.
    if (m_block) {
        m_block();
    }
}

void DetailTimeStudentViewController::sendPage(QObject* owner, int pageIndex,
                                               ResultBlock<QVariantList> block) const
{
    // All pages go out under resText(), whereas DailyStateStudentsScreen uses that id for its
    // reload and another one for paging.
    JDNetWorkRequest::requestDailyStateStudents(
        owner,
        DrillDownValues::dailyStudentsContext(DrillDownValues::resText(), m_classIds, m_state,
                                              m_currentDate, m_attendacId, StudentPager::kPageSize,
                                              pageIndex),
        std::move(block));
}
