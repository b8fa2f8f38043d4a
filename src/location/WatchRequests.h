#pragma once
// The watch actions the map screens offer for one terminal: switching listening on (7/51) and
// making the watch ring (7/52, once the user has confirmed). The requests and the reading of
// their answers are TerminalSettingsRequests's; this adds what the user is told before they go.
#include "terminal/net/TerminalSettingsRequests.h"

#include <QObject>
#include <QString>
#include <functional>

class WatchRequests
{
public:
    WatchRequests() = delete;

    using ListenOutcome = TerminalSettingsRequests::ListenOutcome;

    // Tells the user it is starting, then sends 7/51 without the progress overlay; the block
    // runs only when a reply came (request failures are told by the request layer).
    static void watchBeListenWithIMEI(QObject* owner, const QString& imei,
                                      std::function<void(ListenOutcome outcome)> block);
    // Asks first; only "寻找手表" sends 7/52, whose answer is not shown.
    static void searchWatchWithIMEI(QObject* owner, const QString& imei);
};
