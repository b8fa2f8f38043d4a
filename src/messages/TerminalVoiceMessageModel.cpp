/*
 * Fills a voice message from the signed-in user's details and then, for one from the service, from
 * a dictionary. Voice dates pass through setVoice_date(), so that messages can be ordered by
 * comparing the stored text.
 */
#include "messages/TerminalVoiceMessageModel.h"

#include "common/PinYin.h"
#include "session/BaseUser.h"
#include "session/UserBaseInfo.h"

TerminalVoiceMessageModel::TerminalVoiceMessageModel()
{
    if (const auto info = BaseUser::shareInstance().baseInfo()) {
        img_thumbnail = info->img_thumbnail();
        img = info->img();
        real_name = info->real_name();
    }
}

TerminalVoiceMessageModel TerminalVoiceMessageModel::fromDictionary(const QVariantMap& d)
{
    TerminalVoiceMessageModel m;
    // A missing key keeps the user's own picture set by the constructor, while a key that is
    // present replaces it, even with an empty text.
    if (d.contains("img_thumbnail")) {
        m.img_thumbnail = d.value("img_thumbnail").toString();
    }
    if (d.contains("img")) {
        m.img = d.value("img").toString();
    }
    if (d.contains("real_name")) {
        m.real_name = d.value("real_name").toString();
    }
    m.imei = d.value("imei").toString();
    m.url = d.value("url").toString();
    // Without this check a missing key would turn the default of 1 into 0.
    if (d.contains("is_to_app")) {
        m.is_to_app = d.value("is_to_app").toLongLong();
    }
    m.uid = d.value("uid").toLongLong();
    m.state = d.value("state").toInt();
    m.setVoice_date(d.value("voice_date").toString());
    return m;
}

void TerminalVoiceMessageModel::setVoice_date(const QString& value)
{
    m_voice_date = translateTStrToTimeString(value);
}
