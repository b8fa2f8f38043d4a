/*
 * Makes the voice chat's requests and turns each reply into a typed result. A send is two steps:
 * uploadVoice gets an address for the audio, then deliverVoice hands that address over with 19/1;
 * sendVoiceMessage chains them. A failure before 19/1 is refused, because the terminal cannot have
 * the message, while a 19/1 without a clear answer is uncertain. findInHistory can then look for
 * the address in the 12/7 history.
 */
#include "terminal/voice/VoiceChatRequests.h"

#include "common/TerminalVoiceFiles.h"
#include "net/Connector.h"
#include "net/Request.h"
#include "platform/LogForm.h"
#include "terminal/TerminalLog.h"
#include "terminal/voice/VoiceChatFiles.h"
#include "write/AnswerOnce.h"

void VoiceChatRequests::terminalOfMessage(QObject* owner, const QVariant& originalId,
                                          ResultBlock<PushedTerminal> block)
{
    Request::send(owner, Request::make(19, 2, {{QStringLiteral("original_id"), originalId}}),
                  [block = std::move(block)](const Reply& reply) {
                      Result<PushedTerminal> result{std::nullopt, reply.error};
                      const QVariantMap context = reply.context().toMap();
                      const QString imei = context.value(QStringLiteral("imei")).toString();
                      // The imei goes on to name a folder, so an unusable one leaves the result
                      // without a value. The error may be empty then too: callers should test the
                      // value.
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
                                     ResultBlock<QList<TerminalVoiceMessageModel>> block,
                                     bool quietly)
{
    RequestOptions options;
    // A quiet fetch shows neither the wait indicator nor an error alert, for checks the user did
    // not ask for.
    options.useIndicator = !quietly;
    options.useErrorAlertView = !quietly;
    Request::send(owner, Request::make(12, 7, {{QStringLiteral("imei"), imei}}), std::move(options),
                  [block = std::move(block)](const Reply& reply) {
                      Result<QList<TerminalVoiceMessageModel>> result{std::nullopt, reply.error};
                      // An empty history is a value holding an empty list, and a failed fetch is
                      // no value. findInHistory needs that difference to tell No from Unknown.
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

void VoiceChatRequests::uploadVoice(const QString& imei, const QByteArray& amr,
                                    const QByteArray& wav,
                                    std::function<void(const std::optional<QString>& url)> block)
{
    // The callback and the early return share this one answer; if the callback is dropped without
    // running, the caller still hears nullopt.
    auto answer = answerOnce<std::optional<QString>>(std::move(block), std::nullopt);
    if (amr.isEmpty() || !VoiceChatFiles::isSafeImei(imei)) {
        // Nothing to send, or nowhere to keep its copy: nothing leaves the device.
        answer(std::nullopt);
        return;
    }
    Connector::uploadAudioWithAudio(amr, [imei, wav, answer](std::optional<QVariantMap> reply,
                                                             std::optional<Error> error) {
        // The reply carries two names: "Message" gives the local copy its name, and "Message2" is
        // the address that 19/1 hands over.
        const QString message =
            reply ? reply->value(QStringLiteral("Message")).toString() : QString();
        const QString url = reply ? reply->value(QStringLiteral("Message2")).toString() : QString();
        const QString copyName = VoiceChatFiles::sentCopyName(message);
        // Both names are required: an address whose "Message" cannot name a file counts as a
        // failed upload, and no 19/1 follows.
        if (error || copyName.isEmpty() || url.isEmpty()) {
            LPLOG(lcTerminal) << "voice upload failed:"
                              << platform::logForm(reply ? *reply : QVariantMap());
            answer(std::nullopt);
            return;
        }
        // The copy lets the message play from the folder once the history lists it.
        const bool copied = TerminalVoiceFiles::writeDataWithIMEI(imei, copyName, wav);
        LPLOG(lcTerminal) << (copied ? "写入成功" : "写入失败");
        // A copy that could not be written is only logged: the audio is already uploaded, so the
        // send goes on.
        answer(url);
    });
}

void VoiceChatRequests::deliverVoice(const QString& imei, const QString& url, const QString& uid,
                                     bool showWait, WriteBlock block)
{
    const QVariantMap context{
        {QStringLiteral("imei"), imei}, {QStringLiteral("url"), url}, {QStringLiteral("uid"), uid}};
    // Dropped unrun, the request may still have gone: its outcome is unknown.
    auto answer = answerOnce<WriteResult>(std::move(block), WriteResult::uncertain());
    RequestOptions options;
    options.useIndicator = showWait;
    // No owner is given, so the request is not bound to a screen; a caller that needs that ties
    // its block first, as sendVoiceMessage does.
    Request::send(
        nullptr, Request::make(19, 1, context), std::move(options), [answer](const Reply& reply) {
            // The key's presence decides: a context of {"res": 0} is done, and one without "res"
            // is uncertain rather than refused, since the message may have been taken.
            answer(WriteResult::judge(reply, [](const QVariant& context) {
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
    // Here block runs before this method returns, so the caller must be ready for its answer at
    // the time of the call.
    if (amr.isEmpty() || !VoiceChatFiles::isSafeImei(imei)) {
        // Nothing to send, or nowhere to send it: nothing leaves the device.
        block(WriteResult::refused());
        return;
    }
    // Only the answer is tied to owner; the upload and 19/1 are started without it.
    WriteBlock tied = Request::tie(owner, std::move(block));
    uploadVoice(imei, amr, wav,
                [imei, uid, tied = std::move(tied)](const std::optional<QString>& url) {
                    if (!url) {
                        // No 19/1 has gone at this point, so sending again cannot give the
                        // terminal the message twice.
                        tied(WriteResult::refused());
                        return;
                    }
                    deliverVoice(imei, *url, uid, true, tied);
                });
}

// The same file may be listed under another address: "a/1.amr" and "b/1.amr" match by their last
// part, 1.amr.
bool VoiceChatRequests::isSameVoice(const QString& historyUrl, const QString& url)
{
    // Without this test an empty address would equal a history row that has no address.
    if (url.isEmpty()) {
        return false;
    }
    if (historyUrl == url) {
        return true;
    }
    const QString name = TerminalVoiceFiles::localNameOfUrl(url);
    // A last part that cannot name a file proves nothing, so such addresses match only when they
    // are equal in full.
    return TerminalVoiceFiles::isSafeName(name) &&
           TerminalVoiceFiles::localNameOfUrl(historyUrl) == name;
}

void VoiceChatRequests::findInHistory(const QString& imei, const QString& url,
                                      std::function<void(WriteFlow::Found found)> block,
                                      bool quietly)
{
    auto answer = answerOnce<WriteFlow::Found>(std::move(block), WriteFlow::Found::Unknown);
    voiceHistory(
        nullptr, imei,
        [url, answer](const Result<QList<TerminalVoiceMessageModel>>& result) {
            // A failed fetch must not read as No, which would say that the message is absent from
            // the history.
            if (!result.value) {
                answer(WriteFlow::Found::Unknown);
                return;
            }
            for (const TerminalVoiceMessageModel& m : *result.value) {
                if (isSameVoice(m.url, url)) {
                    answer(WriteFlow::Found::Yes);
                    return;
                }
            }
            // Reached only after every row of a fetched history was compared. An empty history
            // ends here, and so does an empty url, which matches no row.
            answer(WriteFlow::Found::No);
        },
        quietly);
}
