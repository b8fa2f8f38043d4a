#include "attendance/AttenceOneGradeView.h"

#include "attendance/AttendanceLook.h"
#include "attendance/AttendanceOneGradeCell.h"
#include "platform/ImageView.h"
#include "platform/RefreshControl.h"

#include <QVBoxLayout>

AttenceOneGradeView::AttenceOneGradeView(QWidget* parent)
    : QWidget(parent), m_tableView(new TableView(this))
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setRowHeight(68);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_tempImageView = AttendanceLook::makeEmptyImage(m_tableView);
    m_tableView->setRefreshHeader(RefreshControl::header([this] {
        if (m_refreshblock) {
            m_refreshblock();
        }
    }));
}

void AttenceOneGradeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_tempImageView) {
        m_tempImageView->setGeometry(m_tableView->geometry());
    }
}

void AttenceOneGradeView::setStatus(const QList<AttenceOneGradeStateModel>& status)
{
    m_status = status;
    if (!m_status.isEmpty() && m_tempImageView) {
        m_tempImageView->deleteLater();
        m_tempImageView = nullptr;
    }
    m_tableView->reloadData();
}

void AttenceOneGradeView::stopRefresh()
{
    if (RefreshControl* header = m_tableView->refreshHeader()) {
        header->endRefreshing();
    }
}

int AttenceOneGradeView::numberOfRows(TableView* tableView, int section)
{
    Q_UNUSED(tableView)
    Q_UNUSED(section)
    return int(m_status.size());
}

TableViewCell* AttenceOneGradeView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = AttendanceOneGradeCell::tableViewCell(tableView);
    cell->setState(m_status.at(indexPath.row));
    cell->returnButton([this](int kind, const AttenceOneGradeStateModel& student) {
        // The cell names locate 0 and call 1; the owner hears call 0 and locate 1.
        if (!m_block || (kind != 0 && kind != 1)) {
            return;
        }
        m_block(kind == 1 ? 0 : 1, student);
    });
    return cell;
}

void AttenceOneGradeView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
}
