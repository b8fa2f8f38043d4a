#pragma once
// The exam card: the latest exams of an exam list ("2015年06月12日期中考试"), or a "no
// information" view when there are none, with an unread badge.
#include "app/home/ExamCardModel.h"
#include "platform/Button.h"
#include "study/ExamEntryModel.h"

#include <QLabel>
#include <QList>
#include <QWidget>

class GradeCell : public QWidget
{
    Q_OBJECT
public:
    explicit GradeCell(QWidget* parent = nullptr);

    QLabel* examNameLbl() const { return m_examNameLbl; }
    QLabel* gradeTitleLbl() const { return m_gradeTitleLbl; }
    QWidget* noInfoView() const { return m_noInfoView; }
    QLabel* noInfoDetailLbl() const { return m_noInfoDetailLbl; }
    Button* badgeBtn() const { return m_badgeBtn; }
    // The four exam labels in order.
    QList<QLabel*> classGradeLbls() const { return m_classGradeLbls; }

    // Shows the first two exams of the parent's list, or else of the teacher's list.
    void setMainGradeArrayModel(const ExamCardModel& model);
    // Shows the first two exams, or the "no information" view when there are none.
    void setExams(const QList<ExamEntryModel>& exams);
    // "2015-06-12T08:30:00" -> "2015年06月12日"; empty for empty input.
    static QString changeStringToTimeString(const QString& dateTime);
    // 0 hides the badge; 1 to 9 become its title; more keep the title as it was.
    void setBadgeNum(int number);
    // 1 and 2 pick the small fonts of small phones; other values change nothing.
    void setPhoneType(int phoneType);
    void setFont(const QFont& font);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_examNameLbl;
    QLabel* m_gradeTitleLbl;
    QWidget* m_noInfoView;
    QLabel* m_noInfoDetailLbl;
    Button* m_badgeBtn;
    QList<QLabel*> m_classGradeLbls;
};
