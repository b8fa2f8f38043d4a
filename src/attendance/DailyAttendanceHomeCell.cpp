/*
 * A reusable table row with one text label and a disclosure arrow.
 */
#include "attendance/DailyAttendanceHomeCell.h"

#include "platform/TableView.h"
#include "ui/Theme.h"

namespace
{
const QString kReuse = QStringLiteral("DailyAttendanceHome");
} // namespace

DailyAttendanceHomeCell::DailyAttendanceHomeCell(QWidget* parent)
    : TableViewCell(kReuse, Style::Default, parent), m_showLabel(new QLabel(contentView()))
{
    m_showLabel->setObjectName(QStringLiteral("showLabel"));
    m_showLabel->setStyleSheet(QStringLiteral("color: rgb(56, 56, 56);"));
    setAccessoryType(Accessory::DisclosureIndicator);
}

DailyAttendanceHomeCell*
DailyAttendanceHomeCell::attendanceHomeCellWithTableView(TableView* tableView)
{
    // Registering under the same key before dequeuing is what makes the static_cast valid: the
    // factory for this key creates this type.
    tableView->registerCell(kReuse, [] { return new DailyAttendanceHomeCell(); });
    return static_cast<DailyAttendanceHomeCell*>(tableView->dequeueReusableCell(kReuse));
}

void DailyAttendanceHomeCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Starts 15 in and ends 5 before the right edge: a content width of 320 gives a label of 300.
    // The max keeps the width from going negative below 20.
    m_showLabel->setGeometry(15, 0, std::max(0, contentView()->width() - 20),
                             contentView()->height());
}
