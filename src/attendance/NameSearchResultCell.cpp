/*
 * Builds a search result row with the name on the left and the class on the right, and hands such
 * rows out through the table's reuse queue.
 */
#include "attendance/NameSearchResultCell.h"

#include "platform/TableView.h"
#include "ui/Theme.h"

namespace
{
const QString kReuse = QStringLiteral("detailListingChooseName");
} // namespace

NameSearchResultCell::NameSearchResultCell(QWidget* parent)
    : TableViewCell(kReuse, Style::Default, parent), m_nameLabel(new QLabel(contentView())),
      m_classNameLabel(new QLabel(contentView()))
{
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_classNameLabel->setObjectName(QStringLiteral("classNameLabel"));
    m_classNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_classNameLabel->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::kTextSecondary.name()));
    setAccessoryType(Accessory::DisclosureIndicator);
}

NameSearchResultCell* NameSearchResultCell::listNameCellWithTableView(TableView* tableView)
{
    tableView->registerCell(kReuse, [] { return new NameSearchResultCell(); });
    // The static_cast holds as long as this key is registered with this class's factory.
    return static_cast<NameSearchResultCell*>(tableView->dequeueReusableCell(kReuse));
}

void NameSearchResultCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // Each label gets half the row: at 320 wide the name spans 15 to 160 and the class 160 to 310.
    m_nameLabel->setGeometry(15, 0, w / 2 - 15, h);
    m_classNameLabel->setGeometry(w / 2, 0, w / 2 - 10, h);
}
