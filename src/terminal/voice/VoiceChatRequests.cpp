#include "terminal/voice/VoiceChatRequests.h"

#include "common/TerminalVoiceFiles.h"
#include "net/Connector.h"
#include "net/Request.h"
#include "terminal/TerminalLog.h"
#include "terminal/voice/VoiceChatFiles.h"

#include <QPointer>

void VoiceChatRequests::terminalOfMessage(QObject* owner, const QVariant& originalId,
                                          ResultBlock<PushedTerminal> block)
{
    Request::send(owner, Request::make(19, 2, {{QStringLiteral("original_id"), originalId}}),
                  [block = std::move(block)](const Reply& reply) {
                      Result<PushedTerminal> result{std::nullopt, reply.error};
                      const QVariantMap context = reply.context().toMap();
                      const QString imei = context.value(QStringLiteral("imei")).toString();
                      if (reply.reply && VoiceChatFiles::isSafeImei(imei)) {
                          result.value = PushedTerminal{
                              imei, context.value(QStringLiteral("real_name")).toString()};
                      } else if (reply.reply) {
                          LPLOG(lcTerminal) << "19/2 without a usable imei:" << imei;
                      }
                      block(result);
                  });
}

void VoiceChatRequests::voiceHistory(QObject* owner, const QString& imei,
                                     ResultBlock<QList<TerminalVoiceMessageModel>> block)
{
    Request::send(owner, Request::make(12, 7, {{QStringLiteral("imei"), imei}}),
                  [block = std::move(block)](const Reply& reply) {
                      Result<QList<TerminalVoiceMessageModel>> result{std::nullopt, reply.error};
                      if (reply.reply) {
                          QList<TerminalVoiceMessageModel> rows;
                          for (const QVariant& row : reply.context().toList()) {
                              rows.append(TerminalVoiceMessageModel::fromDictionary(row.toMap()));
                          }
                          result.value = rows;
                      }
                      block(result);
                  });
}

void VoiceChatRequests::deliverVoice(QObject* owner, const QString& imei, const QString& url,
                                     const QString& uid, WriteBlock block)
{
    const QVariantMap context{
        {QStringLiteral("imei"), imei}, {QStringLiteral("url"), url}, {QStringLiteral("uid"), uid}};
    Request::send(
        owner, Request::make(19, 1, context), [block = std::move(block)](const Reply& reply) {
            block(WriteResult::judge(reply, [](const QVariant& context) {
                // Whatever its value, "res" means the service took the message.
                return context.toMap().contains(QStringLiteral("res")) ? WriteResult::done()
                                                                       : WriteResult::uncertain();
            }));
        });
}

void VoiceChatRequests::sendVoiceMessage(QObject* owner, const QString& imei, const QString& uid,
                                         const QByteArray& amr, const QByteArray& wav,
                                         WriteBlock block)
{
    if (amr.isEmpty() || !VoiceChatFiles::isSafeImei(imei)) {
        // Nothing to send, or nowhere to send it: nothing leaves the device.
        block(WriteResult::refused());
        return;
    }
    QPointer<QObject> guard(owner);
    Connector::uploadAudioWithAudio(amr, [guard, owner, imei, uid, wav, block = std::move(block)](
                                             std::optional<QVariantMap> reply,
                                             std::optional<Error> error) {
        if (owner && !guard) {
            return;
        }
        const QString message =
            reply ? reply->value(QStringLiteral("Message")).toString() : QString();
        const QString url = reply ? reply->value(QStringLiteral("Message2")).toString() : QString();
        const QString copyName = VoiceChatFiles::sentCopyName(message);
        if (error || copyName.isEmpty() || url.isEmpty()) {
            LPLOG(lcTerminal) << "voice upload failed:" << (reply ? *reply : QVariantMap());
            block(WriteResult::uncertain());
            return;
        }
        // The copy lets the message play from the folder once the history lists it.
        const bool copied = TerminalVoiceFiles::writeDataWithIMEI(imei, copyName, wav);
        LPLOG(lcTerminal) << (copied ? "写入成功" : "写入失败");
        deliverVoice(owner, imei, url, uid, block);
    });
}
