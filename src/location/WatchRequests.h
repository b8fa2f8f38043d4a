#pragma once
// The watch actions the map screens offer for one terminal, judged as writes: switching
// listening on (7/51) and making the watch ring (7/52). The requests and the reading of their
// answers are TerminalSettingsRequests's; this judges them for the write flow (WatchCommands).
#include "write/WriteResult.h"

#include <QObject>
#include <QString>

class WatchRequests
{
public:
    WatchRequests() = delete;

    // 7/51 without the progress overlay: listening on is done (its value the watch's IMEI); a
    // refusal, and a watch the
    // service could not reach, are refused in their words; an answer that did not come leaves
    // it uncertain, and a request that surely went nowhere is refused (the request layer told
    // why). The block may run a second time with a late answer.
    static void listen(QObject* owner, const QString& imei, WriteBlock done);
    // 7/52: the watch rings for a minute; its answer is not shown.
    static void ring(QObject* owner, const QString& imei, WriteBlock done);

    static QString listenRefusedText();
    static QString watchOffText();
};
