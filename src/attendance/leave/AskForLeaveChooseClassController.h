#pragma once
// Where a teacher picks the one student a leave note is written for: the teacher's classes by
// grade, a grade unfolding to its classes, a class opening a panel of its students (16/5). The
// grades' open flags live in the shared teacher selections, so they stay as they were left.
#include "attendance/ClassInStudentInfoModel.h"
#include "platform/TableView.h"
#include "session/TeacherPermissionAllInfo.h"
#include "ui/BaseViewController.h"

#include <QPointer>
#include <functional>

#include "attendance/leave/AskChooseStudentView.h"

class AskForLeaveChooseClassController : public BaseViewController,
                                         private TableViewDataSource,
                                         private TableViewDelegate
{
    Q_OBJECT
public:
    using StudentBlock = std::function<void(const ClassInStudentInfoModel&)>;

    explicit AskForLeaveChooseClassController(QWidget* parent = nullptr);
    ~AskForLeaveChooseClassController() override;

    void returnStudentModel(StudentBlock block) { m_block = std::move(block); }
    TableView* tableView() const { return m_tableView; }
    AskChooseStudentView* tempView() const { return m_tempView; }

    // A tap on the header of grade section s.
    void gradeSeletorHeadViewDidSectionView(int section);
    // A tap on class row r of grade section s.
    void chooseClass(int section, int row);

protected:
    void viewDidLoad() override;

private:
    void takeSharedLists();
    void showStudents(const QList<ClassInStudentInfoModel>& students);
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
    TeacherPermissionAllInfo::GradeList m_origionsArrays;
    TeacherPermissionAllInfo::GradeList m_backupArrays;
    QList<ClassInStudentInfoModel> m_classInAllStudentArrays;
    QPointer<AskChooseStudentView> m_tempView;
    bool m_loadingStudents = false;
};
