#pragma once
// The terminal pairs: the terminals of a parent's children or of a class (7/45, 7/37, 3/21),
// binding a terminal in stock to a child (7/39) or a listed one (7/40), unbinding (7/41),
// deleting (3/23) and renaming (3/20) a terminal, a card's address (15/6), the cared-for
// children (7/43) with adding (7/38), deleting (7/46) and correcting (7/42) one. The terminals
// and children live here, start from seed/terminals.json and change with every write.
#include "sandbox/HandlerEntry.h"

#include <QVariantList>
#include <functional>
#include <memory>

namespace sandbox
{

class SeedData;

// The rows of the terminals a parent holds, as the terminal list (7/45) gives them.
using HeldTerminals = std::function<QVariantList(qint64 parentUid)>;

struct TerminalTables {
    HandlerTable handlers;
    // Reads the records the handlers keep: others name a parent's terminals as they do.
    HeldTerminals heldBy;
};

TerminalTables terminalTables(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
