#pragma once
// What a chat cell tells its screen: a tap on the bubble and a tap on the send-state button.
class CopyButton;
class MessageCell;

class MessageCellDelegate
{
public:
    virtual ~MessageCellDelegate() = default;
    virtual void messageCellContentBtnClicked(MessageCell* cell, CopyButton* button)
    {
        (void)cell;
        (void)button;
    }
    virtual void messageCellStatusBtnClick(MessageCell* cell, int status)
    {
        (void)cell;
        (void)status;
    }
};
