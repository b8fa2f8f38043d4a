#pragma once
// A tap's wait under an overlay of its screen's own, which the user can leave (back): the
// answer that comes after that, or after the overlay went with its screen, is not acted on.
// The wait holds its screen's taps only while it can still act: it ends with its request
// however that ends, cancelled included, and as soon as its overlay has gone (its screen
// covered or popped, every overlay stopped), since its answer then opens nothing.
#include "uicore/ProgressOverlay.h"
#include "write/AnswerOnce.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class LeavableWait
{
public:
    LeavableWait(const LeavableWait&) = delete;
    LeavableWait& operator=(const LeavableWait&) = delete;

    bool isWaiting() const { return m_wait != 0; }
    // Gives the wait up: the overlay goes and its answer is not acted on.
    void leave();

    // Called when a wait starts or ends (a screen without a way back shows one meanwhile).
    std::function<void(bool waiting)> waitingChanged;

protected:
    // owner: the screen whose tap waits; its going drops the answer.
    explicit LeavableWait(QObject* owner) : m_owner(owner) {}
    ~LeavableWait();

    QObject* owner() const { return m_owner; }
    // The ticket of the wait about to start: its answer brings it back to finish().
    int nextTicket() { return ++m_ticket; }
    // Shows the overlay of the wait just started.
    void show(const QString& title);
    // Ends the wait of this ticket; true when its answer is to be acted on: the wait was neither
    // left nor gone with its screen (covered, popped).
    bool finish(int ticket);

    // The reply block for the request of this ticket's wait. Its answer ends the wait, and so
    // does the request's end without one: a cancelled request drops its block unrun, which
    // would otherwise leave the wait holding its screen's taps for good. act hears only an
    // answer that came and is to be acted on (see finish); nothing runs once the wait has gone.
    template <class T>
    std::function<void(const T&)> replyFor(int ticket, std::function<void(const T&)> act)
    {
        auto once = answerOnce<std::optional<T>>(
            [self = std::weak_ptr<LeavableWait*>(m_self), ticket,
             act = std::move(act)](const std::optional<T>& answer) {
                const auto wait = self.lock();
                if (wait && (*wait)->finish(ticket) && answer) {
                    act(*answer);
                }
            },
            std::nullopt);
        return [once](const T& answer) { once(answer); };
    }

private:
    void end();
    void stopWatchingOverlays();
    // An overlay came or went: a wait whose overlay has gone is left.
    void overlaysChanged();

    QPointer<QObject> m_owner;
    ProgressOverlay::WaitId m_wait = 0;
    int m_ticket = 0;
    int m_overlayWatch = 0;
    // What the wait's reply blocks and its overlay watch reach it through: gone with it.
    std::shared_ptr<LeavableWait*> m_self = std::make_shared<LeavableWait*>(this);
};
