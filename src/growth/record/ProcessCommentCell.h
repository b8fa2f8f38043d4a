#pragma once
// One comment row of a growth record: the writer's round head picture, name and time, the
// comment (a reply's "回复<name>" part in gray), a reply button and, where the user may
// delete the comment, a delete button.
#include "growth/record/commentModel.h"
#include "platform/TableViewCell.h"

#include <QPointer>
#include <functional>

#include "platform/Button.h"
#include "ui/GGButton.h"

class ProcessCommentCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "details_ comment _Cell";

    ProcessCommentCell();

    // The row's height for a comment.
    static int heightFor(const commentModel& comment);
    // The length of the gray name at the start of a reply ("回复<name>：..."): from position 2 up
    // to the first "：" (or ":"), or 0 when the text is no reply or has no colon.
    static int replyNameLength(const QString& comment);

    void setComment(const commentModel& comment, bool deletable, bool firstRow);
    commentModel comment() const { return m_comment; }
    GGButton* replyButton() const { return m_replyButton; }
    Button* deleteButton() const { return m_deleteButton; }

    void setOnReply(std::function<void(const commentModel&)> block)
    {
        m_onReply = std::move(block);
    }
    void setOnDelete(std::function<void(const commentModel&)> block)
    {
        m_onDelete = std::move(block);
    }

private:
    commentModel m_comment;
    QPointer<QWidget> m_content;
    QPointer<GGButton> m_replyButton;
    QPointer<Button> m_deleteButton;
    std::function<void(const commentModel&)> m_onReply;
    std::function<void(const commentModel&)> m_onDelete;
};
