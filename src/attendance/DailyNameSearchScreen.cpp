/*
 * Searches students by name and keeps those in the teacher's classes. A search first makes sure
 * the class list is there, then sends the name, filters the reply against that list and shows the
 * hits with their class labels. The ticket travels through both steps, so a reply to an outdated
 * search is dropped. Opening a hit passes its row to the day screen.
 */
#include "attendance/DailyNameSearchScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/DailyStudentDayScreen.h"
#include "attendance/DrillDownValues.h"
#include "session/BaseUser.h"
#include "session/ClassLabel.h"
#include "session/SelectionMarks.h"
#include "session/TeacherSelectionRequests.h"

#include <QPointer>

DailyNameSearchScreen::DailyNameSearchScreen(QWidget* parent)
    : StudentNameSearchBase(QStringLiteral("日常考勤"), QStringLiteral("nameText"), parent)
{
    setObjectName(QStringLiteral("TeacherSeacherStudentNameViewController"));
    addSegue(QStringLiteral("goDetailListName"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("DetailListingNameViewController")});
}

void DailyNameSearchScreen::viewDidLoad()
{
    StudentNameSearchBase::viewDidLoad();
    m_tempRow = 0;
    // Opened from outside the attendance screens the teacher's classes may not be loaded yet:
    // without them every student would be filtered out.
    withClasses({});
}

// With the shared grades present, then runs at once, before this method returns; otherwise it runs
// from the success block of the load. If the load does not succeed, then is not called and
// m_classesKnown stays false, so the next search tries again.
void DailyNameSearchScreen::withClasses(std::function<void()> then)
{
    const auto grades = TeacherSharedSelections::shareInstance().TPermissionGradeOriginal();
    if (grades) {
        // The flat class list is built once and kept for later searches.
        if (!m_classesKnown) {
            m_teacherPermissionGradeArrays = SelectionMarks::traversingArray(*grades);
            m_classesKnown = true;
        }
        // The preload in viewDidLoad passes an empty function, which must not be called.
        if (then) {
            then();
        }
        return;
    }
    QPointer<DailyNameSearchScreen> self(this);
    TeacherSelectionRequests::requestPermissionInAllClassSuccess(
        [self, then](const TeacherSharedSelections::GradeList& loaded) {
            if (!self) {
                return;
            }
            self->m_teacherPermissionGradeArrays = SelectionMarks::traversingArray(loaded);
            self->m_classesKnown = true;
            if (then) {
                then();
            }
        },
        {});
}

void DailyNameSearchScreen::search(const QString& name, RequestSerial::Ticket ticket)
{
    if (m_classesKnown) {
        sendSearch(name, ticket);
        return;
    }
    // The screen may close while the classes load, and the search is then abandoned.
    QPointer<DailyNameSearchScreen> self(this);
    withClasses([self, name, ticket] {
        if (self) {
            self->sendSearch(name, ticket);
        }
    });
}

void DailyNameSearchScreen::sendSearch(const QString& name, RequestSerial::Ticket ticket)
{
    AttendanceRequests::requestSearchStudent(
        this, name, DrillDownValues::resText(), DrillDownValues::schoolId(),
        [this, name, ticket](const Result<QVariantList>& found) {
            // A failed search or an outdated ticket leaves the shown results as they are.
            if (!found.value || !isCurrent(ticket)) {
                return;
            }
            // kept and texts grow together: the label at index i belongs to the student at index
            // i.
            QVariantList kept;
            QStringList texts;
            for (const QVariant& entry : *found.value) {
                const QVariantMap student = entry.toMap();
                const qint64 classId = student.value(QStringLiteral("class_id")).toLongLong();
                for (const auto& item : m_teacherPermissionGradeArrays) {
                    // Both ids are compared as numbers, so an id sent as the text "12" matches 12.
                    // The loop does not stop at a match, so a student is listed once only if class
                    // ids are unique in the list.
                    if (item->class_id().toLongLong() == classId) {
                        kept.append(student);
                        texts.append(ClassLabel::of(item->grade_name(), item->class_name(),
                                                    QStringLiteral(" ")));
                    }
                }
            }
            m_searchedName = name;
            showResults(ticket, kept, texts);
        });
}

void DailyNameSearchScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    auto* day = qobject_cast<DailyStudentDayScreen*>(segue.destination);
    if (segue.identifier != daySegue() || !day) {
        return;
    }
    // All three values are read at the same row, so the lists must stay parallel. value() gives an
    // empty result instead of failing when the row is out of range.
    day->setPermissionsResults(m_permissionsResults.value(m_tempRow).toMap());
    day->setStudentName(studentNameAt(m_tempRow));
    day->setGradeName(m_gradeNames.value(m_tempRow));
}
