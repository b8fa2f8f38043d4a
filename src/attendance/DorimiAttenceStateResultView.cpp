#include "attendance/DorimiAttenceStateResultView.h"

#include "attendance/AttendanceLook.h"
#include "attendance/DomiRoomShowCell.h"
#include "attendance/LookAllStudentListingStateHeadView.h"
#include "platform/Archive.h"
#include "platform/ImageView.h"
#include "platform/RefreshControl.h"

#include <QVBoxLayout>

DorimiAttenceStateResultView::DorimiAttenceStateResultView(QWidget* parent)
    : QWidget(parent), m_tableView(new TableView(this))
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setRowHeight(44);
    m_tableView->setSectionHeaderHeight(44);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_tempImageView = AttendanceLook::makeEmptyImage(m_tableView);
    m_tableView->setRefreshHeader(RefreshControl::header([this] {
        if (m_block) {
            m_block();
        }
    }));
}

void DorimiAttenceStateResultView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_tempImageView) {
        m_tempImageView->setGeometry(m_tableView->geometry());
    }
}

void DorimiAttenceStateResultView::setAllClass(int allClass)
{
    m_allClass = allClass;
    m_tableView->reloadData();
}

void DorimiAttenceStateResultView::stopPullDown()
{
    if (RefreshControl* header = m_tableView->refreshHeader()) {
        header->endRefreshing();
    }
}

int DorimiAttenceStateResultView::numberOfSections(TableView* tableView)
{
    Q_UNUSED(tableView)
    // The picture goes with the first data and does not come back: a later empty list leaves
    // a blank table.
    if (!m_originalA.isEmpty() && m_tempImageView) {
        m_tempImageView->deleteLater();
        m_tempImageView = nullptr;
    }
    return int(m_backupA.size()) + shift();
}

int DorimiAttenceStateResultView::numberOfRows(TableView* tableView, int section)
{
    Q_UNUSED(tableView)
    const int i = section - shift();
    if (i < 0 || i >= m_backupA.size()) {
        return 0;
    }
    const TeacherSearchDormiGroupModel& group = m_backupA.at(i);
    return group.isOpen() ? int(group.group.size()) : 0;
}

TableViewCell* DorimiAttenceStateResultView::cellForRow(TableView* tableView,
                                                        const IndexPath& indexPath)
{
    auto* cell = DomiRoomShowCell::roomShowCellWithTableView(tableView);
    const TeacherSearchDormiGroupModel& group = m_backupA.at(indexPath.section - shift());
    cell->setStatus(group.group.at(indexPath.row));
    cell->setStudentStatus(m_indentity);
    return cell;
}

QWidget* DorimiAttenceStateResultView::viewForHeader(TableView* tableView, int section)
{
    if (section == 0 && shift() == 1) {
        auto* header = LookAllStudentListingStateHeadView::headerViewWithTableView(tableView);
        int sum = 0;
        for (const TeacherSearchDormiGroupModel& group : m_originalA) {
            sum += TeacherSeacherResultTableHeadView::sumOf(group, m_indentity);
        }
        header->setAllNumebr(sum);
        header->returnSuccess([this] {
            if (m_lookAllStudentBlock) {
                m_lookAllStudentBlock(m_indentity, m_originalA);
            }
        });
        return header;
    }
    auto* header = TeacherSeacherResultTableHeadView::headerViewWithTableView(tableView);
    header->setDelegate(this);
    header->setSection(section - shift());
    header->setIndentity(m_indentity);
    header->setStatus(m_backupA.at(section - shift()));
    return header;
}

void DorimiAttenceStateResultView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    const int i = indexPath.section - shift();
    if (i < 0 || i >= m_originalA.size() || !m_lookClassBlock) {
        return;
    }
    const TeacherSearchDormiGroupModel& group = m_originalA.at(i);
    if (indexPath.row < group.group.size()) {
        m_lookClassBlock(m_indentity, group, group.group.at(indexPath.row));
    }
}

void DorimiAttenceStateResultView::toggleGroup(int i)
{
    if (i < 0 || i >= m_backupA.size()) {
        return;
    }
    TeacherSearchDormiGroupModel& group = m_backupA[i];
    if (group.isOpen()) {
        group.group.clear();
        group.open = false;
    } else {
        group.open = true;
        if (group.group.isEmpty() && i < m_originalA.size()) {
            // Refilled from a deep copy of the owner's list, as the page never changes that.
            const auto copy = Archive::decode(Archive::encode(m_originalA.at(i).encodeWithCoder()));
            group.group =
                TeacherSearchDormiGroupModel::initWithCoder(copy.value_or(QVariantMap())).group;
        }
    }
    m_tableView->reloadData();
}

void DorimiAttenceStateResultView::resultTableHeadView(TeacherSeacherResultTableHeadView* header,
                                                       int section, QPushButton* button)
{
    Q_UNUSED(button)
    const QPointer<TeacherSeacherResultTableHeadView> guard(header);
    toggleGroup(section);
    if (guard && section < m_backupA.size()) {
        guard->setOpen(m_backupA.at(section).isOpen(), true);
    }
}

void DorimiAttenceStateResultView::didheadViewAllListing(QPushButton* button, int section)
{
    Q_UNUSED(button)
    if (m_lookGradeBlock && section >= 0 && section < m_originalA.size()) {
        m_lookGradeBlock(m_indentity, m_originalA.at(section));
    }
}
