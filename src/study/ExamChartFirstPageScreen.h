#pragma once
// The first exam chart page: a class's results for a teacher (type 0, class.html) or a child's
// results for a parent (type 1, student.html).
#include "study/ExamChartWebScreen.h"
#include "study/ParentExamModel.h"
#include "study/TeacherGradeStatistics.h"

class ExamChartFirstPageScreen : public ExamChartWebScreen
{
    Q_OBJECT
public:
    explicit ExamChartFirstPageScreen(ExamWebPages::WebViewSource webViews,
                                      QWidget* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    void setTeacherGreadeStatistics(const TeacherGradeStatistics& s) { m_statistics = s; }
    void setParentGetStudentExamModel(const ParentExamModel& m) { m_exam = m; }
    QString baseUrlStr() const { return m_baseUrlStr; }

protected:
    void viewDidLoad() override;
    // The exam of the class's statistics or of the parent's exam list.
    QString examName() const override;

private:
    int m_type = -1;
    TeacherGradeStatistics m_statistics;
    ParentExamModel m_exam;
    QString m_baseUrlStr;
};
