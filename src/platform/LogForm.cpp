/*
 * Renders nested variants as text by recursion: the QVariant overload picks the form by type and
 * the container overloads call it for each element. A list holding only the text a becomes "1
 * (\n\ta, \n)".
 */
#include "platform/LogForm.h"

namespace platform
{
QString logForm(const QVariantList& list)
{
    QString text = QString::number(list.size()) + QStringLiteral(" (\n");
    for (const QVariant& element : list) {
        text += QLatin1Char('\t') + logForm(element) + QStringLiteral(", \n");
    }
    return text + QLatin1Char(')');
}

QString logForm(const QVariantMap& map)
{
    QString text = QStringLiteral("{\t\n ");
    // QVariantMap iterates in ascending key order, so equal maps give equal text.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        text += QStringLiteral("\t \"") + it.key() + QStringLiteral("\" = ") + logForm(it.value()) +
                QStringLiteral(",\n");
    }
    return text + QLatin1Char('}');
}

QString logForm(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return logForm(value.toList());
    case QMetaType::QVariantMap:
        return logForm(value.toMap());
    // Copied into a map because a hash has no defined order.
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            map.insert(it.key(), it.value());
        }
        return logForm(map);
    }
    default:
        // Types without a string conversion come out as empty text.
        return value.toString();
    }
}
} // namespace platform
