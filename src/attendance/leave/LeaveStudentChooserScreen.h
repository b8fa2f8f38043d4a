#pragma once
// Where a teacher picks the one student a leave note is written for: the teacher's classes by
// grade, a grade unfolding to its classes, a class opening a panel of its students (16/5). The
// grades' open flags live in the shared teacher selections, so they stay as they were left.
#include "attendance/LeaveStudentModel.h"
#include "platform/TableView.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"

#include <QPointer>
#include <functional>

#include "attendance/leave/LeaveStudentPanelView.h"

class LeaveStudentChooserScreen : public BaseScreen,
                                  private TableViewDataSource,
                                  private TableViewDelegate
{
    Q_OBJECT
public:
    using StudentBlock = std::function<void(const LeaveStudentModel&)>;

    explicit LeaveStudentChooserScreen(QWidget* parent = nullptr);
    ~LeaveStudentChooserScreen() override;

    void returnStudentModel(StudentBlock block) { m_block = std::move(block); }
    TableView* tableView() const { return m_tableView; }
    LeaveStudentPanelView* tempView() const { return m_tempView; }

    // A tap on the header of grade section s.
    void gradeSeletorHeadViewDidSectionView(int section);
    // A tap on class row r of grade section s.
    void chooseClass(int section, int row);

protected:
    void viewDidLoad() override;

private:
    void takeSharedLists();
    void showStudents(const QList<LeaveStudentModel>& students);
    void removePanel(bool animated);
    void studentChosen(int index);

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    StudentBlock m_block;
    TableView* m_tableView = nullptr;
    TeacherSharedSelections::GradeList m_origionsArrays;
    TeacherSharedSelections::GradeList m_backupArrays;
    QList<LeaveStudentModel> m_classInAllStudentArrays;
    QPointer<LeaveStudentPanelView> m_tempView;
    bool m_loadingStudents = false;
};
