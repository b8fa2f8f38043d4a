#pragma once
// The parent's school-family grid: the child's attendance, dormitory, homework, notices,
// exams, timetable, leave notes and activities, with the unread count of each.
#include "app/home/SchoolFamilyGridScreen.h"

class ParentSchoolFamilyScreen : public SchoolFamilyGridScreen
{
    Q_OBJECT
public:
    explicit ParentSchoolFamilyScreen(QWidget* parent = nullptr);

    QLabel* IDNameLbl() const { return m_IDNameLbl; }
    QLabel* childNameLbl() const { return m_childNameLbl; }
    QLabel* phoneNumLbl() const { return m_phoneNumLbl; }
    QLabel* classLbl() const { return m_classLbl; }
    QLabel* schoolLbl() const { return m_schoolLbl; }

protected:
    void buildHeader(QWidget* header) override;
    void writeHeader() override;
    void refresh() override;
    void didSelectItem(int item) override;

private:
    QLabel* m_IDNameLbl = nullptr;
    QLabel* m_childNameLbl = nullptr;
    QLabel* m_phoneNumLbl = nullptr;
    QLabel* m_classLbl = nullptr;
    QLabel* m_schoolLbl = nullptr;
};
