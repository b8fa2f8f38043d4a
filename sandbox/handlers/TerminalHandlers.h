#pragma once
// The terminal pairs: the terminals of a parent's children or of a class (7/45, 7/37, 3/21),
// binding a terminal in stock to a child (7/39) or a listed one (7/40), unbinding (7/41),
// deleting (3/23) and renaming (3/20) a terminal, a card's address (15/6), the cared-for
// children (7/43) with adding (7/38), deleting (7/46) and correcting (7/42) one. The terminals
// and children live here, start from seed/terminals.json and change with every write.
#include "sandbox/HandlerEntry.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

namespace sandbox
{

class SeedData;

// The rows of the terminals a parent holds, as the terminal list (7/45) gives them.
using HeldTerminals = std::function<QVariantList(qint64 parentUid)>;

// A terminal bound to a child now: who it belongs to, for the features that talk to it.
struct BoundTerminal {
    QString imei;
    qint64 childUid = 0;
    QString childName;
    qint64 parentUid = 0; // the parent whose terminal list shows it; 0 for none
};
using BoundTerminals = std::function<QList<BoundTerminal>()>;
using BoundTerminalOf = std::function<std::optional<BoundTerminal>(const QString& imei)>;

struct TerminalTables {
    HandlerTable handlers;
    // Read the records the handlers keep: others name a parent's terminals as they do.
    HeldTerminals heldBy;
    // Every bound terminal, in IMEI order; and one terminal, none when it is bound to nobody.
    BoundTerminals bound;
    BoundTerminalOf boundOf;
};

TerminalTables terminalTables(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
