/*
 * Fits the shared grouped results screen to dormitory attendance, where rooms can be chosen as
 * well as classes. Rooms take precedence: they decide the heading and the request, and classes
 * decide when there are none. The query form's answer enters through returnFilterResule, which
 * stores the rooms here and gives the rest to applyFilter. Before a student list opens, the chosen
 * classes are copied to the shared holder.
 */
#include "attendance/DormiAttenceResultViewController.h"

#include "attendance/DormiDetailListingViewController.h"
#include "attendance/DormiSigleTimeIvGradeLisitingViewController.h"
#include "attendance/TDormitoryAttendanceViewController.h"
#include "session/ClassLabel.h"
#include "session/JDTools.h"

// The segue names in these options must match the addSegue calls below, which tie each one to its
// scene.
DormiAttenceResultViewController::DormiAttenceResultViewController(QWidget* parent)
    : GroupedAttenceResult({.searchLabelName = QStringLiteral("searchLabel"),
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
    addSegue(QStringLiteral("goDomiFilterVC"),
             {board, QStringLiteral("TDormitoryAttendanceViewController")});
    addSegue(QStringLiteral("goDormDetailListing"),
             {board, QStringLiteral("DormiDetailListingViewController")});
    addSegue(QStringLiteral("goDormSigleTimeStuSta"),
             {board, QStringLiteral("DormiSigleTimeIvGradeLisitingViewController")});
    addSegue(QStringLiteral("goDromiStudentName"),
             {board, QStringLiteral("DromiTeacherSearcherStudentNameViewController")});
}

std::optional<TeacherPermissionAllInfo::TimeList>
DormiAttenceResultViewController::heldBuckets() const
{
    return TeacherPermissionAllInfo::shareInstance().TPermissionDorTimeIV();
}

void DormiAttenceResultViewController::classesFetched()
{
    // Writes the classes straight to the label instead of going through unitsText, so chosen rooms
    // play no part here.
    unitsLabel()->setText(classesText());
}

QString DormiAttenceResultViewController::classesText() const
{
    QString text;
    for (const auto& item : m_saveClass) {
        // Each class ends with a comma, the last one too, where the daily screen uses spaces.
        text += ClassLabel::of(item->grade_name(), item->class_name()) + QLatin1Char(',');
    }
    return text;
}

QString DormiAttenceResultViewController::unitsText() const
{
    // Rooms not set yet and an empty room list are treated alike: both fall back to the classes.
    if (m_saveDormi && !m_saveDormi->isEmpty()) {
        QString rooms;
        for (const auto& room : *m_saveDormi) {
            // Building 3 and room 201 become "3栋201 ", with a space that parts it from the next
            // room.
            rooms += QStringLiteral("%1栋%2 ").arg(room->dom_name, room->name);
        }
        return rooms;
    }
    return classesText();
}

void DormiAttenceResultViewController::sendResultRequest(JDNetWorkRequest::StateBlock one,
                                                         JDNetWorkRequest::ListBlock many,
                                                         JDNetWorkRequest::FailureBlock failed)
{
    // Both the unset and the empty room list count as 0. One room asks for its students even if
    // five classes are chosen, three rooms ask for groups, and with no room the classes decide: up
    // to one gives a single result, two or more give groups.
    const qsizetype rooms = m_saveDormi ? m_saveDormi->size() : 0;
    if (rooms == 1) {
        // The chosen classes go along with the room, so the request carries both choices. The
        // reply comes through one, and many stays uncalled.
        JDNetWorkRequest::requestSigleDormiAttenceResultRoomId(
            QString::number(m_saveDormi->first()->id), m_saveClass, m_currentDate, m_currentTimeIv,
            std::move(one), std::move(failed));
    } else if (rooms >= 2) {
        JDNetWorkRequest::requestChooseDomiAttence(m_saveClass, *m_saveDormi, m_currentDate,
                                                   m_currentTimeIv, std::move(many),
                                                   std::move(failed));
    } else if (m_saveClass.size() < 2) {
        // The 2 matches bucketType in the constructor; the daily screen sends 0 through the same
        // parameter.
        JDNetWorkRequest::requestAttenceResult(m_currentDate, m_currentTimeIv, m_saveClass, 2,
                                               std::move(one), std::move(failed));
    } else {
        JDNetWorkRequest::requestDontChooseDomiAttence(m_saveClass, m_currentDate, m_currentTimeIv,
                                                       std::move(many), std::move(failed));
    }
}

QVariantList DormiAttenceResultViewController::orderGrouping(const QVariantList& rows) const
{
    return JDTools::orderDromiGrouping(rows);
}

void DormiAttenceResultViewController::willOpenList()
{
    // The dormitory lists read the chosen classes from the holder.
    QVariantList classes;
    // Each entry carries just the class_id, so a reader of the holder finds no grade or class name
    // there.
    for (const auto& item : m_saveClass) {
        classes.append(QVariantMap{{QStringLiteral("class_id"), item->class_id()}});
    }
    // Overwrites the earlier list on each opening; with no classes chosen an empty list replaces
    // it, so no old choice stays behind.
    TeacherPermissionAllInfo::shareInstance().setDormiAttenceSaveChooseGrade(classes);
}

void DormiAttenceResultViewController::returnFilterResule(
    const QString& date, const TeacherPermissionAllInfo::TimeList& buckets,
    const TeacherPermissionAllInfo::ClassList& classes, const JDNetWorkRequest::RoomList& rooms)
{
    // Stored before applyFilter, since unitsText and sendResultRequest read m_saveDormi and would
    // otherwise work with the rooms of the previous query.
    m_saveDormi = rooms;
    // The form reports buckets before classes, but applyFilter takes classes first.
    applyFilter(date, classes, buckets);
}

bool DormiAttenceResultViewController::prepareFilter(StoryboardSegue& segue)
{
    // The form is recognised by its type and not by the segue name; for another destination the
    // cast gives null and the segue is left alone.
    auto* form = qobject_cast<TDormitoryAttendanceViewController*>(segue.destination);
    if (!form) {
        return false;
    }
    form->setFirstInit(m_firstInit);
    form->setSaveChooseDate(m_currentDate);
    // Passed on as an optional, so the form can tell "never queried" from "queried without rooms".
    form->setSaveChooseDormi(m_saveDormi);
    form->setSaveChooseGrade(m_saveClass);
    form->setSaveChooseTimeIv(m_currentTimeIv);
    // Tests whether a query has been made, not whether rooms were chosen: an empty list from an
    // earlier answer sets the flag too.
    if (m_saveDormi) {
        form->setJuageEqualGrade(true);
    }
    // The form may call back after this screen is gone; the QPointer is null by then and the
    // answer is ignored.
    const QPointer<DormiAttenceResultViewController> self(this);
    form->returnFilterResule([self](const QString& date,
                                    const TeacherPermissionAllInfo::TimeList& buckets,
                                    const TeacherPermissionAllInfo::ClassList& classes,
                                    const JDNetWorkRequest::RoomList& rooms) {
        if (self) {
            self->returnFilterResule(date, buckets, classes, rooms);
        }
    });
    return true;
}
