/*
 * Shows three buttons side by side and hands the row's note to the callback of the one clicked.
 * The cell shares the note with its caller, and setStatus() both replaces it and decides which
 * buttons are enabled. Callbacks are set apart from the note, in any order, since both are looked
 * up at the click.
 */
#include "attendance/leave/ParentLeaveActionsCell.h"

#include "platform/Button.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

namespace
{

Button* actionButton(QWidget* parent, const char* name, const QString& title)
{
    auto* button = new Button(parent);
    button->setObjectName(QLatin1String(name));
    button->setTitle(title);
    button->setTitleColor(Theme::kBrand);
    button->setTitleColor(Theme::kPlaceholder, Button::ControlState::Disabled);
    return button;
}

} // namespace

ParentLeaveActionsCell::ParentLeaveActionsCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Theme::kBackground);
    m_deleteButton = actionButton(contentView(), "deleteButton", QStringLiteral("删除"));
    m_modifiButton = actionButton(contentView(), "modifiButton", QStringLiteral("修改"));
    m_contactButton = actionButton(contentView(), "contactButton", QStringLiteral("联系老师"));
    // Takes the callback's address because the callbacks are still empty in the constructor; a
    // copy made here would never see the ones set later.
    const auto call = [this](const NoteBlock* block) {
        if (*block && m_status) {
            (*block)(m_status);
        }
    };
    connect(m_deleteButton, &Button::clicked, this, [call, this] { call(&m_deleteBlock); });
    connect(m_modifiButton, &Button::clicked, this, [call, this] { call(&m_modifiBlock); });
    connect(m_contactButton, &Button::clicked, this, [call, this] { call(&m_contactBlock); });
}

ParentLeaveActionsCell*
ParentLeaveActionsCell::askForLeaveListCellWithTableView(TableView* tableView)
{
    // This function resets nothing on a reused cell, so setStatus() must follow to give it its
    // row's note.
    if (auto* cell =
            qobject_cast<ParentLeaveActionsCell*>(tableView->dequeueReusableCell(identifier()))) {
        return cell;
    }
    return new ParentLeaveActionsCell;
}

void ParentLeaveActionsCell::setStatus(std::shared_ptr<LeaveNoteModel> status)
{
    m_status = std::move(status);
    // A null note counts as not waiting; contact stays enabled even then, but its click does
    // nothing.
    const bool waiting = m_status && m_status->status == 0;
    m_deleteButton->setEnabled(waiting);
    m_modifiButton->setEnabled(waiting);
    m_contactButton->setEnabled(true);
}

void ParentLeaveActionsCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int third = contentView()->width() / 3;
    const int h = contentView()->height();
    m_deleteButton->setGeometry(0, 0, third, h);
    m_modifiButton->setGeometry(third, 0, third, h);
    // The last button takes the division's remainder: a width of 320 gives 106, 106 and 108.
    m_contactButton->setGeometry(2 * third, 0, contentView()->width() - 2 * third, h);
}
