/*
 * Fills a preview with a few dormitory students per time bucket for one attendance state, and
 * builds the full student list of a bucket on request. initializeDataSource works out the class
 * and room ids that the sample requests and the student lists both reuse, so it has to run before
 * either. An opened list is taken away through a notification, which this screen observes from
 * viewDidLoad until its destructor.
 */
#include "attendance/DormiDetailListingViewController.h"

#include "attendance/DormiDetailTimeStudentViewController.h"
#include "attendance/JDNetWorkRequest.h"
#include "platform/NotificationCenter.h"

DormiDetailListingViewController::DormiDetailListingViewController(QWidget* parent)
    : DrillDownScreen(parent)
{
    setObjectName(QStringLiteral("DormiDetailListingViewController"));
    setTitle(QStringLiteral("宿舍考勤"));
}

DormiDetailListingViewController::~DormiDetailListingViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void DormiDetailListingViewController::viewDidLoad()
{
    // The callback captures this, so it must stay paired with the removeObserver call in the
    // destructor.
    NotificationCenter::defaultCenter().addObserver(QStringLiteral("removeDormiheadView"), this,
                                                    [this](const auto&) { removeView(); });
    BucketPreviewBase::viewDidLoad();
}

void DormiDetailListingViewController::initializeDataSource()
{
    m_classIds = DrillDownValues::dormiClassIds();
    m_roomIds = DrillDownValues::dormiRoomIds(m_d);
    gradeNameLabel()->setText(
        QStringLiteral("%1 %2").arg(DrillDownValues::dormiTitle(m_d), m_d.firstBucketName()));
}

void DormiDetailListingViewController::sendBucketRequest(const QVariant& attendanceId,
                                                         ResultBlock<QVariantList> block)
{
    // The 3 and 0 stand where the full list passes its page size and page index: three rows of
    // page 0.
    JDNetWorkRequest::requestDormiStateStudents(
        this,
        DrillDownValues::dormiStudentsContext(m_classIds, m_roomIds, m_d.state, m_d.currentDate,
                                              attendanceId, 3, 0),
        std::move(block));
}

BucketStudentListBase* DormiDetailListingViewController::makeStudentList(const QVariantMap& row)
{
    // Made without a parent, so the caller has to take ownership.
    auto* list = new DormiDetailTimeStudentViewController();
    list->setClassIds(m_classIds);
    list->setRoomIds(m_roomIds);
    list->setState(m_d.state);
    list->setAttendacId(row.value(QStringLiteral("attendance_id")));
    list->setTimeName(row.value(QStringLiteral("attendance_name")).toString());
    list->setCurrentDate(m_d.currentDate);
    return list;
}
