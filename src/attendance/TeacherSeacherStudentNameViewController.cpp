/*
 * Searches students by name and keeps just those in classes the teacher has permission for. The
 * class list comes from the shared permission store or, if that is empty, from a request, and a
 * search started earlier waits for it. The server's matches are then filtered by class id and
 * handed to the base class for display. Picking a result leads to the day's detail screen, which
 * prepareForSegue fills from the chosen row.
 */
#include "attendance/TeacherSeacherStudentNameViewController.h"

#include "attendance/DetailListingNameViewController.h"
#include "attendance/DrillDownValues.h"
#include "attendance/JDNetWorkRequest.h"
#include "session/BaseUser.h"
#include "session/ClassLabel.h"
#include "session/JDTools.h"
#include "session/TeacherSelectionRequest.h"

#include <QPointer>

TeacherSeacherStudentNameViewController::TeacherSeacherStudentNameViewController(QWidget* parent)
    : StudentNameSearchBase(QStringLiteral("日常考勤"), QStringLiteral("nameText"), parent)
{
    setObjectName(QStringLiteral("TeacherSeacherStudentNameViewController"));
    addSegue(QStringLiteral("goDetailListName"),
             {QStringLiteral("AttendanceSB"), QStringLiteral("DetailListingNameViewController")});
}

void TeacherSeacherStudentNameViewController::viewDidLoad()
{
    StudentNameSearchBase::viewDidLoad();
    m_tempRow = 0;
    // Opened from outside the attendance screens the teacher's classes may not be loaded yet:
    // without them every student would be filtered out.
    withClasses({});
}

// Runs then once the class list is in place: at once when the shared store has it, otherwise when
// the request delivers. The flattened list is built from the store just once per screen, guarded
// by m_classesKnown. An empty then is allowed and simply preloads.
void TeacherSeacherStudentNameViewController::withClasses(std::function<void()> then)
{
    const auto grades = TeacherPermissionAllInfo::shareInstance().TPermissionGradeOriginal();
    if (grades) {
        if (!m_classesKnown) {
            m_teacherPermissionGradeArrays = JDTools::traversingArray(*grades);
            m_classesKnown = true;
        }
        if (then) {
            then();
        }
        return;
    }
    // The reply may come after the screen is gone, so it goes through a guarded pointer.
    QPointer<TeacherSeacherStudentNameViewController> self(this);
    TeacherSelectionRequest::requestPerssionInAllClassSuccess(
        [self, then](const TeacherPermissionAllInfo::GradeList& loaded) {
            if (!self) {
                return;
            }
            self->m_teacherPermissionGradeArrays = JDTools::traversingArray(loaded);
            self->m_classesKnown = true;
            if (then) {
                then();
            }
        },
        {});
}

// The ticket travels with the name through the wait for classes, so a search that has been
// overtaken meanwhile can still be recognised when its reply arrives.
void TeacherSeacherStudentNameViewController::search(const QString& name,
                                                     RequestSerial::Ticket ticket)
{
    if (m_classesKnown) {
        sendSearch(name, ticket);
        return;
    }
    QPointer<TeacherSeacherStudentNameViewController> self(this);
    withClasses([self, name, ticket] {
        if (self) {
            self->sendSearch(name, ticket);
        }
    });
}

void TeacherSeacherStudentNameViewController::sendSearch(const QString& name,
                                                         RequestSerial::Ticket ticket)
{
    JDNetWorkRequest::requestSearchStudent(
        this, name, DrillDownValues::resText(), DrillDownValues::schoolId(),
        [this, name, ticket](const Result<QVariantList>& found) {
            // Replies without a value and replies to a superseded ticket are dropped, leaving what
            // is on screen untouched.
            if (!found.value || !isCurrent(ticket)) {
                return;
            }
            // The two lists grow together, so the same index means the same student in both. A
            // student whose class is not in the teacher's list enters neither.
            QVariantList kept;
            QStringList texts;
            for (const QVariant& entry : *found.value) {
                const QVariantMap student = entry.toMap();
                // Ids are compared as numbers, so a text "12" and a number 12 match. A missing
                // class_id reads as 0.
                const qint64 classId = student.value(QStringLiteral("class_id")).toLongLong();
                for (const auto& item : m_teacherPermissionGradeArrays) {
                    if (item->class_id().toLongLong() == classId) {
                        kept.append(student);
                        texts.append(ClassLabel::of(item->grade_name(), item->class_name(),
                                                    QStringLiteral(" ")));
                    }
                }
            }
            // Set only for an accepted reply, so it names the search whose results are shown.
            m_searchedName = name;
            showResults(ticket, kept, texts);
        });
}

void TeacherSeacherStudentNameViewController::prepareForSegue(StoryboardSegue& segue,
                                                              const QVariant&)
{
    auto* day = qobject_cast<DetailListingNameViewController*>(segue.destination);
    // Both the identifier and the destination type must fit before anything is filled in.
    if (segue.identifier != daySegue() || !day) {
        return;
    }
    // An index outside the results gives an empty map here instead of failing.
    day->setPermissionsResults(m_permissionsResults.value(m_tempRow).toMap());
    day->setStudentName(studentNameAt(m_tempRow));
    day->setGradeName(m_gradeNames.value(m_tempRow));
}
