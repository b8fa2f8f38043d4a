#pragma once
// One state page of the dormitory results for several rooms: buildings as sections that open
// and close on a tap of their header, rooms as rows with their count in the page's state, and
// an optional whole-school header. It shows the lists its owner gives and reports taps and
// the pull-down through its callbacks; it requests nothing itself.
#include "attendance/TeacherSeacherResultTableHeadView.h"
#include "attendance/TeacherSearchDormiGroupModel.h"
#include "platform/TableView.h"

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/ImageView.h"

class DorimiAttenceStateResultView : public QWidget,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public TeacherSeacherResultTableHeadViewDelegate
{
    Q_OBJECT
public:
    using GroupList = QList<TeacherSearchDormiGroupModel>;

    explicit DorimiAttenceStateResultView(QWidget* parent = nullptr);

    void setOriginalA(const GroupList& groups) { m_originalA = groups; }
    const GroupList& originalA() const { return m_originalA; }
    void setBackupA(const GroupList& groups) { m_backupA = groups; }
    const GroupList& backupA() const { return m_backupA; }
    void setIndentity(int indentity) { m_indentity = indentity; }
    int indentity() const { return m_indentity; }
    // 1 shows the whole-school header first; reloads the table.
    void setAllClass(int allClass);
    int allClass() const { return m_allClass; }

    void returnDidHeaderView(std::function<void(int, const GroupList&)> block)
    {
        m_lookAllStudentBlock = std::move(block);
    }
    void
    returnDidTableHeaderView(std::function<void(int, const TeacherSearchDormiGroupModel&)> block)
    {
        m_lookGradeBlock = std::move(block);
    }
    void returnDidTableCell(std::function<void(int, const TeacherSearchDormiGroupModel&,
                                               const TeacherSearchDormiModel&)>
                                block)
    {
        m_lookClassBlock = std::move(block);
    }
    void returnRefrsh(std::function<void()> block) { m_block = std::move(block); }
    void stopPullDown();

    TableView* tableView() const { return m_tableView; }
    bool isEmptyImageShown() const { return m_tempImageView != nullptr; }
    // Opens or closes group i, as a tap on its header does.
    void toggleGroup(int i);

    // TableViewDataSource
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    // TableViewDelegate
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    // TeacherSeacherResultTableHeadViewDelegate
    void resultTableHeadView(TeacherSeacherResultTableHeadView* header, int section,
                             QPushButton* button) override;
    void didheadViewAllListing(QPushButton* button, int section) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int shift() const { return m_allClass == 1 ? 1 : 0; }

    GroupList m_originalA;
    GroupList m_backupA;
    int m_allClass = 0;
    int m_indentity = 0;
    std::function<void(int, const GroupList&)> m_lookAllStudentBlock;
    std::function<void(int, const TeacherSearchDormiGroupModel&)> m_lookGradeBlock;
    std::function<void(int, const TeacherSearchDormiGroupModel&, const TeacherSearchDormiModel&)>
        m_lookClassBlock;
    std::function<void()> m_block;
    TableView* m_tableView;
    QPointer<ImageView> m_tempImageView;
};
