#pragma once
// The conversation list reply (12/1): conversations, and terminal rows without the ones that
// carry no IMEI.
#include "messages/ChatTerminalModel.h"
#include "messages/InternalMessageModel.h"

#include <QList>

class ConversationListModel
{
public:
    static ConversationListModel fromDictionary(const QVariantMap& context);

    qint64 pageindex = 0;
    QList<InternalMessageModel> messageGetListEntity;

    const QList<ChatTerminalModel>& voiceGetListEntity() const { return m_voice; }
    // Keeps only the rows with a non-empty IMEI, in their order.
    void setVoiceGetListEntity(const QList<ChatTerminalModel>& rows);

private:
    QList<ChatTerminalModel> m_voice;
};
