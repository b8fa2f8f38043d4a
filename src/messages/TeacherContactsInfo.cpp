#include "messages/TeacherContactsInfo.h"

#include "common/PinYin.h"
#include "session/ReplyValue.h"

TeacherContactsInfo TeacherContactsInfo::fromDictionary(const QVariantMap& d)
{
    TeacherContactsInfo t;
    t.real_name = ReplyValue::textFrom(d.value(QStringLiteral("real_name")));
    t.tel = ReplyValue::textFrom(d.value(QStringLiteral("tel")));
    t.pager = ReplyValue::numberFrom(d.value(QStringLiteral("pager")));
    t.uid = ReplyValue::numberFrom(d.value(QStringLiteral("uid")));
    t.roletype = ReplyValue::textFrom(d.value(QStringLiteral("roletype")));
    t.gender = ReplyValue::numberFrom(d.value(QStringLiteral("gender")));
    t.is_class_teacher = ReplyValue::numberFrom(d.value(QStringLiteral("is_class_teacher")));
    t.img = ReplyValue::textFrom(d.value(QStringLiteral("img")));
    t.img_thumbnail = ReplyValue::textFrom(d.value(QStringLiteral("img_thumbnail")));
    return t;
}

QVariantMap TeacherContactsInfo::toArchive() const
{
    QVariantMap a;
    const auto put = [&a](const char* key, const QVariant& value) {
        if (value.isValid() && !(value.typeId() == QMetaType::QString && value.isNull())) {
            a.insert(QLatin1String(key), value);
        }
    };
    put("real_name", real_name);
    put("tel", tel);
    put("pager", pager);
    put("uid", uid);
    put("roletype", roletype);
    put("gender", gender);
    put("is_class_teacher", is_class_teacher);
    put("img", img);
    put("img_thumbnail", img_thumbnail);
    if (m_hasPinYin) {
        put("pinYin", m_pinYin);
    }
    return a;
}

TeacherContactsInfo TeacherContactsInfo::fromArchive(const QVariantMap& a)
{
    TeacherContactsInfo t = fromDictionary(a);
    const auto it = a.constFind(QStringLiteral("pinYin"));
    if (it != a.cend() && it->typeId() == QMetaType::QString) {
        t.setPinYin(it->toString());
    }
    return t;
}

QString TeacherContactsInfo::pinYin() const
{
    if (!m_hasPinYin) {
        m_pinYin = ::pinYin(real_name);
        m_hasPinYin = true;
    }
    return m_pinYin;
}

void TeacherContactsInfo::setPinYin(const QString& value)
{
    m_pinYin = value;
    m_hasPinYin = true;
}
