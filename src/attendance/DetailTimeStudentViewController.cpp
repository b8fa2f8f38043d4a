#include "attendance/DetailTimeStudentViewController.h"

#include "attendance/DrillDownValues.h"
#include "net/Request.h"

DetailTimeStudentViewController::DetailTimeStudentViewController(QWidget* parent)
    : BucketStudentListBase(parent)
{
    setObjectName(QStringLiteral("DetailTimeStudentViewController"));
}

void DetailTimeStudentViewController::tapHeaderView()
{
    if (m_block) {
        m_block();
    }
}

QVariantMap DetailTimeStudentViewController::pageRequest(int pageIndex) const
{
    return Request::make(4, 8,
                         DrillDownValues::dailyStudentsContext(
                             DrillDownValues::resText(), m_classIds, m_state, m_currentDate,
                             m_attendacId, StudentPager::kPageSize, pageIndex));
}
