#pragma once
// The parent's location tile first asks whether the identity's children have terminals: the
// map opens when they have (a failed lookup counts as having them), the page for parents
// without one when they have none. The tile waits under an overlay of its screen's own
// ("加载中...") for as long as the service takes, and the wait can be left (back): the answer
// that comes after that opens nothing.
#include "uicore/ProgressOverlay.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TerminalLookup
{
public:
    // owner: the screen whose tile waits; its going drops the answer.
    explicit TerminalLookup(QObject* owner) : m_owner(owner) {}

    // Looks up the current identity's terminals and answers whether there are any, unless the
    // wait was left or its overlay has gone with its screen. A start while a wait is on
    // changes nothing.
    void start(std::function<void(bool hasTerminals)> answer);
    bool isWaiting() const { return m_wait != 0; }
    // Gives the wait up: the overlay goes and the answer never comes.
    void leave();

    // Called when a wait starts or ends (a screen without a way back shows one meanwhile).
    std::function<void(bool waiting)> waitingChanged;

private:
    void end();

    QPointer<QObject> m_owner;
    ProgressOverlay::WaitId m_wait = 0;
    int m_serial = 0;
};
