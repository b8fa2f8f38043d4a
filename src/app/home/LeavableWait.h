#pragma once
// A tap's wait under an overlay of its screen's own, which the user can leave (back): the
// answer that comes after that, or after the overlay went with its screen, is not acted on.
#include "uicore/ProgressOverlay.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class LeavableWait
{
public:
    bool isWaiting() const { return m_wait != 0; }
    // Gives the wait up: the overlay goes and its answer is not acted on.
    void leave();

    // Called when a wait starts or ends (a screen without a way back shows one meanwhile).
    std::function<void(bool waiting)> waitingChanged;

protected:
    // owner: the screen whose tap waits; its going drops the answer.
    explicit LeavableWait(QObject* owner) : m_owner(owner) {}

    QObject* owner() const { return m_owner; }
    // The ticket of the wait about to start: its answer brings it back to finish().
    int nextTicket() { return ++m_ticket; }
    // Shows the overlay of the wait just started.
    void show(const QString& title);
    // Ends the wait of this ticket; true when its answer is to be acted on: the wait was neither
    // left nor gone with its screen (covered, popped).
    bool finish(int ticket);

private:
    void end();

    QPointer<QObject> m_owner;
    ProgressOverlay::WaitId m_wait = 0;
    int m_ticket = 0;
};
