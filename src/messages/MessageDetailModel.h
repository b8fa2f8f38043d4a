#pragma once
// One chat message: a row of a conversation page (12/2), the message a push names (12/6), or a
// row the chat screen adds for a group send. Numbers are integers; a missing "picurls" marks a
// text message, any value (even an empty text) a picture message.
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

class MessageDetailModel
{
public:
    static MessageDetailModel fromDictionary(const QVariantMap& dictionary);
    QVariantMap toDictionary() const;

    qint64 source = 1;
    qint64 uid_get = 0;
    qint64 get_type = 0;
    qint64 send_type = 1;
    qint64 get_id = 0;
    qint64 uid_send = 0;
    qint64 need_update = 0;
    // Non-zero on the user's own messages; with get_id it identifies a row.
    qint64 send_id = 1;
    qint64 needpager_update = 0;
    qint64 sestatusnd_id = 0;
    QString context;
    QUrl thumbPicURL;
    bool showTime = false;
    QString img;
    QString img_thumbnail;
    QString to_name;
    QString uid_child_get;
    QString uid_child_send;
    std::optional<qint64> get_gen_id;
    std::optional<qint64> send_gen_id;

    // "yyyy-MM-dd HH:mm:ss": the raw server time with its "T" a blank, cut to 19 characters.
    QString sendtime() const;
    QString rawSendtime() const { return m_sendtime; }
    void setSendtime(const QString& value) { m_sendtime = value; }
    // sendtime() cut to the minute; equal texts share one time row.
    QString compareTime() const;

    const std::optional<QString>& picurls() const { return m_picurls; }
    void setPicurls(const std::optional<QString>& value);
    bool isPicture() const { return m_picurls.has_value(); }
    // The address before the first ",".
    QUrl realPicURL() const { return m_realPicURL; }

    // The paging bound of this message: the raw time with one added to its fraction (a time
    // without a fraction gets ".1"). A raw time without "." keeps the "." appended to it.
    QString getRealSendTime();

private:
    QString m_sendtime = QStringLiteral("2015-05-05 12:22:22");
    std::optional<QString> m_picurls;
    QUrl m_realPicURL;
};
