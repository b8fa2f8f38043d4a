#pragma once
// The body of the two class choosers: the teacher's classes one section per grade, with a box
// on every grade and class and an all-grades box. It edits the shared grade lists of
// TeacherSharedSelections in place (the next opening shows the last confirmed choice); back
// puts back deep copies taken on entry, "完成" hands the chosen classes to the opener.
#include "platform/TableView.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"
#include "ui/GradeAndClassSelectorHeadView.h"

#include <functional>

class GradeClassChooserBase : public BaseScreen,
                              protected TableViewDataSource,
                              protected TableViewDelegate,
                              public GradeAndClassSelectorHeadViewDelegate
{
    Q_OBJECT
public:
    using ChooseBlock = std::function<void(const TeacherSharedSelections::ClassList& classes)>;

    TableView* tableView() const { return m_tableView; }
    TeacherSharedSelections::GradeList origionsArrays() const { return m_origionsArrays; }
    TeacherSharedSelections::GradeList backupArrays() const { return m_backupArrays; }
    TeacherSharedSelections::ClassList userChooseArrays() const { return m_userChooseArrays; }

    void navBarButtonItemAction(QObject* sender) override;
    // The answer: every class of a ticked grade, else the ticked classes of the grade.
    void joinClass();

    bool respondsToDidSectionView() const override { return true; }
    bool respondsToDidCheckBoxButton() const override { return true; }
    void gradeSeletorHeadView(GradeAndClassSelectorHeadView* headView, qint32 section) override;
    void gradeSeletorHeadView(GradeAndClassSelectorHeadView* headView, qint32 section,
                              Button* checkBoxButton) override;

protected:
    GradeClassChooserBase(const QString& title, bool loadsMissingLists, QWidget* parent);

    void viewDidLoad() override;
    void setChooseBlock(ChooseBlock block) { m_block = std::move(block); }

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

private:
    void takeLists();
    bool hasAllGrades() const { return m_backupArrays.size() > 1; }
    // The all-grades box is ticked exactly when every grade's box is.
    void changeAllGradeSelect();
    void changeAllChoose(bool choose);

    QString m_title;
    bool m_loadsMissingLists;
    bool m_listsTaken = false;
    TableView* m_tableView = nullptr;
    TeacherSharedSelections::GradeList m_origionsArrays;
    TeacherSharedSelections::GradeList m_backupArrays;
    TeacherSharedSelections::GradeList m_saveComeInorigionsArrays;
    TeacherSharedSelections::GradeList m_saveComeInbackupArrays;
    TeacherSharedSelections::ClassList m_userChooseArrays;
    ChooseBlock m_block;
    // The grade whose header was just tapped: the reload makes its header again, and the new
    // one shows the arrow's turn.
    int m_turningSection = -1;
};
