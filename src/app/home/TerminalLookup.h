#pragma once
// The parent's location tile first asks whether the identity's children have terminals: the
// map opens when they have (a failed lookup counts as having them), the page for parents
// without one when they have none. The tile waits under an overlay of its screen's own
// ("加载中...") for as long as the service takes, and the wait can be left (back): the answer
// that comes after that opens nothing.
#include "app/home/LeavableWait.h"

class TerminalLookup : public LeavableWait
{
public:
    explicit TerminalLookup(QObject* owner) : LeavableWait(owner) {}

    // Looks up the current identity's terminals and answers whether there are any, unless the
    // wait was left or its overlay has gone with its screen. A start while a wait is on
    // changes nothing.
    void start(std::function<void(bool hasTerminals)> answer);
};
