/*
 * Converts one parent's record between the service's dictionary, the archive form and JSON text.
 * Both directions use the same keys, so reading an archive is reading a dictionary and then
 * restoring the pinyin.
 */
#include "messages/ParentContactsInfoModel.h"

#include "messages/ContactArchiveWriter.h"
#include "session/ReplyValue.h"

#include <QJsonDocument>
#include <QJsonObject>

// Pinyin is not taken from the dictionary, even if it has such a key; only fromArchive restores
// it.
ParentContactsInfoModel ParentContactsInfoModel::fromDictionary(const QVariantMap& d)
{
    // A missing key reaches the converter as an invalid QVariant, so ReplyValue decides what an
    // absent field becomes.
    const auto text = [&d](const char* key) {
        return ReplyValue::textFrom(d.value(QLatin1String(key)));
    };
    const auto number = [&d](const char* key) {
        return ReplyValue::numberFrom(d.value(QLatin1String(key)));
    };
    ParentContactsInfoModel p;
    p.child_name = text("child_name");
    p.grade_name = text("grade_name");
    p.genearch_name = text("genearch_name");
    p.tel = text("tel");
    p.class_name = text("class_name");
    p.genearch_id = number("genearch_id");
    p.pager = number("pager");
    p.tel_published = number("tel_published");
    p.class_id = number("class_id");
    p.child_id = number("child_id");
    p.service_status = number("service_status");
    p.grade_id = number("grade_id");
    p.img = text("img");
    p.img_thumbnail = text("img_thumbnail");
    p.gen_id = number("gen_id");
    return p;
}

// The keys must match those in fromDictionary exactly: a field added in only one of the two is
// lost on the way through the archive.
QVariantMap ParentContactsInfoModel::toArchive() const
{
    QVariantMap a;
    const ContactArchiveWriter put(a);
    put("child_name", child_name);
    put("grade_name", grade_name);
    put("genearch_name", genearch_name);
    put("tel", tel);
    put("class_name", class_name);
    put("genearch_id", genearch_id);
    put("pager", pager);
    put("tel_published", tel_published);
    put("class_id", class_id);
    put("child_id", child_id);
    put("service_status", service_status);
    put("grade_id", grade_id);
    put("img", img);
    put("img_thumbnail", img_thumbnail);
    put("gen_id", gen_id);
    m_pinYin.archiveInto(put);
    return a;
}

ParentContactsInfoModel ParentContactsInfoModel::fromArchive(const QVariantMap& a)
{
    ParentContactsInfoModel p = fromDictionary(a);
    p.m_pinYin.readFrom(a);
    return p;
}

// The text holds everything the archive does, including the phone number and names, which matters
// wherever it is logged.
QString ParentContactsInfoModel::description() const
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(toArchive())).toJson(QJsonDocument::Compact));
}

QString ParentContactsInfoModel::pinYin() const
{
    return m_pinYin.of(child_name);
}

void ParentContactsInfoModel::setPinYin(const QString& value)
{
    m_pinYin.set(value);
}
