/*
 * Adapts the grouped results base to school-day attendance. The constructor hands over the names
 * and switches that set this screen apart, and the overrides supply the buckets, the class text,
 * the request and the row order. The number of chosen classes decides which request is sent and so
 * which reply block is used. The query form gets the current selection through named properties
 * and answers through a callback that ends in applyFilter.
 */
#include "attendance/DailyAttenceResultViewController.h"

#include "session/ClassLabel.h"
#include "session/JDTools.h"

// The segue names in the settings must match the ones registered below with addSegue, and
// goFilterVC is compared once more in prepareFilter. They are plain strings, so the compiler does
// not notice a mismatch.
DailyAttenceResultViewController::DailyAttenceResultViewController(QWidget* parent)
    : GroupedAttenceResult({.searchLabelName = QStringLiteral("inputLabel"),
                            .unitsLabelName = QStringLiteral("showGradeLabel"),
                            .tipsType = 6,
                            .bucketType = 0,
                            .bucketsFirst = false,
                            .showBucketWhenChosen = true,
                            .filterSegue = QStringLiteral("goFilterVC"),
                            .detailListingSegue = QStringLiteral("goDetailListing"),
                            .singleBucketSegue = QStringLiteral("goSigleTimeStuSta"),
                            .nameSearchSegue = QStringLiteral("goStudentNameSearchVC")},
                           parent)
{
    setObjectName(QStringLiteral("DailyAttenceResultViewController"));
    setTitle(QStringLiteral("日常考勤"));
    addSegue(QStringLiteral("goFilterVC"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("DailyAttendanceViewController")});
    addSegue(QStringLiteral("goDetailListing"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("DetailListingViewController")});
    addSegue(
        QStringLiteral("goSigleTimeStuSta"),
        {QStringLiteral("AttendanceSB"), QStringLiteral("SigleTimeIvGradeListingViewController")});
    addSegue(QStringLiteral("goStudentNameSearchVC"),
             {QStringLiteral("AttendanceSB"),
              QStringLiteral("TeacherSeacherStudentNameViewController")});
}

std::optional<TeacherPermissionAllInfo::TimeList>
DailyAttenceResultViewController::heldBuckets() const
{
    return TeacherPermissionAllInfo::shareInstance().TPermissionTimeIV();
}

QString DailyAttenceResultViewController::unitsText() const
{
    QString classes;
    for (const auto& item : m_saveClass) {
        // A space follows every label, the last one too; with no class chosen the text is empty.
        classes += ClassLabel::of(item->grade_name(), item->class_name()) + QLatin1Char(' ');
    }
    return classes;
}

void DailyAttenceResultViewController::sendResultRequest(JDNetWorkRequest::StateBlock one,
                                                         JDNetWorkRequest::ListBlock many,
                                                         JDNetWorkRequest::FailureBlock failed)
{
    // The two requests deliver different shapes: a state list for one class, a list of rows for
    // several. With 0 or 1 class only the state block is handed on and the list block is dropped;
    // from 2 classes it is the other way round. The failure block goes with whichever request is
    // sent.
    if (m_saveClass.size() < 2) {
        JDNetWorkRequest::requestAttenceResult(m_currentDate, m_currentTimeIv, m_saveClass, 0,
                                               std::move(one), std::move(failed));
        return;
    }
    JDNetWorkRequest::requestDailyAttenceResult(m_currentDate, m_currentTimeIv, m_saveClass,
                                                std::move(many), std::move(failed));
}

QVariantList DailyAttenceResultViewController::orderGrouping(const QVariantList& rows) const
{
    return JDTools::orderClassGrouping(rows);
}

// Final stop of the form's callback; the new selection takes effect through applyFilter.
void DailyAttenceResultViewController::returnFilterResule(
    const QString& date, const TeacherPermissionAllInfo::ClassList& classes,
    const TeacherPermissionAllInfo::TimeList& buckets)
{
    applyFilter(date, classes, buckets);
}

bool DailyAttenceResultViewController::prepareFilter(StoryboardSegue& segue)
{
    // Returning false tells the caller that this segue does not lead to the query form and nothing
    // was set.
    if (segue.identifier != QLatin1String("goFilterVC")) {
        return false;
    }
    ViewController* next = segue.destination;
    // These five property names are the contract with the form, which picks them up by name in
    // DailyQueryScreen::event. A misspelt name would still be accepted by setProperty, and the
    // form would just keep its default.
    next->setProperty("dateStr", m_currentDate);
    next->setProperty("saveTimeIv", QVariant::fromValue(m_currentTimeIv));
    next->setProperty("saveClass", QVariant::fromValue(m_saveClass));
    next->setProperty("firstInit", m_firstInit);
    // The form stores the callback, so it holds a QPointer, which turns null if this screen is
    // destroyed first; the answer is then dropped.
    const QPointer<DailyAttenceResultViewController> self(this);
    next->setProperty("returnFilterResule",
                      QVariant::fromValue(FilterBlock(
                          [self](const QString& date, const TeacherPermissionAllInfo::ClassList& c,
                                 const TeacherPermissionAllInfo::TimeList& b) {
                              if (self) {
                                  self->returnFilterResule(date, c, b);
                              }
                          })));
    return true;
}
