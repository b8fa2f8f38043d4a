/*
 * Wraps a list kit whose table asks this page's subclass for its rows, and passes the pull-down on
 * to the owner's callback. The owner must call endPullDown to end the loading state.
 */
#include "attendance/RefreshTablePage.h"

#include "ui/ListScreenKit.h"

RefreshTablePage::RefreshTablePage(int rowHeight, int sectionHeaderHeight, QWidget* parent)
    : QWidget(parent), m_kit(new ListScreenKit(this, this, this))
{
    TableView* table = m_kit->tableView();
    table->setRowHeight(rowHeight);
    if (sectionHeaderHeight > 0) {
        table->setSectionHeaderHeight(sectionHeaderHeight);
    }
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The picture stays until a subclass calls removeEmptyImage.
    m_kit->showEmpty(true);
    m_kit->setLoadFirstPage([this] {
        // With no callback set, the pull-down starts no work.
        if (m_pullDownBlock) {
            m_pullDownBlock();
        }
    });
}

TableView* RefreshTablePage::tableView() const
{
    return m_kit->tableView();
}

bool RefreshTablePage::isEmptyImageShown() const
{
    return m_kit->isEmptyShown();
}

void RefreshTablePage::endPullDown()
{
    m_kit->endLoading(false);
}

void RefreshTablePage::removeEmptyImage()
{
    m_kit->showEmpty(false);
}
