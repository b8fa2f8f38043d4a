/*
 * Converts one teacher between a reply map, the object and an archive map. Archiving writes under
 * the same keys the reply reader looks up, which lets fromArchive reuse fromDictionary and then
 * add only the pinyin.
 */
#include "messages/TeacherContactsInfo.h"

#include "messages/ContactArchiveWriter.h"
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
    // The writer is built over a, so the calls below fill the map that is returned. A key renamed
    // here must be renamed in fromDictionary too, or that field is lost on the way back.
    QVariantMap a;
    const ContactArchiveWriter put(a);
    put("real_name", real_name);
    put("tel", tel);
    put("pager", pager);
    put("uid", uid);
    put("roletype", roletype);
    put("gender", gender);
    put("is_class_teacher", is_class_teacher);
    put("img", img);
    put("img_thumbnail", img_thumbnail);
    m_pinYin.archiveInto(put);
    return a;
}

TeacherContactsInfo TeacherContactsInfo::fromArchive(const QVariantMap& a)
{
    // fromDictionary leaves m_pinYin in its default state, so the stored pinyin needs the separate
    // read that follows.
    TeacherContactsInfo t = fromDictionary(a);
    t.m_pinYin.readFrom(a);
    return t;
}

QString TeacherContactsInfo::pinYin() const
{
    return m_pinYin.of(real_name);
}

void TeacherContactsInfo::setPinYin(const QString& value)
{
    m_pinYin.set(value);
}
