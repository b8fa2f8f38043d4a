#pragma once
// The daily student search by name (4/4): keeps the students of the teacher's classes and
// opens the chosen one's school-day attendance.
#include "attendance/StudentNameSearchBase.h"
#include "session/TeacherSharedSelections.h"

#include <functional>

class DailyNameSearchScreen : public StudentNameSearchBase
{
    Q_OBJECT
public:
    explicit DailyNameSearchScreen(QWidget* parent = nullptr);
    TeacherSharedSelections::ClassList teacherPermissionGradeArrays() const
    {
        return m_teacherPermissionGradeArrays;
    }

protected:
    void viewDidLoad() override;
    void search(const QString& name, RequestSerial::Ticket ticket) override;
    QString daySegue() const override { return QStringLiteral("goDetailListName"); }
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    // Runs then once the teacher's classes are known (loading them first when needed).
    void withClasses(std::function<void()> then);
    void sendSearch(const QString& name, RequestSerial::Ticket ticket);

    TeacherSharedSelections::ClassList m_teacherPermissionGradeArrays;
    bool m_classesKnown = false;
};
