/*
 * Lists the students of one state by feeding the drill-down values in m_d into paged requests.
 * initializeDataSource derives the class ids and the bucket id once, and sendPage reuses them for
 * each page, so it has to run before the first page is requested.
 */
#include "attendance/DailyStateStudentsScreen.h"

#include "attendance/AttendanceRequests.h"

DailyStateStudentsScreen::DailyStateStudentsScreen(QWidget* parent)
    : DrillDownScreen(QStringLiteral("日常考勤"), parent)
{
    setObjectName(QStringLiteral("SigleTimeIvGradeListingViewController"));
}

void DailyStateStudentsScreen::initializeDataSource()
{
    m_classIds = DrillDownValues::dailyClassIds(m_d);
    // Label and request both use the first bucket of m_d, so the heading names the bucket whose
    // students are listed.
    showLabel()->setText(DrillDownValues::dailyLabel(m_d, m_d.firstBucketName()));
    m_attendacId = m_d.firstBucketId();
}

void DailyStateStudentsScreen::sendPage(QObject* owner, int pageIndex, bool refresh,
                                        ResultBlock<QVariantList> block) const
{
    // Pages go out under the identity's uid, the pull-down's reload under the user's id.
    const QString uid = refresh ? DrillDownValues::resText() : DrillDownValues::identityUid();
    AttendanceRequests::requestDailyStateStudents(
        owner,
        DrillDownValues::dailyStudentsContext(uid, m_classIds, m_d.state, m_d.currentDate,
                                              m_attendacId, StudentPager::kPageSize, pageIndex),
        std::move(block));
}
