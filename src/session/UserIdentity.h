#pragma once
// One identity of the user (teacher, parent, student, agent or ordinary user at one school),
// filled from reply 3/3 and archived with the session. Safe to use from any thread.
//
// Texts are QStrings (a null QString is none); numbers are QVariants holding qint64 or
// double (an invalid QVariant is none). Getters of fields with an unset value other than
// none return that value and store it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>

class UserIdentity
{
public:
    UserIdentity() = default;
    UserIdentity(const UserIdentity&) = delete;
    UserIdentity& operator=(const UserIdentity&) = delete;

    // The mapper: each field from the key of the same name; numbers for texts become their
    // decimal text, texts for numbers are parsed; a missing key or JSON null leaves it unset.
    static std::shared_ptr<UserIdentity> fromDictionary(const QVariantMap& dictionary);

    // The archived form: fields under their storage names ("_uid", ...), through the getters,
    // none left out. Decoding sets each stored field through its setter.
    void encodeWithCoder(QVariantMap& coder) const;
    static std::shared_ptr<UserIdentity> initWithCoder(const QVariantMap& coder);

    // The fields by name, for log lines.
    QString description() const;
    // The archived form as a row, for a long list of identities stored as a table: the
    // storage names in their order, and an identity's values in that order (an invalid
    // QVariant where the archived form leaves the field out).
    static QStringList storageNames();
    QVariantList storedValues() const;
    static std::shared_ptr<UserIdentity> fromStoredValues(const QStringList& names,
                                                          const QVariantList& values);
    // Counts the changes of the fields (a getter that stores its unset value changes it too):
    // a saved copy whose count is the same is still the identity as it is.
    quint64 revision() const;

    QString user_name() const; // unset: the empty text
    void setUser_name(const QString& value);
    QVariant radius() const;
    void setRadius(const QVariant& value);
    QString class_name() const;
    void setClass_name(const QString& value);
    QVariant class_id() const;
    void setClass_id(const QVariant& value);
    QString telephone() const;
    void setTelephone(const QString& value);
    QVariant grade_type_id() const; // unset: 0
    void setGrade_type_id(const QVariant& value);
    QString imei() const;
    void setImei(const QString& value);
    QVariant school_id() const; // unset: 0
    void setSchool_id(const QVariant& value);
    QString study_num() const;
    void setStudy_num(const QString& value);
    QVariant lng() const;
    void setLng(const QVariant& value);
    QString name() const;
    void setName(const QString& value);
    QString child_name() const; // unset: the empty text
    void setChild_name(const QString& value);
    QString school_name() const;
    void setSchool_name(const QString& value);
    QString grade_name() const;
    void setGrade_name(const QString& value);
    QVariant gender() const;
    void setGender(const QVariant& value);
    QVariant birth() const;
    void setBirth(const QVariant& value);
    QString uid() const;
    void setUid(const QString& value);
    QVariant user_type() const;
    void setUser_type(const QVariant& value);
    QVariant uid_child() const; // unset: 0
    void setUid_child(const QVariant& value);
    QVariant lat() const;
    void setLat(const QVariant& value);
    QString real_name() const; // unset: the empty text
    void setReal_name(const QString& value);
    QVariant grade_id() const; // unset: 0
    void setGrade_id(const QVariant& value);
    QVariant agent_id() const;
    void setAgent_id(const QVariant& value);
    QString real_name_child() const; // unset: the empty text
    void setReal_name_child(const QString& value);
    QVariant is_boarding() const;
    void setIs_boarding(const QVariant& value);
    QVariant status() const;
    void setStatus(const QVariant& value);
    QString class_remark() const;
    void setClass_remark(const QString& value);

private:
    struct Fields {
        QString user_name;
        QVariant radius;
        QString class_name;
        QVariant class_id;
        QString telephone;
        QVariant grade_type_id;
        QString imei;
        QVariant school_id;
        QString study_num;
        QVariant lng;
        QString name;
        QString child_name;
        QString school_name;
        QString grade_name;
        QVariant gender;
        QVariant birth;
        QString uid;
        QVariant user_type;
        QVariant uid_child;
        QVariant lat;
        QString real_name;
        QVariant grade_id;
        QVariant agent_id;
        QString real_name_child;
        QVariant is_boarding;
        QVariant status;
        QString class_remark;
    };

    QString text(QString Fields::*field, bool emptyWhenUnset) const;
    void setText(QString Fields::*field, const QString& value);
    QVariant number(QVariant Fields::*field, bool zeroWhenUnset) const;
    void setNumber(QVariant Fields::*field, const QVariant& value);

    // The request layer reads school_id on worker threads while screens write on the main
    // thread; getters that store their unset value write too, so both sides lock.
    mutable std::mutex m_mutex;
    mutable Fields m_fields;
    mutable quint64 m_revision = 0;
};
