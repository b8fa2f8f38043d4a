/*
 * Converts a chat message between the service's dictionary and typed fields, and derives its
 * display time, first picture address and paging bound. Reading goes through small helpers that
 * leave a field at its header default when the key is missing or null. The optional fields keep
 * "absent" distinct from zero or empty text, and writing leaves their keys out again. The raw
 * server time is stored untouched and the shown forms are computed from it on demand.
 */
#include "messages/MessageDetailModel.h"

#include "common/PinYin.h"

#include <QRegularExpression>

namespace
{

// A missing or null key keeps the value the field already has, so a row without "send_id" stays at
// 1 and lays out as the user's own message.
void readInt(const QVariantMap& d, const char* key, qint64& field)
{
    const QVariant v = d.value(QLatin1String(key));
    if (v.isValid() && !v.isNull()) {
        field = v.toLongLong();
    }
}

void readText(const QVariantMap& d, const char* key, QString& field)
{
    const QVariant v = d.value(QLatin1String(key));
    if (v.isValid() && !v.isNull()) {
        field = v.toString();
    }
}

// Unlike readInt, this reports an absent key, so a group id of 0 differs from no group id.
std::optional<qint64> optionalInt(const QVariantMap& d, const char* key)
{
    const QVariant v = d.value(QLatin1String(key));
    if (!v.isValid() || v.isNull()) {
        return std::nullopt;
    }
    return v.toLongLong();
}

} // namespace

MessageDetailModel MessageDetailModel::fromDictionary(const QVariantMap& d)
{
    MessageDetailModel m;
    readInt(d, "source", m.source);
    readInt(d, "uid_get", m.uid_get);
    readInt(d, "get_type", m.get_type);
    readInt(d, "send_type", m.send_type);
    readInt(d, "get_id", m.get_id);
    readInt(d, "uid_send", m.uid_send);
    readInt(d, "need_update", m.need_update);
    readInt(d, "send_id", m.send_id);
    readInt(d, "needpager_update", m.needpager_update);
    readInt(d, "sestatusnd_id", m.sestatusnd_id);
    readText(d, "sendtime", m.m_sendtime);
    readText(d, "context", m.context);
    readText(d, "img", m.img);
    readText(d, "img_thumbnail", m.img_thumbnail);
    readText(d, "to_name", m.to_name);
    readText(d, "uid_child_get", m.uid_child_get);
    readText(d, "uid_child_send", m.uid_child_send);
    m.get_gen_id = optionalInt(d, "get_gen_id");
    m.send_gen_id = optionalInt(d, "send_gen_id");
    // Goes through setPicurls so that the first picture's address is derived too. An absent key
    // must not become an empty text, or a text message would turn into a picture message.
    const QVariant pic = d.value(QStringLiteral("picurls"));
    if (pic.isValid() && !pic.isNull()) {
        m.setPicurls(pic.toString());
    }
    return m;
}

QVariantMap MessageDetailModel::toDictionary() const
{
    QVariantMap d{{"source", source},
                  {"uid_get", uid_get},
                  {"get_type", get_type},
                  {"send_type", send_type},
                  {"get_id", get_id},
                  {"uid_send", uid_send},
                  {"need_update", need_update},
                  {"send_id", send_id},
                  {"needpager_update", needpager_update},
                  {"sestatusnd_id", sestatusnd_id},
                  {"sendtime", m_sendtime},
                  {"context", context},
                  {"showTime", showTime},
                  {"img", img},
                  {"img_thumbnail", img_thumbnail}};
    // Inserted only when set: writing an empty value here would make fromDictionary read a text
    // message back as a picture.
    if (m_picurls) {
        d.insert("picurls", *m_picurls);
    }
    if (!to_name.isNull()) {
        d.insert("to_name", to_name);
    }
    if (get_gen_id) {
        d.insert("get_gen_id", *get_gen_id);
    }
    if (send_gen_id) {
        d.insert("send_gen_id", *send_gen_id);
    }
    return d;
}

QString MessageDetailModel::sendtime() const
{
    return translateTStrToTimeString(m_sendtime);
}

QString MessageDetailModel::compareTime() const
{
    // 16 characters end at the minute: "2015-05-05 12:22:22" gives "2015-05-05 12:22".
    return sendtime().left(16);
}

void MessageDetailModel::setPicurls(const std::optional<QString>& value)
{
    // Both members change together. "a.jpg,b.jpg" keeps the whole list and yields "a.jpg"; nullopt
    // clears the address as well.
    m_picurls = value;
    m_realPicURL = value ? QUrl(value->section(QLatin1Char(','), 0, 0)) : QUrl();
}

QString MessageDetailModel::getRealSendTime()
{
    if (!m_sendtime.contains(QLatin1Char('.'))) {
        m_sendtime.append(QLatin1Char('.'));
    }
    const QStringList parts = m_sendtime.split(QLatin1Char('.'));
    const QString whole = parts.value(0);
    const QString fraction = parts.value(1);
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // An empty or non-numeric fraction counts as 0, so "12:22:22" becomes "12:22:22.1".
    if (!digits.match(fraction).hasMatch()) {
        return QStringLiteral("%1.%2").arg(whole).arg(fraction.toInt() + 1);
    }
    // One unit of the last digit later, written with as many digits: "57.061" gives "57.062".
    // Counted as a plain number it would give "57.62", half a second late, and the messages of
    // that half second would never be fetched.
    const qsizetype width = fraction.size();
    const qint64 next = fraction.toLongLong() + 1;
    // The width grows only when every digit was 9, so "099" gives "100" here while "999" goes on
    // to the carry below.
    if (QString::number(next).size() <= width) {
        return QStringLiteral("%1.%2").arg(whole).arg(next, int(width), 10, QLatin1Char('0'));
    }
    // "...:57.999" carries into the next second.
    const bool t = whole.contains(QLatin1Char('T'));
    // The same form parses and prints the time, so a "T" or a blank between date and time survives
    // the carry: "2015-05-05T12:22:57.999" gives "2015-05-05T12:22:58.000".
    const QString form =
        t ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss") : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    const QDateTime second = QDateTime::fromString(whole, form);
    if (!second.isValid()) {
        return QStringLiteral("%1.%2").arg(whole).arg(next);
    }
    return QStringLiteral("%1.%2").arg(second.addSecs(1).toString(form),
                                       QString(int(width), QLatin1Char('0')));
}
