/*
 * Fits the shared grouped results screen to school-day attendance. The base gets its names and
 * options in the constructor and calls the overrides here for the buckets, the heading text, the
 * request and the row order. The query form is filled by property name in prepareFilter, and its
 * answer comes back through returnFilterResule into applyFilter. The number of chosen classes
 * decides which request goes out and which callback receives the reply.
 */
#include "attendance/DailyResultsScreen.h"

#include "session/ClassLabel.h"
#include "session/SelectionMarks.h"

// The four segue names given to the base are registered again below with addSegue. Both spellings
// must stay equal, or the base would ask for a segue that has no target.
DailyResultsScreen::DailyResultsScreen(QWidget* parent)
    : GroupedAttendanceResults({.searchLabelName = QStringLiteral("inputLabel"),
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

// An optional, so that buckets not yet held can be told apart from an empty list.
std::optional<TeacherSharedSelections::TimeList> DailyResultsScreen::heldBuckets() const
{
    return TeacherSharedSelections::shareInstance().TPermissionTimeIV();
}

QString DailyResultsScreen::unitsText() const
{
    QString classes;
    for (const auto& item : m_saveClass) {
        // Each class is followed by a space, the last one too; no classes give an empty text.
        classes += ClassLabel::of(item->grade_name(), item->class_name()) + QLatin1Char(' ');
    }
    return classes;
}

void DailyResultsScreen::sendResultRequest(AttendanceRequests::StateBlock one,
                                           AttendanceRequests::ListBlock many,
                                           AttendanceRequests::FailureBlock failed)
{
    // No class counts like one: sizes 0 and 1 ask for a single result and answer through one,
    // while 2 or more answer through many. The callback not chosen is dropped uncalled.
    if (m_saveClass.size() < 2) {
        // The 0 is the same value as bucketType in the constructor; the dormitory screen passes 2
        // in both places.
        AttendanceRequests::requestAttendanceResult(m_currentDate, m_currentTimeIv, m_saveClass, 0,
                                                    std::move(one), std::move(failed));
        return;
    }
    AttendanceRequests::requestDailyAttendanceResult(m_currentDate, m_currentTimeIv, m_saveClass,
                                                     std::move(many), std::move(failed));
}

QVariantList DailyResultsScreen::orderGrouping(const QVariantList& rows) const
{
    return SelectionMarks::orderClassGrouping(rows);
}

void DailyResultsScreen::returnFilterResule(const QString& date,
                                            const TeacherSharedSelections::ClassList& classes,
                                            const TeacherSharedSelections::TimeList& buckets)
{
    applyFilter(date, classes, buckets);
}

bool DailyResultsScreen::prepareFilter(StoryboardSegue& segue)
{
    // Returning false leaves the segue untouched, so the caller can tell that it was not the query
    // form.
    if (segue.identifier != QLatin1String("goFilterVC")) {
        return false;
    }
    ViewController* next = segue.destination;
    // These names are plain strings that the compiler cannot check against the form. A renamed
    // property on one side would go unnoticed until the form opens without its value.
    next->setProperty("dateStr", m_currentDate);
    next->setProperty("saveTimeIv", QVariant::fromValue(m_currentTimeIv));
    next->setProperty("saveClass", QVariant::fromValue(m_saveClass));
    next->setProperty("firstInit", m_firstInit);
    // The form keeps the callback, so it must not hold a bare pointer to this screen. Once the
    // screen is destroyed the QPointer turns null and the answer is dropped.
    const QPointer<DailyResultsScreen> self(this);
    // The lambda is wrapped in FilterBlock first, because a QVariant holding the bare lambda type
    // could not be read back as the std::function the form stores.
    next->setProperty("returnFilterResule",
                      QVariant::fromValue(FilterBlock(
                          [self](const QString& date, const TeacherSharedSelections::ClassList& c,
                                 const TeacherSharedSelections::TimeList& b) {
                              if (self) {
                                  self->returnFilterResule(date, c, b);
                              }
                          })));
    return true;
}
