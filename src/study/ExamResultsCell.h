#pragma once
// A row of an exam list: the exam's name, its kind and whether its results are published.
// Serves the teacher's list (setGradeModel) and, as ParentExamCell, the parent's.
#include "platform/TableViewCell.h"
#include "study/ExamEntryModel.h"
#include "study/ParentExamModel.h"

class ExamResultsCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ExamResultsCell(
        const QString& reuseIdentifier = QStringLiteral("examResultPublishCell"));

    void setGradeModel(const ExamEntryModel& model);

    QLabel* examNameLbl() const { return m_examNameLbl; }
    QLabel* examDetailLbl() const { return m_examDetailLbl; }
    QLabel* statusLbl() const { return m_statusLbl; }

protected:
    // 1 "已发布" in the accent colour, 0 "未发布" in gray; other values leave the label as it was.
    void showExam(const QString& name, const QString& type, const QVariant& published);
    void layoutSubviews() override;

private:
    QLabel* m_examNameLbl;
    QLabel* m_examDetailLbl;
    QLabel* m_statusLbl;
};

class ParentExamCell : public ExamResultsCell
{
    Q_OBJECT
public:
    ParentExamCell() : ExamResultsCell(QStringLiteral("studentExamCell")) {}

    void setModel(const ParentExamModel& model)
    {
        showExam(model.name, model.exam_type, model.result_published);
    }
};
