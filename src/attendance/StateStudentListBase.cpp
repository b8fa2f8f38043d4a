#include "attendance/StateStudentListBase.h"

#include "ui/Theme.h"

#include <QVBoxLayout>

StateStudentListBase::StateStudentListBase(const QString& title, QWidget* parent)
    : BaseViewController(parent), m_title(title)
{
}

void StateStudentListBase::viewDidLoad()
{
    BaseViewController::viewDidLoad();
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
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    layout->addWidget(m_tableView, 1);
    m_rows = new StudentListTable(this, m_tableView);
    initializeDataSource();
    m_pager = new StudentPager(
        m_tableView, m_rows,
        [this](QObject* owner, int pageIndex, bool refresh, ResultBlock<QVariantList> block) {
            sendPage(owner, pageIndex, refresh, std::move(block));
        });
    m_pager->start();
}
