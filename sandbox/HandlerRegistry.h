#pragma once
// Collects the handler tables of every feature before the service starts. A command pair
// registered by two tables is a fault of the tables, found here and not at the first request:
// the registry names the pair and both tables, and a server it installs into refuses to start.
// A later entry marked as an override replaces the earlier one instead.
#include "sandbox/HandlerEntry.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

namespace sandbox
{

class HandlerRegistry
{
public:
    // source names the table in the conflict messages (usually its feature).
    void add(const QString& source, const HandlerTable& table);

    // One line per refused registration; empty when the tables agree.
    QStringList conflicts() const { return conflicts_; }
    bool isValid() const { return conflicts_.isEmpty(); }
    int size() const { return int(entries_.size()); }

    // Installs every pair; with conflicts it logs each, installs nothing and makes the server
    // refuse to start. True when installed.
    bool installInto(SandboxServer& server) const;

private:
    struct Registered {
        QString source;
        SandboxServer::Handler handler;
    };
    QHash<QPair<int, int>, Registered> entries_;
    QList<QPair<int, int>> order_;
    QStringList conflicts_;
};

} // namespace sandbox
