/*
 * Lists the students of one dormitory time bucket page by page, from the ids, state and date set
 * on it beforehand. A tap on its header does not close the list itself; it posts a notification,
 * and the preview observing it removes the list.
 */
#include "attendance/DormiDetailTimeStudentViewController.h"

#include "attendance/DrillDownValues.h"
#include "attendance/JDNetWorkRequest.h"
#include "platform/NotificationCenter.h"

DormiDetailTimeStudentViewController::DormiDetailTimeStudentViewController(QWidget* parent)
    : BucketStudentListBase(parent)
{
    setObjectName(QStringLiteral("DormiDetailTimeStudentViewController"));
}

void DormiDetailTimeStudentViewController::tapHeaderView()
{
    // The name must equal the string the preview registers with, or the tap has no effect.
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("removeDormiheadView"));
}

void DormiDetailTimeStudentViewController::sendPage(QObject* owner, int pageIndex,
                                                    ResultBlock<QVariantList> block) const
{
    JDNetWorkRequest::requestDormiStateStudents(
        owner,
        DrillDownValues::dormiStudentsContext(m_classIds, m_roomIds, m_state, m_currentDate,
                                              m_attendacId, StudentPager::kPageSize, pageIndex),
        std::move(block));
}
