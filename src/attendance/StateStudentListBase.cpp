/*
 * Assembles the shared list page: a label line on top, a table below, and a pager that loads the
 * students. A subclass supplies the ids and label through initializeDataSource and the request
 * through sendPage, and viewDidLoad calls them in that order.
 */
#include "attendance/StateStudentListBase.h"

#include "ui/Theme.h"

#include <QVBoxLayout>

StateStudentListBase::StateStudentListBase(const QString& title, QWidget* parent)
    : BaseScreen(parent), m_title(title)
{
}

void StateStudentListBase::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(m_title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_showLabel = new QLabel(this);
    m_showLabel->setObjectName(QStringLiteral("showLabel"));
    m_showLabel->setFixedHeight(36);
    m_showLabel->setContentsMargins(15, 0, 15, 0);
    m_showLabel->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;")
                                   .arg(Theme::kTextSecondary.name())
                                   .arg(Theme::kFontDetail));
    layout->addWidget(m_showLabel);
    auto* listHost = new QWidget(this);
    layout->addWidget(listHost, 1);
    // The kit gets no handlers from this screen, because StudentListTable is given the table view
    // instead.
    auto* kit = new ListScreenKit(listHost, nullptr, nullptr);
    m_tableView = kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_rows = new StudentListTable(this, m_tableView);
    // The label and table exist by now, so the subclass may write to them; its ids must be set
    // before the pager asks for a page.
    initializeDataSource();
    m_pager = new StudentPager(
        kit, m_rows,
        [this](QObject* owner, int pageIndex, bool refresh, ResultBlock<QVariantList> block) {
            sendPage(owner, pageIndex, refresh, std::move(block));
        });
    m_pager->start();
}
