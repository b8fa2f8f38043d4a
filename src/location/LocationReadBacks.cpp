#include "location/LocationReadBacks.h"

#include "location/net/MapLocationRequests.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "write/ReadBacks.h"

void registerLocationReadBacks()
{
    // A fence changed in its editor. Its delete (same subject) is a removal, with nothing to
    // compare: a fence gone reads as empty, which no change asks for.
    ReadBacks::add(
        {QStringLiteral("fence:*:*"),
         [](const QStringList&, const QList<QVariantMap>& requests) {
             return TerminalSettingsRequests::fenceStateAsked(requests);
         },
         [](const QStringList& parts, std::function<void(const std::optional<QString>&)> answer) {
             bool ok = false;
             const qint64 id = parts.value(2).toLongLong(&ok);
             if (!ok || parts.value(1).isEmpty()) {
                 answer(std::nullopt);
                 return;
             }
             TerminalSettingsRequests::readFenceState(parts.value(1), id, std::move(answer));
         }});
    // The terminal chosen on the map for a child: the IMEI it sent, and the one the service
    // lists as the child's default.
    ReadBacks::add(
        {QStringLiteral("caredchild:*:terminal"),
         [](const QStringList&, const QList<QVariantMap>& requests) {
             return ReadBacks::lastContext(requests, 7, 64)
                 .value_or(QVariantMap())
                 .value(QStringLiteral("imei"))
                 .toString();
         },
         [](const QStringList& parts, std::function<void(const std::optional<QString>&)> answer) {
             bool ok = false;
             const quint32 childId = parts.value(1).toUInt(&ok);
             if (!ok || childId == 0) {
                 answer(std::nullopt);
                 return;
             }
             MapLocationRequests::readDefaultTerminal(childId, std::move(answer));
         }});
    ReadBacks::addAct(QStringLiteral("terminal:*:listen"));
    ReadBacks::addAct(QStringLiteral("terminal:*:ring"));
}
