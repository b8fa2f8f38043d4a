/*
 * Offers two buttons for one student record and reports a tap to the owner's block as an action
 * code with that record. setState decides which buttons can be used, and layoutSubviews places
 * them around the middle of the row.
 */
#include "attendance/StudentActionsCell.h"

#include "platform/TableView.h"
#include "ui/Theme.h"

namespace
{
// The constructor, the registration and the dequeue must all use this one identifier.
const QString kReuse = QStringLiteral("detailListing");

QPushButton* actionButton(const QString& title, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(name);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; }"
                       "QPushButton:disabled { background: rgb(200, 200, 200); }")
            .arg(Theme::kButton.name()));
    return button;
}
} // namespace

StudentActionsCell::StudentActionsCell(QWidget* parent)
    : TableViewCell(kReuse, Style::Default, parent),
      m_locationButton(
          actionButton(QStringLiteral("定位"), QStringLiteral("locationButton"), contentView())),
      m_contactsGenearButton(actionButton(QStringLiteral("联系家长"),
                                          QStringLiteral("contactsGenearButton"), contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(QColor(248, 248, 248));
    connect(m_locationButton, &QPushButton::clicked, this, [this] {
        // The record is read at the moment of the tap, so a reused row reports the student it
        // shows now.
        if (m_block) {
            m_block(0, m_state);
        }
    });
    connect(m_contactsGenearButton, &QPushButton::clicked, this, [this] {
        if (m_block) {
            m_block(1, m_state);
        }
    });
}

StudentActionsCell* StudentActionsCell::listCellWithTableView(TableView* tableView)
{
    tableView->registerCell(kReuse, [] { return new StudentActionsCell(); });
    // The cast relies on this identifier being registered with a factory that makes this class.
    return static_cast<StudentActionsCell*>(tableView->dequeueReusableCell(kReuse));
}

void StudentActionsCell::setState(const StudentSwipeModel& state)
{
    m_state = state;
    // Both states are assigned each time, so a button disabled for the last student comes back for
    // the next.
    m_locationButton->setEnabled(state.IMEI != 0);
    m_contactsGenearButton->setEnabled(state.tel.size() > 2);
}

void StudentActionsCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // Each button is at most 120 wide, with a gap of 30 between them. A width of 360 gives 120, at
    // x 45 and 195; a width of 240 gives 90, at x 15 and 135, with 15 left at each edge.
    const int bw = std::min(120, (w - 60) / 2);
    m_locationButton->setGeometry(w / 2 - bw - 15, (h - 30) / 2, bw, 30);
    m_contactsGenearButton->setGeometry(w / 2 + 15, (h - 30) / 2, bw, 30);
}
