#pragma once
// A picture a chat sends: its upload, then the message that carries its address. The upload
// runs to its end and the message follows it whatever screen shows by then: through the chat's
// own queue, which the chat shows, open or opened again. A picture that did not go is told,
// never dropped without a word.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class ChatPictureSend
{
public:
    ChatPictureSend() = delete;

    static QString failedMessage() { return QStringLiteral("图片发送失败"); }

    // The chat's own send of the uploaded picture's address.
    using SendOnChat = std::function<void(const QString& url)>;

    // onChat is called while the chat lives, closed once it has gone; either posts the
    // message with the address to the chat's queue.
    static void send(QObject* chat, const QImage& image, SendOnChat onChat, SendOnChat closed);
};
