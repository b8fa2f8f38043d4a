#pragma once
// The footprints request (15/2): one terminal's footprints over a period, of any kind or
// satellite fixes only, answered as the reply's track (its rows read as they are needed); none
// when no reply came.
#include "location/footprints/FootprintTrack.h"
#include "net/Reply.h"

#include <QObject>

class FootprintRequests
{
public:
    FootprintRequests() = delete;

    // positionType: 0 any fix, 1 satellite fixes only.
    static void requestFootPrints(QObject* owner, const QString& imei, const QString& timeBegin,
                                  const QString& timeEnd, int positionType,
                                  ResultBlock<FootprintTrack> block);
};
