#pragma once
// The class chooser of the compose screen's activity mode. It works on the shared grade lists
// of TeacherSharedSelections, so a choice confirmed here is what the next visit shows; the
// back button puts the lists back as they were when the screen opened.
#include "messages/DetailActivityModel.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "session/TeacherSharedSelections.h"
#include "ui/BaseScreen.h"
#include "ui/GradeAndClassSelectorHeadView.h"

#include <functional>

class ListScreenKit;
class QLabel;
class TableView;

class ComposeActivityClassChooserScreen : public BaseScreen,
                                          public TableViewDataSource,
                                          public TableViewDelegate,
                                          public GradeAndClassSelectorHeadViewDelegate
{
    Q_OBJECT
public:
    using ResultBlock =
        std::function<void(const TeacherSharedSelections::ClassList& classes, int flag)>;

    explicit ComposeActivityClassChooserScreen(QWidget* parent = nullptr);

    // 1 when an existing activity is edited.
    void setJugdeGoHere(int value) { m_jugdeGoHere = value; }
    void setStatus(std::shared_ptr<DetailActivityModel> status) { m_status = std::move(status); }
    // Nonzero once classes were chosen since the compose screen opened.
    void setMofify(int value) { m_mofify = value; }
    int mofify() const { return m_mofify; }
    void returnChooseClasses(ResultBlock block) { m_block = std::move(block); }

    TableView* tableView() const { return m_tableView; }
    // The displayed list (the shared one).
    TeacherSharedSelections::GradeList backupArrays() const { return m_backupArrays; }
    QLabel* failureLabel() const { return m_failureLabel; }

    // Applies the edited activity's classes to the displayed list.
    void preselect();
    void toggleGroup(int section);
    void checkGroup(int section);
    void tapRow(const IndexPath& indexPath);
    void navBarButtonItemAction(QObject* sender) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    bool respondsToDidSectionView() const override { return true; }
    bool respondsToDidCheckBoxButton() const override { return true; }
    void gradeSeletorHeadView(GradeAndClassSelectorHeadView* headView, qint32 section) override;
    void gradeSeletorHeadView(GradeAndClassSelectorHeadView* headView, qint32 section,
                              Button* checkBoxButton) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void takeLists(bool applyPreselection);
    bool hasAllGrades() const { return m_backupArrays.size() > 1; }
    int firstGrade() const { return hasAllGrades() ? 1 : 0; }
    void recheckAllGrades();
    static TeacherSharedSelections::GradeList deepCopy(const TeacherSharedSelections::GradeList& l);

    int m_jugdeGoHere = 0;
    std::shared_ptr<DetailActivityModel> m_status;
    int m_mofify = 0;
    ResultBlock m_block;
    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    QLabel* m_failureLabel = nullptr;
    TeacherSharedSelections::GradeList m_origionsArrays;
    TeacherSharedSelections::GradeList m_backupArrays;
    TeacherSharedSelections::GradeList m_saveComeInorigionsArrays;
    TeacherSharedSelections::GradeList m_saveComeInbackupArrays;
    bool m_loaded = false;
    // The grade whose header was just tapped: the reload makes its header again, and the new
    // one shows the arrow's turn.
    int m_turningSection = -1;
};
