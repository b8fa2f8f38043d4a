#include "session/UserBaseInfo.h"

#include "session/RecordField.h"

#include <array>

namespace
{
using Field = RecordField<UserBaseInfo>;

const std::array kFields = {
    Field::text("user_name", &UserBaseInfo::user_name, &UserBaseInfo::setUser_name),
    Field::text("mail", &UserBaseInfo::mail, &UserBaseInfo::setMail),
    Field::text("real_name", &UserBaseInfo::real_name, &UserBaseInfo::setReal_name),
    Field::text("tel", &UserBaseInfo::tel, &UserBaseInfo::setTel),
    Field::text("img", &UserBaseInfo::img, &UserBaseInfo::setImg),
    Field::text("img_thumbnail", &UserBaseInfo::img_thumbnail, &UserBaseInfo::setImg_thumbnail),
};
} // namespace

std::shared_ptr<UserBaseInfo> UserBaseInfo::fromDictionary(const QVariantMap& dictionary)
{
    auto info = std::make_shared<UserBaseInfo>();
    RecordFields::fill<UserBaseInfo>(*info, kFields, dictionary, QString());
    return info;
}

void UserBaseInfo::encodeWithCoder(QVariantMap& coder) const
{
    RecordFields::encode<UserBaseInfo>(*this, kFields, coder);
}

std::shared_ptr<UserBaseInfo> UserBaseInfo::initWithCoder(const QVariantMap& coder)
{
    auto info = std::make_shared<UserBaseInfo>();
    RecordFields::fill<UserBaseInfo>(*info, kFields, coder, QStringLiteral("_"));
    return info;
}

QString UserBaseInfo::description() const
{
    return RecordFields::jsonText(RecordFields::dictionary<UserBaseInfo>(*this, kFields));
}

QString UserBaseInfo::text(QString Fields::*field, bool emptyWhenUnset) const
{
    std::lock_guard lock(m_mutex);
    QString& value = m_fields.*field;
    if (value.isNull() && emptyWhenUnset) {
        value = QString("");
    }
    return value;
}

void UserBaseInfo::setText(QString Fields::*field, const QString& value)
{
    std::lock_guard lock(m_mutex);
    m_fields.*field = value;
}

QString UserBaseInfo::user_name() const
{
    return text(&Fields::user_name, true);
}
void UserBaseInfo::setUser_name(const QString& value)
{
    setText(&Fields::user_name, value);
}
QString UserBaseInfo::mail() const
{
    return text(&Fields::mail, true);
}
void UserBaseInfo::setMail(const QString& value)
{
    setText(&Fields::mail, value);
}
QString UserBaseInfo::real_name() const
{
    return text(&Fields::real_name, true);
}
void UserBaseInfo::setReal_name(const QString& value)
{
    setText(&Fields::real_name, value);
}
QString UserBaseInfo::tel() const
{
    return text(&Fields::tel, true);
}
void UserBaseInfo::setTel(const QString& value)
{
    setText(&Fields::tel, value);
}
QString UserBaseInfo::img() const
{
    return text(&Fields::img, false);
}
void UserBaseInfo::setImg(const QString& value)
{
    setText(&Fields::img, value);
}
QString UserBaseInfo::img_thumbnail() const
{
    return text(&Fields::img_thumbnail, false);
}
void UserBaseInfo::setImg_thumbnail(const QString& value)
{
    setText(&Fields::img_thumbnail, value);
}
