/*
 * Merges handler tables into one map and passes the result to a server. add gathers conflicts
 * instead of stopping at the first; installInto then either refuses with the whole list or
 * installs the pairs in the order they were first registered.
 */
#include "sandbox/HandlerRegistry.h"

#include "sandbox/SandboxLog.h"

namespace sandbox
{

void HandlerRegistry::add(const QString& source, const HandlerTable& table)
{
    for (const HandlerEntry& entry : table) {
        const QPair<int, int> pair{entry.command, entry.command2};
        const auto it = entries_.constFind(pair);
        if (it == entries_.cend()) {
            entries_.insert(pair, {source, entry.handler});
            order_.append(pair);
        } else if (entry.override) {
            // The pair already stands in order_, so it keeps its place there; appending it again
            // would install it twice.
            entries_.insert(pair, {source, entry.handler});
        } else {
            // The earlier entry stays in the map.
            conflicts_.append(
                QStringLiteral("command pair %1/%2 is registered twice: by \"%3\" and by \"%4\" "
                               "(mark the later entry as an override to replace the earlier)")
                    .arg(entry.command)
                    .arg(entry.command2)
                    .arg(it->source, source));
        }
    }
}

bool HandlerRegistry::installInto(SandboxServer& server) const
{
    if (!conflicts_.isEmpty()) {
        for (const QString& conflict : conflicts_) {
            qCCritical(lcSandbox).noquote() << "sandbox handler tables:" << conflict;
        }
        server.refuseToStart(conflicts_.join(QLatin1String("; ")));
        return false;
    }
    for (const QPair<int, int>& pair : order_) {
        server.setHandler(pair.first, pair.second, entries_.value(pair).handler);
    }
    return true;
}

} // namespace sandbox
