/*
 * Sends the requests of command group 12 and turns the replies into typed results. The two list
 * loads share a template that maps the dictionary to a model. A send is judged into a WriteResult
 * instead, and the load by id checks the dictionary before it builds a model.
 */
#include "messages/InternalMessageRequests.h"

#include "net/Request.h"

namespace
{

// T needs a static fromDictionary taking a QVariantMap. The error is passed on in either case, but
// the value is set only when a reply arrived, so the block must allow for a result without a
// model.
template <class T>
void sendMapped(QObject* owner, int command2, const QVariantMap& context, ResultBlock<T> block,
                bool quietly = false)
{
    RequestOptions options;
    // The options are built even for a loud call, so quietly = false asks for the overlay
    // explicitly.
    options.useIndicator = !quietly;
    Request::send(owner, Request::make(12, command2, context), std::move(options),
                  [block = std::move(block)](const Reply& reply) {
                      Result<T> result;
                      result.error = reply.error;
                      if (reply.reply) {
                          result.value = T::fromDictionary(reply.context().toMap());
                      }
                      if (block) {
                          block(result);
                      }
                  });
}

// Turns the answer to a send into done, refused or uncertain. A dictionary with "res" 57 is done
// and keeps the context for the caller; "res" 0, or no "res" at all, converts to 0 and is refused.
WriteResult judgeSend(const Reply& reply)
{
    return WriteResult::judge(reply, [](const QVariant& answer) {
        // An answer that is not a dictionary cannot say whether the message was stored, so it
        // counts as neither done nor refused.
        if (answer.typeId() != QMetaType::QVariantMap) {
            return WriteResult::uncertain();
        }
        const QVariantMap context = answer.toMap();
        // Any positive number is the stored message's id.
        return context.value(QStringLiteral("res")).toLongLong() > 0
                   ? WriteResult::done({}, context)
                   : WriteResult::refused();
    });
}

} // namespace

void InternalMessageRequests::getInternalMessageListWithParam(
    QObject* owner, const ConversationListParamModel& param,
    ResultBlock<ConversationListModel> block, bool quietly)
{
    sendMapped(owner, 1, param.toDictionary(), std::move(block), quietly);
}

void InternalMessageRequests::getMessageDetailWithParam(QObject* owner,
                                                        const ConversationPageParamModel& param,
                                                        ResultBlock<ConversationPageModel> block,
                                                        bool quietly)
{
    sendMapped(owner, 2, param.toDictionary(), std::move(block), quietly);
}

void InternalMessageRequests::sendMessageWithParam(QObject* owner,
                                                   const SendMessageParamModel& param,
                                                   WriteBlock block, bool quietly)
{
    RequestOptions options;
    options.useIndicator = !quietly;
    Request::send(owner, Request::make(12, 5, param.toDictionary()), std::move(options),
                  [block = std::move(block)](const Reply& reply) {
                      if (block) {
                          block(judgeSend(reply));
                      }
                  });
}

void InternalMessageRequests::getMEssageDetailWithMessageID(QObject* owner,
                                                            const QVariant& messageId,
                                                            ResultBlock<MessageDetailModel> block)
{
    // Does not use sendMapped, which would build a model of default values from a dictionary that
    // lacks the message.
    Request::send(owner, Request::make(12, 6, {{QStringLiteral("mes_id"), messageId}}),
                  [block = std::move(block)](const Reply& reply) {
                      Result<MessageDetailModel> result;
                      result.error = reply.error;
                      // Read before the reply is checked, because the condition below needs the
                      // keys.
                      const QVariantMap context = reply.context().toMap();
                      // A message the service does not have comes back without its sides.
                      if (reply.reply && (context.contains(QStringLiteral("uid_send")) ||
                                          context.contains(QStringLiteral("uid_get")))) {
                          result.value = MessageDetailModel::fromDictionary(context);
                      }
                      if (block) {
                          block(result);
                      }
                  });
}
