/*
 * Feeds a table in which a section number is also the index of a student in m_dicStudentArray.
 * Header taps arrive at didClickHeadView, which changes the open flags and reloads the table;
 * numberOfRows then turns each flag into one row or none. Buttons in the open row come back
 * through runAction, which looks the student up again by section.
 */
#include "attendance/StudentListTable.h"

#include "attendance/StudentActionsCell.h"
#include "attendance/StudentListHeaderView.h"
#include "attendance/StudentRowActions.h"
#include "platform/ViewController.h"

// The table view is the QObject parent, so this object is deleted along with the table it serves.
StudentListTable::StudentListTable(ViewController* screen, TableView* tableView)
    : QObject(tableView), m_screen(screen), m_tableView(tableView)
{
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    tableView->setSectionHeaderHeight(44);
    tableView->setRowHeight(50);
}

void StudentListTable::setRecords(const QList<StudentSwipeModel>& records)
{
    // The remembered section is kept, yet its record is now closed, so the next tap on it toggles
    // it open.
    m_dicStudentArray = records;
    for (auto& record : m_dicStudentArray) {
        record.open = false;
    }
    m_tableView->reloadData();
}

void StudentListTable::appendRecords(const QList<StudentSwipeModel>& records)
{
    // Adding at the end leaves the earlier indexes unchanged, so the remembered section still
    // means the same student.
    m_dicStudentArray.append(records);
    m_tableView->reloadData();
}

void StudentListTable::didClickHeadView(int section)
{
    if (section < 0 || section >= m_dicStudentArray.size()) {
        return;
    }
    // With 2 open, a tap on 5 closes 2, opens 5 and remembers 5. A second tap on 5 closes it but
    // leaves it remembered, so a third opens it again.
    if (section == m_saveLastOpenSection) {
        m_dicStudentArray[section].open = !m_dicStudentArray[section].open;
    } else {
        // After a refresh the last section may lie past the new records: nothing to close.
        if (m_saveLastOpenSection >= 0 && m_saveLastOpenSection < m_dicStudentArray.size()) {
            m_dicStudentArray[m_saveLastOpenSection].open = false;
        }
        m_dicStudentArray[section].open = true;
        m_saveLastOpenSection = section;
    }
    m_tableView->reloadData();
}

int StudentListTable::numberOfSections(TableView*)
{
    return int(m_dicStudentArray.size());
}

int StudentListTable::numberOfRows(TableView*, int section)
{
    return m_dicStudentArray.at(section).open ? 1 : 0;
}

TableViewCell* StudentListTable::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = StudentActionsCell::listCellWithTableView(tableView);
    cell->setState(m_dicStudentArray.at(indexPath.section));
    const int section = indexPath.section;
    // The callback holds the section and not the record, so runAction must check the range in case
    // the list has become shorter since.
    cell->returnButtonTheTypeAndStateBlock(
        [this, section](int action, const StudentSwipeModel&) { runAction(action, section); });
    return cell;
}

QWidget* StudentListTable::viewForHeader(TableView* tableView, int section)
{
    auto* header = StudentListHeaderView::listingNameHeaderViewWithTableView(tableView);
    header->setStatus(m_dicStudentArray.at(section));
    header->setSection(section);
    header->setDelegate([this](StudentListHeaderView*, int tapped) { didClickHeadView(tapped); });
    return header;
}

int StudentListTable::heightForHeader(TableView*, int)
{
    return 44;
}

void StudentListTable::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
}

void StudentListTable::runAction(int action, int section)
{
    if (section < 0 || section >= m_dicStudentArray.size()) {
        return;
    }
    const StudentSwipeModel& record = m_dicStudentArray.at(section);
    // Action 0 locates; every other code calls.
    if (action == 0) {
        StudentRowActions::locate(m_screen, record.IMEI);
    } else {
        StudentRowActions::call(m_screen, record.tel);
    }
}
