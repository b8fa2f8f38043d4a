/*
 * Turns the map of a list reply into typed rows. Conversations are appended in reply order unless
 * their pair of sides is already listed, and terminal rows go through setVoiceGetListEntity, which
 * filters them. A missing key reads as 0 or an empty list, so an incomplete reply gives an emptier
 * model, not an error.
 */
#include "messages/ConversationListModel.h"

#include "session/UniqueRows.h"

#include <QVariantList>

ConversationListModel ConversationListModel::fromDictionary(const QVariantMap& context)
{
    ConversationListModel m;
    m.pageindex = context.value("pageindex").toLongLong();
    // A conversation is the pair of sides it joins; the reply has no id of its own for it.
    QSet<QString> listed;
    for (const QVariant& row : context.value("messageGetListEntity").toList()) {
        InternalMessageModel message = InternalMessageModel::fromDictionary(row.toMap());
        // The separators keep neighbouring values apart: type 1 with uid 23 gives "1/23", type 12
        // with uid 3 gives "12/3".
        const QString sides = QStringLiteral("%1/%2/%3-%4/%5/%6")
                                  .arg(message.send_type)
                                  .arg(message.uid_send)
                                  .arg(message.uid_child_send)
                                  .arg(message.get_type)
                                  .arg(message.uid_get)
                                  .arg(message.uid_child_get);
        if (UniqueRows::isNew(listed, sides)) {
            m.messageGetListEntity.append(std::move(message));
        }
    }
    QList<ChatTerminalModel> voice;
    for (const QVariant& row : context.value("voiceGetListEntity").toList()) {
        voice.append(ChatTerminalModel::fromDictionary(row.toMap()));
    }
    m.setVoiceGetListEntity(voice);
    return m;
}

void ConversationListModel::setVoiceGetListEntity(const QList<ChatTerminalModel>& rows)
{
    // Clearing first makes a second call replace the earlier rows; rows must therefore not be
    // m_voice itself.
    m_voice.clear();
    for (const ChatTerminalModel& row : rows) {
        if (!row.imei.isEmpty()) {
            m_voice.append(row);
        }
    }
}
