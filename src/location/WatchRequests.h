#pragma once
// The watch requests the map screens send for one terminal, as plain functions that need no
// screen: switching listening on (7/51) and making the watch ring (7/52, once the user has
// confirmed). Answers come later, on the main thread, while the owner lives.
#include <QObject>
#include <QString>
#include <functional>

class WatchRequests
{
public:
    WatchRequests() = delete;

    // Listening is on; the service refused it; the service answered without a result, which
    // means the watch is off.
    enum class ListenOutcome { Enabled, Refused, WatchOff };

    // Tells the user it is starting, then sends 7/51 without the progress overlay; the block
    // runs only when a reply came (request failures are told by the request layer).
    static void watchBeListenWithIMEI(QObject* owner, const QString& imei,
                                      std::function<void(ListenOutcome outcome)> block);
    // Asks first; only "寻找手表" sends 7/52. The block runs when a reply came.
    static void searchWatchWithIMEI(QObject* owner, const QString& imei,
                                    std::function<void()> block = {});
};
