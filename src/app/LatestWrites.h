#pragma once
// Writes of a setting the user may change again before the service has answered the last
// change (a switch, the identity in use): sent at once while no earlier write to the same
// setting is open, else once it has ended, so that the service takes them in the order made. A
// change made while another waits replaces it: only the last one is what the user wants kept,
// and a switch flipped back and forth sends no more than the earlier write and the last one.
// Main thread.
#include "write/WriteExchanges.h"

#include <QString>
#include <functional>

class LatestWrites
{
public:
    LatestWrites() = delete;

    // Runs sendNow (whose requests are the write's, followed as WriteExchanges::send follows
    // them, with options.subject set to subject) now, or once the writes to subject still open
    // have ended.
    static void send(const QString& subject, std::function<void()> sendNow,
                     WriteExchanges::Options options = {});
    // A write to subject is open, or waits to go.
    static bool isBusy(const QString& subject);
};
