#pragma once
// The summary card of today's lessons: up to three of them with their period ("第三节") and
// subject, and the class's name; a no-lesson view when today has none.
#include "study/TeacherTimetableModel.h"
#include "study/TimetableModel.h"
#include "ui/BaseCell.h"

#include <QLabel>

class TimetableCell : public BaseCell
{
    Q_OBJECT
public:
    explicit TimetableCell(QWidget* parent = nullptr);

    void setParentResultModel(const ParentTimetableModel& model);
    void setTeacherResultModel(const TeacherTimetableModel& model);
    // Shows the lessons of today (weekday from the calendar: 1 Sunday ... 7 Saturday).
    void setModelArr(const QList<SummaryLessonModel>& lessons);
    void setModelArr(const QList<SummaryLessonModel>& lessons, int todayWeekday);

    // The period text of a lesson: "第三节"; a period without a numeral keeps its digits.
    static QString periodText(const QVariant& classHour);

    QLabel* iconImg() const { return m_iconImg; }
    QList<QLabel*> indexLbl() const { return m_indexLbl; }
    QList<QLabel*> classNameLbl() const { return m_classNameLbl; }
    QWidget* noInfoView() const { return m_noInfoView; }
    QLabel* showClassNameLabel() const { return m_showClassNameLabel; }

private:
    QLabel* m_iconImg;
    QList<QLabel*> m_indexLbl;
    QList<QLabel*> m_classNameLbl;
    QWidget* m_noInfoView;
    QLabel* m_showClassNameLabel;
};
