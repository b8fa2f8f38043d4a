#pragma once
// The teacher's form for a leave note on behalf of one student of the teacher's classes,
// written as already agreed with the teacher as reviewer. The student comes from the class
// and student chooser.
#include "attendance/LeaveStudentModel.h"
#include "attendance/leave/LeaveFormScreen.h"
#include "net/Reply.h"

#include <functional>
#include <optional>

class TeacherLeaveFormScreen : public LeaveFormScreen
{
    Q_OBJECT
public:
    explicit TeacherLeaveFormScreen(QWidget* parent = nullptr);

    // Runs after a note went through, before the form closes.
    void returnSuccess(std::function<void()> block) { m_block = std::move(block); }
    const std::optional<LeaveStudentModel>& saveChooseStudenInfo() const
    {
        return m_saveChooseStudenInfo;
    }
    // The chooser's answer.
    void chooseStudent(const LeaveStudentModel& student);

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    QString nameRowText() const override { return m_saveChooseName; }
    bool nameRowArrowHidden() const override { return false; }
    void nameRowTapped() override;

    QString formProblem() const override;
    QVariantMap noteFields() const override;
    LeaveWriteRequests::Note noteKind() const override
    {
        return LeaveWriteRequests::Note::TeacherNew;
    }
    void noteWritten() override;
    // A teacher's note is agreed as it is written: the service takes no change of it.
    bool changesMadeNote() const override { return false; }
    void madeUnderChange() override;

private:
    std::function<void()> m_block;
    std::optional<LeaveStudentModel> m_saveChooseStudenInfo;
    QString m_saveChooseName;
};
