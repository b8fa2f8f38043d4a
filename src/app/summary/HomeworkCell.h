#pragma once
// A summary card of messages: homework, the latest school notice or internal message, or a
// leave note, with a "no information" view when there is nothing to show and an unread badge.
#include "app/summary/HomeworkSummaryModel.h"
#include "app/summary/LatestMessageModel.h"
#include "app/summary/LatestNoticeModel.h"
#include "app/summary/SummaryCard.h"
#include "app/summary/TeacherLatestHomeworkModel.h"
#include "attendance/LeaveNoteModel.h"
#include "platform/Button.h"

#include <QPointer>
#include <optional>

class HomeworkCell : public SummaryCard
{
    Q_OBJECT
public:
    explicit HomeworkCell(QWidget* parent = nullptr);

    QLabel* classNameLbl() const { return m_classNameLbl; }
    QLabel* homeworkDetailLbl() const { return m_homeworkDetailLbl; }
    QLabel* cellTitleLbl() const { return m_cellTitleLbl; }
    QWidget* noInfoView() const { return m_noInfoView; }
    QLabel* noInfoDetailLbl() const { return m_noInfoDetailLbl; }
    Button* badgeBtn() const { return m_badgeBtn; }

    void setMainHomeworkModel(std::optional<HomeworkSummaryModel> model);
    void setMainSchoolNotiModel(const std::optional<LatestNoticeModel>& model);
    void setMainMessageModel(const std::optional<LatestMessageModel>& model);
    // For a teacher the class is looked up among the teacher's classes, loading them first
    // when they are not loaded yet.
    void setLeaveNoteModel(const std::optional<LeaveNoteModel>& model);
    void setTeacherHomeworkModel(const std::optional<TeacherLatestHomeworkModel>& model);
    // 0 hides the badge; 1 to 9 become its title; more keep the title as it was.
    void setBadgeNum(int number);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showNoInfo(const QString& text, bool clearWithEmpty);
    void showInfo(const QString& first, const QString& detail);
    void applyLeaveClass(const QString& studentName, int classId, const QVariantList& groups);

    QLabel* m_classNameLbl;
    QLabel* m_homeworkDetailLbl;
    QLabel* m_cellTitleLbl;
    QWidget* m_noInfoView;
    QLabel* m_noInfoDetailLbl;
    Button* m_badgeBtn;
};
