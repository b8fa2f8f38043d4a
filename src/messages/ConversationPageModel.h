/*
 * Reads a page reply into its count, page index and converted message rows, without sorting or
 * filtering them.
 */
#pragma once
// One page of a conversation (reply 12/2), in the service's order.
#include "messages/MessageDetailModel.h"

#include <QList>
#include <QVariantList>

struct ConversationPageModel {
    qint64 count = 0;
    qint64 pageindex = 0;
    QList<MessageDetailModel> messageGetDetialEntityResult;

    static ConversationPageModel fromDictionary(const QVariantMap& context)
    {
        ConversationPageModel m;
        m.count = context.value("count").toLongLong();
        m.pageindex = context.value("pageindex").toLongLong();
        // The key is looked up exactly as spelt, "Detial" included; one that differs from the
        // reply's gives an empty list, not an error.
        for (const QVariant& row : context.value("messageGetDetialEntityResult").toList()) {
            m.messageGetDetialEntityResult.append(MessageDetailModel::fromDictionary(row.toMap()));
        }
        return m;
    }
};
