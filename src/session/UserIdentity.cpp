#include "session/UserIdentity.h"

#include "session/RecordField.h"

#include <algorithm>
#include <array>

namespace
{
using IdentityField = RecordField<UserIdentity>;

// Declared order of the fields; the mapper, the archive and log lines walk this table.
const std::array kIdentityFields = {
    IdentityField::text("user_name", &UserIdentity::user_name, &UserIdentity::setUser_name),
    IdentityField::number("radius", &UserIdentity::radius, &UserIdentity::setRadius),
    IdentityField::text("class_name", &UserIdentity::class_name, &UserIdentity::setClass_name),
    IdentityField::number("class_id", &UserIdentity::class_id, &UserIdentity::setClass_id),
    IdentityField::text("telephone", &UserIdentity::telephone, &UserIdentity::setTelephone),
    IdentityField::number("grade_type_id", &UserIdentity::grade_type_id,
                          &UserIdentity::setGrade_type_id),
    IdentityField::text("imei", &UserIdentity::imei, &UserIdentity::setImei),
    IdentityField::number("school_id", &UserIdentity::school_id, &UserIdentity::setSchool_id),
    IdentityField::text("study_num", &UserIdentity::study_num, &UserIdentity::setStudy_num),
    IdentityField::number("lng", &UserIdentity::lng, &UserIdentity::setLng),
    IdentityField::text("name", &UserIdentity::name, &UserIdentity::setName),
    IdentityField::text("child_name", &UserIdentity::child_name, &UserIdentity::setChild_name),
    IdentityField::text("school_name", &UserIdentity::school_name, &UserIdentity::setSchool_name),
    IdentityField::text("grade_name", &UserIdentity::grade_name, &UserIdentity::setGrade_name),
    IdentityField::number("gender", &UserIdentity::gender, &UserIdentity::setGender),
    IdentityField::number("birth", &UserIdentity::birth, &UserIdentity::setBirth),
    IdentityField::text("uid", &UserIdentity::uid, &UserIdentity::setUid),
    IdentityField::number("user_type", &UserIdentity::user_type, &UserIdentity::setUser_type),
    IdentityField::number("uid_child", &UserIdentity::uid_child, &UserIdentity::setUid_child),
    IdentityField::number("lat", &UserIdentity::lat, &UserIdentity::setLat),
    IdentityField::text("real_name", &UserIdentity::real_name, &UserIdentity::setReal_name),
    IdentityField::number("grade_id", &UserIdentity::grade_id, &UserIdentity::setGrade_id),
    IdentityField::number("agent_id", &UserIdentity::agent_id, &UserIdentity::setAgent_id),
    IdentityField::text("real_name_child", &UserIdentity::real_name_child,
                        &UserIdentity::setReal_name_child),
    IdentityField::number("is_boarding", &UserIdentity::is_boarding, &UserIdentity::setIs_boarding),
    IdentityField::number("status", &UserIdentity::status, &UserIdentity::setStatus),
    IdentityField::text("class_remark", &UserIdentity::class_remark,
                        &UserIdentity::setClass_remark),
};
} // namespace

std::shared_ptr<UserIdentity> UserIdentity::fromDictionary(const QVariantMap& dictionary)
{
    auto identity = std::make_shared<UserIdentity>();
    RecordFields::fill<UserIdentity>(*identity, kIdentityFields, dictionary, QString());
    return identity;
}

void UserIdentity::encodeWithCoder(QVariantMap& coder) const
{
    RecordFields::encode<UserIdentity>(*this, kIdentityFields, coder);
}

std::shared_ptr<UserIdentity> UserIdentity::initWithCoder(const QVariantMap& coder)
{
    auto identity = std::make_shared<UserIdentity>();
    RecordFields::fill<UserIdentity>(*identity, kIdentityFields, coder, QStringLiteral("_"));
    return identity;
}

QStringList UserIdentity::storageNames()
{
    QStringList names;
    names.reserve(qsizetype(kIdentityFields.size()));
    for (const auto& field : kIdentityFields) {
        names.append(QLatin1Char('_') + QLatin1String(field.name));
    }
    return names;
}

QVariantList UserIdentity::storedValues() const
{
    QVariantList values;
    values.reserve(qsizetype(kIdentityFields.size()));
    for (const auto& field : kIdentityFields) {
        values.append(field.get(*this));
    }
    return values;
}

std::shared_ptr<UserIdentity> UserIdentity::fromStoredValues(const QStringList& names,
                                                             const QVariantList& values)
{
    QVariantMap coder;
    const qsizetype count = std::min(names.size(), values.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (values.at(i).isValid()) {
            coder.insert(names.at(i), values.at(i));
        }
    }
    return initWithCoder(coder);
}

QString UserIdentity::description() const
{
    return RecordFields::jsonText(RecordFields::dictionary<UserIdentity>(*this, kIdentityFields));
}

quint64 UserIdentity::revision() const
{
    std::lock_guard lock(m_mutex);
    return m_revision;
}

QString UserIdentity::text(QString Fields::*field, bool emptyWhenUnset) const
{
    std::lock_guard lock(m_mutex);
    QString& value = m_fields.*field;
    if (value.isNull() && emptyWhenUnset) {
        value = QString("");
        ++m_revision;
    }
    return value;
}

void UserIdentity::setText(QString Fields::*field, const QString& value)
{
    std::lock_guard lock(m_mutex);
    QString& stored = m_fields.*field;
    if (stored != value || stored.isNull() != value.isNull()) {
        stored = value;
        ++m_revision;
    }
}

QVariant UserIdentity::number(QVariant Fields::*field, bool zeroWhenUnset) const
{
    std::lock_guard lock(m_mutex);
    QVariant& value = m_fields.*field;
    if (!value.isValid() && zeroWhenUnset) {
        value = QVariant::fromValue(qint64(0));
        ++m_revision;
    }
    return value;
}

void UserIdentity::setNumber(QVariant Fields::*field, const QVariant& value)
{
    const QVariant number = ReplyValue::numberFrom(value);
    std::lock_guard lock(m_mutex);
    QVariant& stored = m_fields.*field;
    if (stored != number || stored.typeId() != number.typeId()) {
        stored = number;
        ++m_revision;
    }
}

QString UserIdentity::user_name() const
{
    return text(&Fields::user_name, true);
}
void UserIdentity::setUser_name(const QString& value)
{
    setText(&Fields::user_name, value);
}
QVariant UserIdentity::radius() const
{
    return number(&Fields::radius, false);
}
void UserIdentity::setRadius(const QVariant& value)
{
    setNumber(&Fields::radius, value);
}
QString UserIdentity::class_name() const
{
    return text(&Fields::class_name, false);
}
void UserIdentity::setClass_name(const QString& value)
{
    setText(&Fields::class_name, value);
}
QVariant UserIdentity::class_id() const
{
    return number(&Fields::class_id, false);
}
void UserIdentity::setClass_id(const QVariant& value)
{
    setNumber(&Fields::class_id, value);
}
QString UserIdentity::telephone() const
{
    return text(&Fields::telephone, false);
}
void UserIdentity::setTelephone(const QString& value)
{
    setText(&Fields::telephone, value);
}
QVariant UserIdentity::grade_type_id() const
{
    return number(&Fields::grade_type_id, true);
}
void UserIdentity::setGrade_type_id(const QVariant& value)
{
    setNumber(&Fields::grade_type_id, value);
}
QString UserIdentity::imei() const
{
    return text(&Fields::imei, false);
}
void UserIdentity::setImei(const QString& value)
{
    setText(&Fields::imei, value);
}
QVariant UserIdentity::school_id() const
{
    return number(&Fields::school_id, true);
}
void UserIdentity::setSchool_id(const QVariant& value)
{
    setNumber(&Fields::school_id, value);
}
QString UserIdentity::study_num() const
{
    return text(&Fields::study_num, false);
}
void UserIdentity::setStudy_num(const QString& value)
{
    setText(&Fields::study_num, value);
}
QVariant UserIdentity::lng() const
{
    return number(&Fields::lng, false);
}
void UserIdentity::setLng(const QVariant& value)
{
    setNumber(&Fields::lng, value);
}
QString UserIdentity::name() const
{
    return text(&Fields::name, false);
}
void UserIdentity::setName(const QString& value)
{
    setText(&Fields::name, value);
}
QString UserIdentity::child_name() const
{
    return text(&Fields::child_name, true);
}
void UserIdentity::setChild_name(const QString& value)
{
    setText(&Fields::child_name, value);
}
QString UserIdentity::school_name() const
{
    return text(&Fields::school_name, false);
}
void UserIdentity::setSchool_name(const QString& value)
{
    setText(&Fields::school_name, value);
}
QString UserIdentity::grade_name() const
{
    return text(&Fields::grade_name, false);
}
void UserIdentity::setGrade_name(const QString& value)
{
    setText(&Fields::grade_name, value);
}
QVariant UserIdentity::gender() const
{
    return number(&Fields::gender, false);
}
void UserIdentity::setGender(const QVariant& value)
{
    setNumber(&Fields::gender, value);
}
QVariant UserIdentity::birth() const
{
    return number(&Fields::birth, false);
}
void UserIdentity::setBirth(const QVariant& value)
{
    setNumber(&Fields::birth, value);
}
QString UserIdentity::uid() const
{
    return text(&Fields::uid, false);
}
void UserIdentity::setUid(const QString& value)
{
    setText(&Fields::uid, value);
}
QVariant UserIdentity::user_type() const
{
    return number(&Fields::user_type, false);
}
void UserIdentity::setUser_type(const QVariant& value)
{
    setNumber(&Fields::user_type, value);
}
QVariant UserIdentity::uid_child() const
{
    return number(&Fields::uid_child, true);
}
void UserIdentity::setUid_child(const QVariant& value)
{
    setNumber(&Fields::uid_child, value);
}
QVariant UserIdentity::lat() const
{
    return number(&Fields::lat, false);
}
void UserIdentity::setLat(const QVariant& value)
{
    setNumber(&Fields::lat, value);
}
QString UserIdentity::real_name() const
{
    return text(&Fields::real_name, true);
}
void UserIdentity::setReal_name(const QString& value)
{
    setText(&Fields::real_name, value);
}
QVariant UserIdentity::grade_id() const
{
    return number(&Fields::grade_id, true);
}
void UserIdentity::setGrade_id(const QVariant& value)
{
    setNumber(&Fields::grade_id, value);
}
QVariant UserIdentity::agent_id() const
{
    return number(&Fields::agent_id, false);
}
void UserIdentity::setAgent_id(const QVariant& value)
{
    setNumber(&Fields::agent_id, value);
}
QString UserIdentity::real_name_child() const
{
    return text(&Fields::real_name_child, true);
}
void UserIdentity::setReal_name_child(const QString& value)
{
    setText(&Fields::real_name_child, value);
}
QVariant UserIdentity::is_boarding() const
{
    return number(&Fields::is_boarding, false);
}
void UserIdentity::setIs_boarding(const QVariant& value)
{
    setNumber(&Fields::is_boarding, value);
}
QVariant UserIdentity::status() const
{
    return number(&Fields::status, false);
}
void UserIdentity::setStatus(const QVariant& value)
{
    setNumber(&Fields::status, value);
}
QString UserIdentity::class_remark() const
{
    return text(&Fields::class_remark, false);
}
void UserIdentity::setClass_remark(const QString& value)
{
    setText(&Fields::class_remark, value);
}
