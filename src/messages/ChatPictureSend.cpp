#include "messages/ChatPictureSend.h"

#include "messages/InternalMessageLog.h"
#include "messages/InternalMessageRequests.h"
#include "uicore/AlertPresenter.h"
#include "write/AnswerOnce.h"
#include "write/PictureUpload.h"

#include <QPointer>

void ChatPictureSend::send(QObject* chat, const QImage& image, const SendMessageParamModel& message,
                           SendOnChat sendOnChat)
{
    QPointer<QObject> open(chat);
    // An upload the request layer drops unrun answers as one that failed.
    auto uploaded = answerOnce<QString>(
        [open, message, sendOnChat = std::move(sendOnChat)](const QString& stored) {
            if (stored.isEmpty()) {
                AlertPresenter::shareInstance().showMessage(failedMessage());
                return;
            }
            const QString url = stored.section(QLatin1Char(';'), 0, 0);
            if (open) {
                sendOnChat(url);
                return;
            }
            LPLOG(lcInternalMessage) << "chat closed: its picture goes on" << url;
            SendMessageParamModel closed = message;
            closed.picurls = url;
            InternalMessageRequests::sendMessageWithoutScreen(closed, [](const WriteResult& r) {
                // Refused: surely not sent. An answer lost was told by the request layer; the
                // picture may have arrived, and the chat shows it when opened again.
                if (r.outcome == WriteOutcome::Refused) {
                    AlertPresenter::shareInstance().showMessage(failedMessage());
                }
            });
        },
        QString());
    PictureUpload::uploadToService(image, uploaded);
}
