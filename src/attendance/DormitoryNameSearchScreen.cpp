/*
 * Searches students by name and hands the chosen one to the dormitory day screen. Each search
 * carries a ticket, which travels with the answer to showResults so that answers can be told
 * apart. On opening a row, prepareForSegue fills the day screen from the entries at m_tempRow.
 */
#include "attendance/DormitoryNameSearchScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/DormitoryStudentDayScreen.h"

#include <QPointer>

DormitoryNameSearchScreen::DormitoryNameSearchScreen(QWidget* parent)
    : StudentNameSearchBase(QStringLiteral("宿舍考勤"), QStringLiteral("nameTextField"), parent)
{
    setObjectName(QStringLiteral("DromiTeacherSearcherStudentNameViewController"));
    addSegue(QStringLiteral("goDromoDetailListName"),
             {QStringLiteral("DormitorySB"),
              QStringLiteral("DromiStudentnameAttentanceListViewController")});
}

void DormitoryNameSearchScreen::search(const QString& name, RequestSerial::Ticket ticket)
{
    // The answer can arrive after the screen is gone; the guarded pointer is then null and the
    // callback stops.
    QPointer<DormitoryNameSearchScreen> self(this);
    AttendanceRequests::requestStudenName(name,
                                          [self, name, ticket](const QVariantList& lists) {
                                              if (!self) {
                                                  return;
                                              }
                                              QStringList texts;
                                              // Index 0 holds the results and index 1 their texts.
                                              // value() turns a missing index into an empty list.
                                              for (const QVariant& text : lists.value(1).toList()) {
                                                  texts.append(text.toString());
                                              }
                                              // An answer to an earlier search must not overwrite
                                              // the name remembered for the current one.
                                              if (self->isCurrent(ticket)) {
                                                  self->m_searchedName = name;
                                              }
                                              self->showResults(ticket, lists.value(0).toList(),
                                                                texts);
                                          },
                                          {});
}

void DormitoryNameSearchScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    auto* day = qobject_cast<DormitoryStudentDayScreen*>(segue.destination);
    // The cast gives null for another destination type, so both the segue name and the screen must
    // fit.
    if (segue.identifier != daySegue() || !day) {
        return;
    }
    day->setPermissionsResults({m_permissionsResults.value(m_tempRow)});
    day->setStudentName(studentNameAt(m_tempRow));
    day->setGradeName(m_gradeNames.value(m_tempRow));
}
