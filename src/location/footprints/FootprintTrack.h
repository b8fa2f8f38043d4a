#pragma once
// The footprints of a period as the footprints reply (15/2) lists them, one child model per
// row in reply order. Rows whose position is not a valid coordinate are left out: they can be
// neither drawn nor walked to.
#include "location/footprints/MapFootPrintsRepaly.h"
#include "location/model/ChildrenModel.h"

#include <QList>
#include <QVariantMap>

class FootprintTrack
{
public:
    FootprintTrack() = delete;

    static QList<ChildrenModelPtr> fromReply(const QVariantMap& context);
    // Satellite only (type 1) keeps the footprints whose position type names a satellite fix
    // or is missing; type 0 keeps all.
    static QList<ChildrenModelPtr> filter(const QList<ChildrenModelPtr>& footprints, int type);
    // What the replay engine reads of the footprints.
    static QList<ReplayFootprint> replayOf(const QList<ChildrenModelPtr>& footprints);
};
