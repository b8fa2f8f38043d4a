#pragma once
// The teacher's school-family grid: attendance, dormitory, homework, notices, exam results,
// timetables, leave requests and activities of the teacher's classes, with unread counts.
#include "app/home/RightsWait.h"
#include "app/home/SchoolFamilyGridScreen.h"

class TeacherSchoolFamilyScreen : public SchoolFamilyGridScreen
{
    Q_OBJECT
public:
    explicit TeacherSchoolFamilyScreen(QWidget* parent = nullptr);

    QLabel* titleLbl() const { return m_titleLbl; }
    QLabel* telLbl() const { return m_telLbl; }
    QLabel* schoolLbl() const { return m_schoolLbl; }

    // Count replies still expected by the current refresh; only the reply that finds 1 here
    // ends the pull-to-refresh and reloads the grid.
    int runingRequest = 0;

protected:
    void buildHeader(QWidget* header) override;
    void writeHeader() override;
    void refresh() override;
    void didSelectItem(int item) override;

private:
    void clearExamCount();

    QLabel* m_titleLbl = nullptr;
    QLabel* m_telLbl = nullptr;
    QLabel* m_schoolLbl = nullptr;
    RightsWait m_rightsWait{this};
};
