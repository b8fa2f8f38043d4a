#pragma once
// 18/14: clears the current identity's unread count of one message type, as every feature's
// list does when it opens. Nothing is shown either way: the count is cosmetic.
#include "net/Reply.h"

#include <QObject>

class UnreadClearRequests
{
public:
    UnreadClearRequests() = delete;

    // The block, when given, runs later, never inside the call, while owner lives: the value
    // says whether the service cleared the count ("res" 1); none when no reply arrived.
    static void requestRemoveNotiTipsNumber(QObject* owner, qint64 messageType,
                                            ResultBlock<bool> block = {});
};
