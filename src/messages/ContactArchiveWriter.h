#pragma once
// Puts a contact's fields into the map the contact cache files keep, each under its own name,
// leaving out those that hold nothing (no value, or a null text).
#include <QVariantMap>

class ContactArchiveWriter
{
public:
    explicit ContactArchiveWriter(QVariantMap& archive) : m_archive(archive) {}

    void operator()(const char* key, const QVariant& value) const;

private:
    QVariantMap& m_archive;
};
