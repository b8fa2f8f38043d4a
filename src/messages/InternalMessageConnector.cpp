/*
 * Sends the requests of command group 12 and hands the answers to the callers' blocks. Three of
 * them share a template that turns the reply's dictionary into a model, while sending a message
 * gives the caller the bare Reply.
 */
#include "messages/InternalMessageConnector.h"

#include "net/Request.h"

namespace
{

template <class T>
void sendMapped(QObject* owner, int command2, const QVariantMap& context, ResultBlock<T> block)
{
    // The lambda owns the block, because the reply arrives after this call has returned.
    Request::send(owner, Request::make(12, command2, context),
                  [block = std::move(block)](const Reply& reply) {
                      Result<T> result;
                      result.error = reply.error;
                      // Without a reply the value stays as a fresh Result has it and the block
                      // still runs, so callers check the result before they use the model.
                      if (reply.reply) {
                          result.value = T::fromDictionary(reply.context().toMap());
                      }
                      if (block) {
                          block(result);
                      }
                  });
}

} // namespace

void InternalMessageConnector::getInternalMessageListWithParam(
    QObject* owner, const GetInternalMessageListParam& param,
    ResultBlock<GetInterMsgListResutlModel> block)
{
    sendMapped(owner, 1, param.toDictionary(), std::move(block));
}

void InternalMessageConnector::getMessageDetailWithParam(
    QObject* owner, const GetChatMessageListParamModel& param,
    ResultBlock<GetChatMessageListResultModel> block)
{
    sendMapped(owner, 2, param.toDictionary(), std::move(block));
}

void InternalMessageConnector::sendMessageWithParam(QObject* owner,
                                                    const SendMessageParamModel& param,
                                                    ReplyBlock block)
{
    Request::send(owner, Request::make(12, 5, param.toDictionary()), std::move(block));
}

void InternalMessageConnector::getMEssageDetailWithMessageID(QObject* owner,
                                                             const QVariant& messageId,
                                                             ResultBlock<MessageDetailModel> block)
{
    // The id goes out as the QVariant it came in, under a one-entry context.
    sendMapped(owner, 6, {{QStringLiteral("mes_id"), messageId}}, std::move(block));
}
