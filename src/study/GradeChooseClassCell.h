#pragma once
// A row of the statistics class chooser: the class's name and how many students sat the exam.
#include "platform/TableViewCell.h"
#include "study/TeacherGradeStatistics.h"

class GradeChooseClassCell : public TableViewCell
{
    Q_OBJECT
public:
    GradeChooseClassCell();

    void setTeacherGradeStatisticsModel(const TeacherGradeStatistics& model);
    QLabel* classLbl() const { return m_classLbl; }
    QLabel* realPersonNumberLbl() const { return m_realPersonNumberLbl; }

protected:
    void layoutSubviews() override;

private:
    QLabel* m_classLbl;
    QLabel* m_realPersonNumberLbl;
};
