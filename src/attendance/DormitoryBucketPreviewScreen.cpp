/*
 * Previews dormitory attendance of one state by time bucket, asking for three students per bucket,
 * and creates the screen that pages through a whole bucket. The ids stored by initializeDataSource
 * feed both paths and must be there first. The screen listens for "removeDormiheadView" while it
 * lives, and answers it by removing the opened list.
 */
#include "attendance/DormitoryBucketPreviewScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/DormitoryBucketStudentsScreen.h"
#include "platform/NotificationCenter.h"

DormitoryBucketPreviewScreen::DormitoryBucketPreviewScreen(QWidget* parent)
    : DrillDownScreen(parent)
{
    setObjectName(QStringLiteral("DormiDetailListingViewController"));
    setTitle(QStringLiteral("宿舍考勤"));
}

DormitoryBucketPreviewScreen::~DormitoryBucketPreviewScreen()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void DormitoryBucketPreviewScreen::viewDidLoad()
{
    // Registered ahead of the base class set-up. The lambda holds a raw this, which is why the
    // destructor must unregister it.
    NotificationCenter::defaultCenter().addObserver(QStringLiteral("removeDormiheadView"), this,
                                                    [this](const auto&) { removeView(); });
    BucketPreviewBase::viewDidLoad();
}

void DormitoryBucketPreviewScreen::initializeDataSource()
{
    m_classIds = DrillDownValues::dormiClassIds();
    m_roomIds = DrillDownValues::dormiRoomIds(m_d);
    gradeNameLabel()->setText(
        QStringLiteral("%1 %2").arg(DrillDownValues::dormiTitle(m_d), m_d.firstBucketName()));
}

void DormitoryBucketPreviewScreen::sendBucketRequest(const QVariant& attendanceId,
                                                     ResultBlock<QVariantList> block)
{
    // Same request as the full list sends, but with a fixed page size of 3 and page index 0.
    AttendanceRequests::requestDormiStateStudents(
        this,
        DrillDownValues::dormiStudentsContext(m_classIds, m_roomIds, m_d.state, m_d.currentDate,
                                              attendanceId, 3, 0),
        std::move(block));
}

BucketStudentListBase* DormitoryBucketPreviewScreen::makeStudentList(const QVariantMap& row)
{
    // The new list reads nothing from this screen later, so each value its requests need is handed
    // over here.
    auto* list = new DormitoryBucketStudentsScreen();
    list->setClassIds(m_classIds);
    list->setRoomIds(m_roomIds);
    list->setState(m_d.state);
    list->setAttendacId(row.value(QStringLiteral("attendance_id")));
    list->setTimeName(row.value(QStringLiteral("attendance_name")).toString());
    list->setCurrentDate(m_d.currentDate);
    return list;
}
