#pragma once
// 18/14: clears the current identity's unread count of one message type, as every feature's
// list does when it opens. Nothing is shown either way: the count is cosmetic.
#include "net/Reply.h"

#include <QtGlobal>

class NotiTipsRequest
{
public:
    NotiTipsRequest() = delete;

    // The block, when given, gets the reply (or the error) later, never inside the call.
    static void requestRemoveNotiTipsNumber(qint64 messageType, ReplyBlock block = {});
};
