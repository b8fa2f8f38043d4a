/*
 * Builds a row of one dark label with a disclosure arrow and hands such rows out through the
 * table's reuse queue.
 */
#include "attendance/LabelRowCell.h"

#include "platform/TableView.h"
#include "ui/Theme.h"

namespace
{
const QString kReuse = QStringLiteral("DailyAttendanceHome");
} // namespace

LabelRowCell::LabelRowCell(QWidget* parent)
    : TableViewCell(kReuse, Style::Default, parent), m_showLabel(new QLabel(contentView()))
{
    m_showLabel->setObjectName(QStringLiteral("showLabel"));
    m_showLabel->setStyleSheet(QStringLiteral("color: rgb(56, 56, 56);"));
    setAccessoryType(Accessory::DisclosureIndicator);
}

LabelRowCell* LabelRowCell::attendanceHomeCellWithTableView(TableView* tableView)
{
    tableView->registerCell(kReuse, [] { return new LabelRowCell(); });
    // The static_cast relies on this key being registered with the LabelRowCell factory above.
    return static_cast<LabelRowCell*>(tableView->dequeueReusableCell(kReuse));
}

void LabelRowCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // At 320 wide the label spans 15 to 315; below 20 the width stops at 0.
    m_showLabel->setGeometry(15, 0, std::max(0, contentView()->width() - 20),
                             contentView()->height());
}
