#pragma once
// The request builder of the voice chat with a terminal: the terminal of a pushed message
// (19/2), the voice history (12/7), and sending one recorded message: the AMR upload, the
// sent copy of its WAV in the terminal's folder, then 19/1 that hands it to the terminal.
#include "messages/TerminalVoiceMessageModel.h"
#include "net/Reply.h"
#include "write/WriteResult.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class VoiceChatRequests
{
public:
    VoiceChatRequests() = delete;

    struct PushedTerminal {
        QString imei;
        QString real_name;
    };

    // 19/2: none when no reply came or its IMEI cannot name the terminal's folder.
    static void terminalOfMessage(QObject* owner, const QVariant& originalId,
                                  ResultBlock<PushedTerminal> block);
    // 12/7: the whole history; none when no reply came.
    static void voiceHistory(QObject* owner, const QString& imei,
                             ResultBlock<QList<TerminalVoiceMessageModel>> block);
    // Upload, sent copy and 19/1. Done when 19/1's context holds "res"; a missing reply, an
    // upload reply without a usable "Message" or "Message2", or a refused upload is not.
    static void sendVoiceMessage(QObject* owner, const QString& imei, const QString& uid,
                                 const QByteArray& amr, const QByteArray& wav, WriteBlock block);
    // 19/1 alone.
    static void deliverVoice(QObject* owner, const QString& imei, const QString& url,
                             const QString& uid, WriteBlock block);
};
