#pragma once
// The unfolded row of a note in the parent's leave list: delete and modify (waiting notes
// only) and the teachers' contacts.
#include "attendance/LeaveNoteModel.h"
#include "platform/TableViewCell.h"

#include <functional>
#include <memory>

class TableView;
class Button;

class ParentLeaveActionsCell : public TableViewCell
{
    Q_OBJECT
public:
    using NoteBlock = std::function<void(const std::shared_ptr<LeaveNoteModel>&)>;

    static QString identifier() { return QStringLiteral("GenearchAskForLeaveListCell"); }
    explicit ParentLeaveActionsCell(QWidget* parent = nullptr);
    static ParentLeaveActionsCell* askForLeaveListCellWithTableView(TableView* tableView);

    // Delete and modify are offered for a waiting note only.
    void setStatus(std::shared_ptr<LeaveNoteModel> status);
    void returnDeleteStatus(NoteBlock block) { m_deleteBlock = std::move(block); }
    void returnModifiStatus(NoteBlock block) { m_modifiBlock = std::move(block); }
    void returnContactStatus(NoteBlock block) { m_contactBlock = std::move(block); }

    Button* deleteButton() const { return m_deleteButton; }
    Button* modifiButton() const { return m_modifiButton; }
    Button* contactButton() const { return m_contactButton; }

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<LeaveNoteModel> m_status;
    NoteBlock m_deleteBlock;
    NoteBlock m_modifiBlock;
    NoteBlock m_contactBlock;
    Button* m_deleteButton = nullptr;
    Button* m_modifiButton = nullptr;
    Button* m_contactButton = nullptr;
};
