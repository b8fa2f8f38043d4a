#pragma once
// The request builder of the voice chat with a terminal: the terminal of a pushed message
// (19/2), the voice history (12/7), and sending one recorded message: the AMR upload, the
// sent copy of its WAV in the terminal's folder, then 19/1 that hands it to the terminal.
// The upload and 19/1 are not tied to a screen: a send under way when its chat closes goes on,
// and answers once whatever happens, also when the request layer drops it unrun.
#include "messages/TerminalVoiceMessageModel.h"
#include "net/Reply.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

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
    // 12/7: the whole history; none when no reply came. quietly: without the progress overlay
    // and the request layer's alerts.
    static void voiceHistory(QObject* owner, const QString& imei,
                             ResultBlock<QList<TerminalVoiceMessageModel>> block,
                             bool quietly = false);
    // The upload and the sent copy: answers the address 19/1 hands over (the reply's
    // "Message2"); none when the upload failed, its reply lacks a usable "Message" or
    // "Message2", or it never answered. Without an address nothing reached the terminal.
    static void uploadVoice(const QString& imei, const QByteArray& amr, const QByteArray& wav,
                            std::function<void(const std::optional<QString>& url)> block);
    // 19/1 alone, with the progress overlay over the screen on top when showWait. Done when
    // its context holds "res"; uncertain when it may have gone without an answer.
    static void deliverVoice(const QString& imei, const QString& url, const QString& uid,
                             bool showWait, WriteBlock block);
    // Upload, sent copy and 19/1; only the answer is tied to owner. Done as deliverVoice says;
    // refused when nothing was sent or the upload failed, since 19/1 then never went.
    static void sendVoiceMessage(QObject* owner, const QString& imei, const QString& uid,
                                 const QByteArray& amr, const QByteArray& wav, WriteBlock block);
    // Whether the terminal's history (12/7) lists a message of this address: unknown when the
    // history did not come. quietly: as voiceHistory's.
    static void findInHistory(const QString& imei, const QString& url,
                              std::function<void(WriteFlow::Found found)> block,
                              bool quietly = false);
    // Whether a history row is the message that went with this address: the same address, or
    // the same file at its end.
    static bool isSameVoice(const QString& historyUrl, const QString& url);
};
