#pragma once
// A tile of the grade statistics: the name of a figure and its value.
#include <QLabel>

class TeacherStatisticsCell : public QWidget
{
    Q_OBJECT
public:
    explicit TeacherStatisticsCell(QWidget* parent = nullptr);

    QLabel* statisticsTitleLbl() const { return m_statisticsTitleLbl; }
    QLabel* numberLbl() const { return m_numberLbl; }

private:
    QLabel* m_statisticsTitleLbl;
    QLabel* m_numberLbl;
};
