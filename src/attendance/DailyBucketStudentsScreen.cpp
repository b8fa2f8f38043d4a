/*
 * Loads the students of one state and bucket page by page. The class ids, state, bucket id and
 * date come from the setters and go into each page request, so they must be set before the first
 * page is asked for.
 */
#include "attendance/DailyBucketStudentsScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/DrillDownValues.h"

DailyBucketStudentsScreen::DailyBucketStudentsScreen(QWidget* parent)
    : BucketStudentListBase(parent)
{
    setObjectName(QStringLiteral("DetailTimeStudentViewController"));
}

void DailyBucketStudentsScreen::tapHeaderView()
{
    // Calling an empty std::function throws, so a tap without a registered callback does nothing.
    if (m_block) {
        m_block();
    }
}

void DailyBucketStudentsScreen::sendPage(QObject* owner, int pageIndex,
                                         ResultBlock<QVariantList> block) const
{
    AttendanceRequests::requestDailyStateStudents(
        owner,
        DrillDownValues::dailyStudentsContext(DrillDownValues::resText(), m_classIds, m_state,
                                              m_currentDate, m_attendacId, StudentPager::kPageSize,
                                              pageIndex),
        std::move(block));
}
