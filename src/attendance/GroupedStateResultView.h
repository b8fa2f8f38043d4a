#pragma once
// One state page of the results for several units (classes or rooms): their groups (grades or
// buildings) as sections that open and close on a tap of their header, the units as rows with
// their count in the page's state, and an optional whole-school header. It shows the lists its
// owner gives and reports taps and the pull-down through its callbacks; it requests nothing
// itself. Unit is the row model, Cell the row it is shown in.
#include "attendance/GroupCountsModel.h"
#include "attendance/RefreshTablePage.h"
#include "attendance/StateGroupHeaderView.h"
#include "attendance/WholeSchoolStateHeaderView.h"
#include "platform/Archive.h"

#include <functional>

template <class Unit, class Cell>
class GroupedStateResultView : public RefreshTablePage, public StateGroupHeaderViewDelegate
{
public:
    using UnitModel = Unit;
    using Group = SearchGroup<Unit>;
    using GroupList = QList<Group>;

    void setOriginalA(const GroupList& groups) { m_originalA = groups; }
    const GroupList& originalA() const { return m_originalA; }
    void setBackupA(const GroupList& groups) { m_backupA = groups; }
    const GroupList& backupA() const { return m_backupA; }
    void setIndentity(int indentity) { m_indentity = indentity; }
    int indentity() const { return m_indentity; }
    // 1 shows the whole-school header first; reloads the table.
    void setAllClass(int allClass)
    {
        m_allClass = allClass;
        tableView()->reloadData();
    }
    int allClass() const { return m_allClass; }

    void returnDidHeaderView(std::function<void(int, const GroupList&)> block)
    {
        m_lookAllStudentBlock = std::move(block);
    }
    void returnDidTableHeaderView(std::function<void(int, const Group&)> block)
    {
        m_lookGradeBlock = std::move(block);
    }
    void returnDidTableCell(std::function<void(int, const Group&, const Unit&)> block)
    {
        m_lookClassBlock = std::move(block);
    }

    // Opens or closes group i, as a tap on its header does.
    void toggleGroup(int i)
    {
        if (i < 0 || i >= m_backupA.size()) {
            return;
        }
        Group& group = m_backupA[i];
        if (group.isOpen()) {
            group.group.clear();
            group.open = false;
        } else {
            group.open = true;
            if (group.group.isEmpty() && i < m_originalA.size()) {
                // Refilled from a deep copy of the owner's list, as the page never changes that.
                const auto copy =
                    Archive::decode(Archive::encode(m_originalA.at(i).encodeWithCoder()));
                group.group = Group::initWithCoder(copy.value_or(QVariantMap())).group;
            }
        }
        tableView()->reloadData();
    }

    // TableViewDataSource
    int numberOfSections(TableView* tableView) override
    {
        Q_UNUSED(tableView)
        // A later empty list leaves a blank table.
        if (!m_originalA.isEmpty()) {
            removeEmptyImage();
        }
        return int(m_backupA.size()) + shift();
    }

    int numberOfRows(TableView* tableView, int section) override
    {
        Q_UNUSED(tableView)
        const int i = section - shift();
        if (i < 0 || i >= m_backupA.size()) {
            return 0;
        }
        const Group& group = m_backupA.at(i);
        return group.isOpen() ? int(group.group.size()) : 0;
    }

    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override
    {
        Cell* cell = dequeueCell(tableView);
        const Group& group = m_backupA.at(indexPath.section - shift());
        cell->setStatus(group.group.at(indexPath.row));
        cell->setStudentStatus(m_indentity);
        return cell;
    }

    // TableViewDelegate
    QWidget* viewForHeader(TableView* tableView, int section) override
    {
        if (section == 0 && shift() == 1) {
            auto* header = WholeSchoolStateHeaderView::headerViewWithTableView(tableView);
            int sum = 0;
            for (const Group& group : m_originalA) {
                sum += StateGroupHeaderView::sumOf(group, m_indentity);
            }
            header->setAllNumebr(sum);
            header->returnSuccess([this] {
                if (m_lookAllStudentBlock) {
                    m_lookAllStudentBlock(m_indentity, m_originalA);
                }
            });
            return header;
        }
        auto* header = StateGroupHeaderView::headerViewWithTableView(tableView);
        header->setDelegate(this);
        header->setSection(section - shift());
        header->setIndentity(m_indentity);
        header->setStatus(m_backupA.at(section - shift()));
        if (section - shift() == m_turningSection) {
            header->setOpen(m_backupA.at(section - shift()).isOpen(), true);
        }
        return header;
    }

    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override
    {
        tableView->deselectRow(indexPath, false);
        const int i = indexPath.section - shift();
        if (i < 0 || i >= m_originalA.size() || !m_lookClassBlock) {
            return;
        }
        const Group& group = m_originalA.at(i);
        if (indexPath.row < group.group.size()) {
            m_lookClassBlock(m_indentity, group, group.group.at(indexPath.row));
        }
    }

    // StateGroupHeaderViewDelegate
    void resultTableHeadView(StateGroupHeaderView* header, int section,
                             QPushButton* button) override
    {
        Q_UNUSED(button)
        // The reload makes the group's header anew: the new one turns its arrow, as the tapped
        // one would have.
        Q_UNUSED(header)
        m_turningSection = section;
        toggleGroup(section);
        m_turningSection = -1;
    }

    void didheadViewAllListing(QPushButton* button, int section) override
    {
        Q_UNUSED(button)
        if (m_lookGradeBlock && section >= 0 && section < m_originalA.size()) {
            m_lookGradeBlock(m_indentity, m_originalA.at(section));
        }
    }

protected:
    explicit GroupedStateResultView(QWidget* parent) : RefreshTablePage(44, 44, parent) {}

    // A row of the table, taken from its reuse pool or made anew.
    virtual Cell* dequeueCell(TableView* tableView) = 0;

private:
    int shift() const { return m_allClass == 1 ? 1 : 0; }

    GroupList m_originalA;
    GroupList m_backupA;
    int m_allClass = 0;
    int m_indentity = 0;
    // The group whose header a tap is reloading: its new header turns its arrow.
    int m_turningSection = -1;
    std::function<void(int, const GroupList&)> m_lookAllStudentBlock;
    std::function<void(int, const Group&)> m_lookGradeBlock;
    std::function<void(int, const Group&, const Unit&)> m_lookClassBlock;
};
