#pragma once
// The rows of the grade table's seven columns (name, subject, full marks, kind, score, place,
// chart button): the column grid, the class-form row, the student-form row and the total row.
#include "platform/Button.h"
#include "platform/TableViewCell.h"
#include "study/StudentExamDetailModel.h"
#include "study/StudentGradeDetail.h"

#include <QRectF>

namespace GradeColumns
{
// Column i (0 name ... 5 place, 6 chart) of a row w wide and h high: u = (w - 12) / 8; the name
// and chart columns 1.5u wide, the others u wide with 2-point gaps.
QRectF rect(int column, qreal width, qreal height);
QStringList titles();
} // namespace GradeColumns

// A row of six labels and a chart button, laid out on its first setupUI only.
class GradeDetailRowCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit GradeDetailRowCell(const QString& reuseIdentifier);

    void setupUI();
    void setLastRowCell();
    void addChartBtnTarget(std::function<void(Button*)> action);

    QLabel* nameLbl() const { return m_labels[0]; }
    QLabel* subjectLbl() const { return m_labels[1]; }
    QLabel* fullMarkLbl() const { return m_labels[2]; }
    QLabel* typeLbl() const { return m_labels[3]; }
    QLabel* scoreLbl() const { return m_labels[4]; }
    QLabel* rankLbl() const { return m_labels[5]; }
    Button* chartBtn() const { return m_chartBtn; }

protected:
    QList<QLabel*> m_labels;
    Button* m_chartBtn;
    bool m_firstLayout = true;
};

// A student's row of a class's results table.
class GradeDetailCell : public GradeDetailRowCell
{
    Q_OBJECT
public:
    GradeDetailCell() : GradeDetailRowCell(QStringLiteral("gradeDetailCell")) {}
    void setStudentGradeDetail(const StudentGradeDetail& detail);
};

// A subject's row of one student's results; the name shows on the middle row only.
class GradeDetailTeacherClassCell : public GradeDetailRowCell
{
    Q_OBJECT
public:
    GradeDetailTeacherClassCell()
        : GradeDetailRowCell(QStringLiteral("gradeDetailTeacherClassCell"))
    {
    }
    void setModel(const StudentExamDetailModel& model);
    void whetherShowName(bool show);

private:
    StudentExamDetailModel m_model;
};

// The closing row of one student's results: total score and place.
class GradeDetailCountCell : public TableViewCell
{
    Q_OBJECT
public:
    GradeDetailCountCell();

    void setupUI();
    void addChartBtnTarget(std::function<void(Button*)> action);
    QLabel* scoreSumLbl() const { return m_scoreSumLbl; }
    QLabel* rankLbl() const { return m_rankLbl; }
    Button* chartBtn() const { return m_chartBtn; }

private:
    QLabel* m_scoreSumLbl;
    QLabel* m_rankLbl;
    Button* m_chartBtn;
    bool m_firstLayout = true;
};

// The table's header: the seven column titles.
class GradeDetailHeader : public QWidget
{
    Q_OBJECT
public:
    explicit GradeDetailHeader(const QRect& frame, QWidget* parent = nullptr);
    QList<QLabel*> labels() const { return m_labels; }

private:
    QList<QLabel*> m_labels;
};
