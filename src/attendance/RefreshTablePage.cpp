#include "attendance/RefreshTablePage.h"

#include "attendance/AttendanceLook.h"
#include "platform/RefreshControl.h"

#include <QVBoxLayout>

RefreshTablePage::RefreshTablePage(int rowHeight, int sectionHeaderHeight, QWidget* parent)
    : QWidget(parent), m_tableView(new TableView(this))
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setRowHeight(rowHeight);
    if (sectionHeaderHeight > 0) {
        m_tableView->setSectionHeaderHeight(sectionHeaderHeight);
    }
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_tempImageView = AttendanceLook::makeEmptyImage(m_tableView);
    m_tableView->setRefreshHeader(RefreshControl::header([this] {
        if (m_pullDownBlock) {
            m_pullDownBlock();
        }
    }));
}

void RefreshTablePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_tempImageView) {
        m_tempImageView->setGeometry(m_tableView->geometry());
    }
}

void RefreshTablePage::endPullDown()
{
    if (RefreshControl* header = m_tableView->refreshHeader()) {
        header->endRefreshing();
    }
}

void RefreshTablePage::removeEmptyImage()
{
    if (m_tempImageView) {
        m_tempImageView->deleteLater();
        m_tempImageView = nullptr;
    }
}
