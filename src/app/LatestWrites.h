#pragma once
// Writes of a setting the user may change again before the service has answered the last
// change (a switch, the identity in use, the avatar): sent at once while no earlier write to the
// same setting is open, else once it has ended, so that the service takes them in the order
// made. A change made while another waits replaces it: only the last one is what the user wants
// kept, and a switch flipped back and forth sends no more than the earlier write and the last
// one. What waits is the session's (BaseUser::writes). Main thread.
#include "write/WriteExchanges.h"

#include <QString>
#include <functional>
#include <memory>

class LatestWrites
{
public:
    // Sends the write's requests; sent holds the write's exchanges once they are made (for its
    // answer block, which runs later, to tell its outcome by).
    using SendNow = std::function<void(const std::shared_ptr<WriteExchanges>& sent)>;

    // Runs sendNow (followed as WriteExchanges::send follows it, with options.subject set to
    // subject) now, or once the writes to subject still open have ended.
    static void send(const QString& subject, SendNow sendNow, WriteExchanges::Options options = {});
    // A write to subject is open, or waits to go.
    static bool isBusy(const QString& subject);
};
