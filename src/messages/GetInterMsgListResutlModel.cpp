/*
 * Turns a conversation list reply into typed rows; the voice rows are gathered first and then
 * passed through the setter, so that its IMEI filter applies to them.
 */
#include "messages/GetInterMsgListResutlModel.h"

#include <QVariantList>

GetInterMsgListResutlModel GetInterMsgListResutlModel::fromDictionary(const QVariantMap& context)
{
    GetInterMsgListResutlModel m;
    m.pageindex = context.value("pageindex").toLongLong();
    for (const QVariant& row : context.value("messageGetListEntity").toList()) {
        m.messageGetListEntity.append(InternalMessageModel::fromDictionary(row.toMap()));
    }
    QList<CGAllTerminalSelResult> voice;
    for (const QVariant& row : context.value("voiceGetListEntity").toList()) {
        voice.append(CGAllTerminalSelResult::fromDictionary(row.toMap()));
    }
    m.setVoiceGetListEntity(voice);
    return m;
}

void GetInterMsgListResutlModel::setVoiceGetListEntity(const QList<CGAllTerminalSelResult>& rows)
{
    m_voice.clear();
    for (const CGAllTerminalSelResult& row : rows) {
        // The stored list can be shorter than the one passed in: three rows, one of them without
        // an IMEI, leave two.
        if (!row.imei.isEmpty()) {
            m_voice.append(row);
        }
    }
}
