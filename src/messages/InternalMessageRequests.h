#pragma once
// Requests of internal messages (group 12): the conversation list, a page of one
// conversation, a send and one message by id. Overlay and error alert on; blocks run on the
// main thread while owner lives, with no model when no reply arrived. A load sent quietly shows
// no overlay: one the user did not ask for, which the screen shows in its own way (a list's
// header) so that a silent service does not hold the screen while it waits.
#include "messages/ConversationListModel.h"
#include "messages/ConversationListParamModel.h"
#include "messages/ConversationPageModel.h"
#include "messages/ConversationPageParamModel.h"
#include "messages/MessageDetailModel.h"
#include "messages/SendMessageParamModel.h"
#include "net/Reply.h"
#include "write/WriteResult.h"

#include <QObject>

class InternalMessageRequests
{
public:
    InternalMessageRequests() = delete;

    static void getInternalMessageListWithParam(QObject* owner,
                                                const ConversationListParamModel& param,
                                                ResultBlock<ConversationListModel> block,
                                                bool quietly = false);
    static void getMessageDetailWithParam(QObject* owner, const ConversationPageParamModel& param,
                                          ResultBlock<ConversationPageModel> block,
                                          bool quietly = false);
    // Done when the service stored the message (a positive "res"), refused when it answered
    // otherwise or nothing left the device, uncertain when no answer came.
    // Quietly: with no overlay (the chat shows a send's state in its row).
    static void sendMessageWithParam(QObject* owner, const SendMessageParamModel& param,
                                     WriteBlock block, bool quietly = false);
    // No model and no error: the service does not have the message.
    static void getMEssageDetailWithMessageID(QObject* owner, const QVariant& messageId,
                                              ResultBlock<MessageDetailModel> block);
};
