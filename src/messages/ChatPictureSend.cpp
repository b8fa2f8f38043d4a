/*
 * Uploads a picture, then routes the answer to a failure notice, the open chat's callback or the
 * closed chat's.
 */
#include "messages/ChatPictureSend.h"

#include "messages/InternalMessageLog.h"
#include "uicore/AlertPresenter.h"
#include "write/AnswerOnce.h"
#include "write/PictureUpload.h"

#include <QPointer>

void ChatPictureSend::send(QObject* chat, const QImage& image, SendOnChat onChat, SendOnChat closed)
{
    // Goes null if the chat is destroyed during the upload, which is what picks the callback
    // below.
    QPointer<QObject> open(chat);
    // An upload the request layer drops unrun answers as one that failed.
    auto uploaded = answerOnce<QString>(
        [open, onChat = std::move(onChat), closed = std::move(closed)](const QString& stored) {
            if (stored.isEmpty()) {
                AlertPresenter::shareInstance().showMessage(failedMessage());
                return;
            }
            // Keeps what precedes the first semicolon: "a.jpg;b.jpg" gives "a.jpg", and an answer
            // without one stays whole.
            const QString url = stored.section(QLatin1Char(';'), 0, 0);
            if (open) {
                onChat(url);
                return;
            }
            LPLOG(lcInternalMessage) << "chat closed: its picture goes on" << url;
            closed(url);
        },
        QString());
    PictureUpload::uploadToService(image, uploaded);
}
