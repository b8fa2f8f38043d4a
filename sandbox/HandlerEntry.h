#pragma once
// One row of a feature's handler table: the command pair, the handler that answers it, and
// whether it deliberately replaces a pair an earlier table registered.
#include "sandbox/SandboxServer.h"

#include <QList>

namespace sandbox
{

struct HandlerEntry {
    int command = 0;
    int command2 = 0;
    SandboxServer::Handler handler;
    bool override = false; // without it a second registration of the pair is refused
};

using HandlerTable = QList<HandlerEntry>;

} // namespace sandbox
