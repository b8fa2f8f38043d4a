#pragma once
// The base of the screens whose contacts carry the action row (the contact books and the
// search): the row's text message goes to the composer and its internal message opens the chat.
#include "messages/PhoneCallCell.h"
#include "ui/BaseScreen.h"

class ContactListScreen : public BaseScreen, public PhoneCallCellDelegate
{
    Q_OBJECT
public:
    explicit ContactListScreen(QWidget* parent = nullptr) : BaseScreen(parent) {}

    void phoneCallCellLetterBtnCliked(PhoneCallCell* cell) override;
    void phoneCallCellMessageBtnCliked(PhoneCallCell* cell) override;
};
