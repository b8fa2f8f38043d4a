/*
 * Keeps a contact's pinyin after the first conversion. m_known, not the text, tells whether there
 * is one, so an empty result is not worked out again.
 */
#include "messages/ContactPinYin.h"

#include "common/PinYin.h"
#include "messages/ContactArchiveWriter.h"

QString ContactPinYin::of(const QString& name) const
{
    // Once a value is known the name is ignored; a changed name needs a call to set.
    if (!m_known) {
        m_value = ::pinYin(name);
        m_known = true;
    }
    return m_value;
}

void ContactPinYin::set(const QString& value)
{
    m_value = value;
    m_known = true;
}

void ContactPinYin::archiveInto(const ContactArchiveWriter& put) const
{
    if (m_known) {
        put("pinYin", m_value);
    }
}

void ContactPinYin::readFrom(const QVariantMap& archive)
{
    const auto it = archive.constFind(QStringLiteral("pinYin"));
    if (it != archive.cend() && it->typeId() == QMetaType::QString) {
        set(it->toString());
    }
}
