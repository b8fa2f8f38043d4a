#pragma once
// The pinyin a contact is found and sorted by: worked out from a name on first read and then
// kept, or set from outside (a cache file keeps it under "pinYin" once it is known).
#include <QString>
#include <QVariantMap>

class ContactArchiveWriter;

class ContactPinYin
{
public:
    // The pinyin of name, worked out only when none is known yet.
    QString of(const QString& name) const;
    void set(const QString& value);

    // Adds the pinyin to an archive once known; takes the one an archive holds as text.
    void archiveInto(const ContactArchiveWriter& put) const;
    void readFrom(const QVariantMap& archive);

private:
    mutable QString m_value;
    mutable bool m_known = false;
};
