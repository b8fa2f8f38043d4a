/*
 * Answers the action row's two buttons: one passes the cell's number to the text composer, the
 * other opens a chat for the parent or else the teacher the cell holds, and does nothing without
 * either.
 */
#include "messages/ContactListScreen.h"

#include "messages/ContactMessaging.h"

void ContactListScreen::phoneCallCellLetterBtnCliked(PhoneCallCell* cell)
{
    ContactMessaging::showMessageViewWithTel(cell->tel());
}

void ContactListScreen::phoneCallCellMessageBtnCliked(PhoneCallCell* cell)
{
    if (cell->parentContactsmodel()) {
        ContactMessaging::openChat(this,
                                   ContactMessaging::messageModelFor(*cell->parentContactsmodel()));
    } else if (cell->teacherContactsInfo()) {
        ContactMessaging::openChat(this,
                                   ContactMessaging::messageModelFor(*cell->teacherContactsInfo()));
    }
}
