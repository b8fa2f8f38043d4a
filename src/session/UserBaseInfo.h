#pragma once
// The account's profile from reply 3/2 (user name, e-mail, name, phone, avatar URLs),
// archived with the session. Safe to use from any thread; a null QString is none.
#include <QString>
#include <QVariantMap>
#include <memory>
#include <mutex>

class UserBaseInfo
{
public:
    UserBaseInfo() = default;
    UserBaseInfo(const UserBaseInfo&) = delete;
    UserBaseInfo& operator=(const UserBaseInfo&) = delete;

    // The mapper: each field from the key of the same name; a number becomes its decimal
    // text; a missing key or JSON null leaves the field unset.
    static std::shared_ptr<UserBaseInfo> fromDictionary(const QVariantMap& dictionary);

    // The archived form: fields under "_<name>" through the getters, none left out.
    void encodeWithCoder(QVariantMap& coder) const;
    static std::shared_ptr<UserBaseInfo> initWithCoder(const QVariantMap& coder);

    QString description() const;

    QString user_name() const; // unset: the empty text
    void setUser_name(const QString& value);
    QString mail() const; // unset: the empty text
    void setMail(const QString& value);
    QString real_name() const; // unset: the empty text
    void setReal_name(const QString& value);
    QString tel() const; // unset: the empty text
    void setTel(const QString& value);
    QString img() const;
    void setImg(const QString& value);
    QString img_thumbnail() const;
    void setImg_thumbnail(const QString& value);

private:
    struct Fields {
        QString user_name;
        QString mail;
        QString real_name;
        QString tel;
        QString img;
        QString img_thumbnail;
    };

    QString text(QString Fields::*field, bool emptyWhenUnset) const;
    void setText(QString Fields::*field, const QString& value);

    mutable std::mutex m_mutex;
    mutable Fields m_fields;
};
