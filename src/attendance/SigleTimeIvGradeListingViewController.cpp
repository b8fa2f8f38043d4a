/*
 * Turns the collected drill-down values into the class ids, the label and the request for one page
 * of students. The base class calls initializeDataSource before it starts its pager, so the ids
 * and the bucket id are ready for the first page.
 */
#include "attendance/SigleTimeIvGradeListingViewController.h"

#include "net/Request.h"

SigleTimeIvGradeListingViewController::SigleTimeIvGradeListingViewController(QWidget* parent)
    : StateStudentListBase(QStringLiteral("日常考勤"), parent)
{
    setObjectName(QStringLiteral("SigleTimeIvGradeListingViewController"));
}

void SigleTimeIvGradeListingViewController::initializeDataSource()
{
    // These values are worked out once, so a later change to m_d does not refresh them.
    m_classIds = DrillDownValues::dailyClassIds(m_d);
    showLabel()->setText(DrillDownValues::dailyLabel(m_d, m_d.firstBucketName()));
    m_attendacId = m_d.firstBucketId();
}

QVariantMap SigleTimeIvGradeListingViewController::pageRequest(int pageIndex, bool refresh) const
{
    // Pages go out under the identity's uid, the pull-down's reload under the user's id.
    const QString uid = refresh ? DrillDownValues::resText() : DrillDownValues::identityUid();
    return Request::make(4, 8,
                         DrillDownValues::dailyStudentsContext(uid, m_classIds, m_d.state,
                                                               m_d.currentDate, m_attendacId,
                                                               StudentPager::kPageSize, pageIndex));
}
