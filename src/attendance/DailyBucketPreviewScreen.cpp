/*
 * Fills the bucket preview with daily attendance of one state. The selection in m_d is first
 * reduced to a class id text, which both the preview requests and the full student list reuse.
 * initializeDataSource must therefore run before a request is sent or a list is made.
 */
#include "attendance/DailyBucketPreviewScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/DailyBucketStudentsScreen.h"

#include <QPointer>

DailyBucketPreviewScreen::DailyBucketPreviewScreen(QWidget* parent) : DrillDownScreen(parent)
{
    setObjectName(QStringLiteral("DetailListingViewController"));
    setTitle(QStringLiteral("日常考勤"));
}

void DailyBucketPreviewScreen::initializeDataSource()
{
    // A single class is sent bare; grades end with a comma; the whole school has none at
    // either end (the same rule as the state lists).
    m_classIds = DrillDownValues::dailyClassIds(m_d);
    gradeNameLabel()->setText(DrillDownValues::dailyLabel(m_d, m_d.firstBucketName()));
}

void DailyBucketPreviewScreen::sendBucketRequest(const QVariant& attendanceId,
                                                 ResultBlock<QVariantList> block)
{
    // Asks for page 0 with a page size of 3, which gives the few rows shown per bucket; the full
    // list sends the same request with its own page size.
    AttendanceRequests::requestDailyStateStudents(
        this,
        DrillDownValues::dailyStudentsContext(DrillDownValues::resText(), m_classIds, m_d.state,
                                              m_d.currentDate, attendanceId, 3, 0),
        std::move(block));
}

BucketStudentListBase* DailyBucketPreviewScreen::makeStudentList(const QVariantMap& row)
{
    // Created without a parent, so the caller takes over ownership. The list gets the same class
    // ids, state and date as the preview, plus the bucket of the tapped row.
    auto* list = new DailyBucketStudentsScreen();
    list->setClassIds(m_classIds);
    list->setState(m_d.state);
    list->setAttendacId(row.value(QStringLiteral("attendance_id")));
    list->setTimeName(row.value(QStringLiteral("attendance_name")).toString());
    list->setCurrentDate(m_d.currentDate);
    // The list keeps this callback, so the QPointer guards against a preview that is already gone.
    QPointer<DailyBucketPreviewScreen> self(this);
    list->returnRemoveView([self] {
        if (self) {
            self->removeView();
        }
    });
    return list;
}
