#pragma once
// A picture a chat sends: its upload, then the message that carries its address. The upload
// runs to its end and the message follows it whatever screen shows by then: through the chat's
// own queue (a row with its send states) while the chat is open, else straight to the service,
// with no wait shown over another screen. A picture that did not go is told, never dropped
// without a word.
#include "messages/SendMessageParamModel.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class ChatPictureSend
{
public:
    ChatPictureSend() = delete;

    static QString failedMessage() { return QStringLiteral("图片发送失败"); }

    // The chat's own send of the uploaded picture's address; called only while the chat lives.
    using SendOnChat = std::function<void(const QString& url)>;

    // message: the send as the chat makes it for a picture; its address is filled in once the
    // picture is uploaded.
    static void send(QObject* chat, const QImage& image, const SendMessageParamModel& message,
                     SendOnChat sendOnChat);
};
