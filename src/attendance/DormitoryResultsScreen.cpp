/*
 * Fits the shared grouped results base to dormitory attendance by supplying its settings, segues
 * and hooks. A query form's answer enters through returnFilterResule, which keeps the rooms here
 * and passes date, classes and buckets to the base's applyFilter. The rooms and classes held at
 * that moment drive the rest: they decide the label text, which of four requests is sent, and what
 * the form is prefilled with when it opens again. Before a list opens, the class ids are also
 * written to the shared selections holder.
 */
#include "attendance/DormitoryResultsScreen.h"

#include "attendance/DormitoryBucketPreviewScreen.h"
#include "attendance/DormitoryQueryScreen.h"
#include "attendance/DormitoryStateStudentsScreen.h"
#include "session/ClassLabel.h"
#include "session/SelectionMarks.h"

DormitoryResultsScreen::DormitoryResultsScreen(QWidget* parent)
    : GroupedAttendanceResults({.searchLabelName = QStringLiteral("searchLabel"),
                                .unitsLabelName = QStringLiteral("dormiOrGradeLabel"),
                                // The dormitory screens clear the count of type 0.
                                .tipsType = 0,
                                .bucketType = 2,
                                .bucketsFirst = true,
                                .showBucketWhenChosen = false,
                                .filterSegue = QStringLiteral("goDomiFilterVC"),
                                .detailListingSegue = QStringLiteral("goDormDetailListing"),
                                .singleBucketSegue = QStringLiteral("goDormSigleTimeStuSta"),
                                .nameSearchSegue = QStringLiteral("goDromiStudentName")},
                               parent)
{
    setObjectName(QStringLiteral("DormiAttenceResultViewController"));
    setTitle(QStringLiteral("宿舍考勤"));
    const QString board = QStringLiteral("DormitorySB");
    // The four segue identifiers must equal, letter for letter, the names given to the base in the
    // initializer above, odd spellings included. Each storyboard and scene pair must likewise
    // match a registered scene, as registerDormitoryScenes does for the query form.
    addSegue(QStringLiteral("goDomiFilterVC"),
             {board, QStringLiteral("TDormitoryAttendanceViewController")});
    addSegue(QStringLiteral("goDormDetailListing"),
             {board, QStringLiteral("DormiDetailListingViewController")});
    addSegue(QStringLiteral("goDormSigleTimeStuSta"),
             {board, QStringLiteral("DormiSigleTimeIvGradeLisitingViewController")});
    addSegue(QStringLiteral("goDromiStudentName"),
             {board, QStringLiteral("DromiTeacherSearcherStudentNameViewController")});
}

std::optional<TeacherSharedSelections::TimeList> DormitoryResultsScreen::heldBuckets() const
{
    return TeacherSharedSelections::shareInstance().TPermissionDorTimeIV();
}

void DormitoryResultsScreen::classesFetched()
{
    unitsLabel()->setText(classesText());
}

// Each class is followed by a comma, the last one too, so two classes A and B give "A,B," and an
// empty selection gives an empty string.
QString DormitoryResultsScreen::classesText() const
{
    QString text;
    for (const auto& item : m_saveClass) {
        text += ClassLabel::of(item->grade_name(), item->class_name()) + QLatin1Char(',');
    }
    return text;
}

QString DormitoryResultsScreen::unitsText() const
{
    // Rooms take precedence over classes. An unset optional and an empty room list both fall
    // through to the class names.
    if (m_saveDormi && !m_saveDormi->isEmpty()) {
        QString rooms;
        for (const auto& room : *m_saveDormi) {
            // Each room ends in a space: building 3 with rooms 201 and 202 gives "3栋201 3栋202 ".
            rooms += QStringLiteral("%1栋%2 ").arg(room->dom_name, room->name);
        }
        return rooms;
    }
    return classesText();
}

void DormitoryResultsScreen::sendResultRequest(AttendanceRequests::StateBlock one,
                                               AttendanceRequests::ListBlock many,
                                               AttendanceRequests::FailureBlock failed)
{
    // No query yet and a query without rooms both count as 0, which leaves the choice to the
    // number of classes. A count above 0 implies that the optional is set, so the branches below
    // may dereference it.
    const qsizetype rooms = m_saveDormi ? m_saveDormi->size() : 0;
    // One room, or no room with fewer than two classes, answers through the block one; several
    // rooms, or several classes without a room, answer through many. The block not chosen is never
    // called, and failed goes along with whichever request is sent.
    if (rooms == 1) {
        AttendanceRequests::requestSingleDormitoryAttendanceResultRoomId(
            QString::number(m_saveDormi->first()->id), m_saveClass, m_currentDate, m_currentTimeIv,
            std::move(one), std::move(failed));
    } else if (rooms >= 2) {
        AttendanceRequests::requestChooseDormitoryAttendance(m_saveClass, *m_saveDormi,
                                                             m_currentDate, m_currentTimeIv,
                                                             std::move(many), std::move(failed));
    } else if (m_saveClass.size() < 2) {
        // An empty class list lands here as well, since 0 is below 2.
        AttendanceRequests::requestAttendanceResult(m_currentDate, m_currentTimeIv, m_saveClass, 2,
                                                    std::move(one), std::move(failed));
    } else {
        AttendanceRequests::requestDontChooseDormitoryAttendance(
            m_saveClass, m_currentDate, m_currentTimeIv, std::move(many), std::move(failed));
    }
}

QVariantList DormitoryResultsScreen::orderGrouping(const QVariantList& rows) const
{
    return SelectionMarks::orderDormitoryGrouping(rows);
}

void DormitoryResultsScreen::willOpenList()
{
    // The dormitory lists read the chosen classes from the holder.
    QVariantList classes;
    for (const auto& item : m_saveClass) {
        // Each class becomes a map holding just class_id, a shape that
        // DrillDownValues::dormiClassIds can unpack.
        classes.append(QVariantMap{{QStringLiteral("class_id"), item->class_id()}});
    }
    TeacherSharedSelections::shareInstance().setDormitoryAttendanceSaveChooseGrade(classes);
}

void DormitoryResultsScreen::returnFilterResule(const QString& date,
                                                const TeacherSharedSelections::TimeList& buckets,
                                                const TeacherSharedSelections::ClassList& classes,
                                                const AttendanceRequests::RoomList& rooms)
{
    // Stored before applyFilter, which takes no rooms, so that a label or request made from there
    // on sees the new rooms and not the previous ones. Even an empty list sets the optional, which
    // marks that a query was made. Note that applyFilter takes classes before buckets, the reverse
    // of this method's order.
    m_saveDormi = rooms;
    applyFilter(date, classes, buckets);
}

bool DormitoryResultsScreen::prepareFilter(StoryboardSegue& segue)
{
    auto* form = qobject_cast<DormitoryQueryScreen*>(segue.destination);
    // Any other destination is left untouched and reported as not handled.
    if (!form) {
        return false;
    }
    form->setFirstInit(m_firstInit);
    form->setSaveChooseDate(m_currentDate);
    form->setSaveChooseDormi(m_saveDormi);
    form->setSaveChooseGrade(m_saveClass);
    form->setSaveChooseTimeIv(m_currentTimeIv);
    // This tests whether the optional is set, not whether it holds rooms, so an earlier answer
    // without rooms also sets the flag.
    if (m_saveDormi) {
        form->setJuageEqualGrade(true);
    }
    // The form keeps this callback and may answer after the results screen is gone. The QPointer
    // turns null on destruction, so a late answer is dropped.
    const QPointer<DormitoryResultsScreen> self(this);
    form->returnFilterResule([self](const QString& date,
                                    const TeacherSharedSelections::TimeList& buckets,
                                    const TeacherSharedSelections::ClassList& classes,
                                    const AttendanceRequests::RoomList& rooms) {
        if (self) {
            self->returnFilterResule(date, buckets, classes, rooms);
        }
    });
    return true;
}
