/*
 * Inserts one named field into the archive map; an empty but non-null text is kept.
 */
#include "messages/ContactArchiveWriter.h"

void ContactArchiveWriter::operator()(const char* key, const QVariant& value) const
{
    if (value.isValid() && !(value.typeId() == QMetaType::QString && value.isNull())) {
        m_archive.insert(QLatin1String(key), value);
    }
}
