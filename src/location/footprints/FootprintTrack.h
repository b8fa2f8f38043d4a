#pragma once
// The footprints of a period as the footprints reply (15/2) lists them, in reply order. The
// reply's rows are kept as they came and read only when asked for: a footprint's child model is
// made the first time the screen needs it (a marker, the panel, the walker), so loading a long
// track costs no more than a short one. Rows whose position is not a valid coordinate count as
// no footprint: they can be neither drawn nor walked to.
#include "location/footprints/MapFootPrintsRepaly.h"
#include "location/model/ChildrenModel.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class FootprintTrack
{
public:
    // Which footprints a track offers: every one, or satellite fixes (and footprints that name
    // no kind) only.
    enum Kind { All = 0, SatelliteOnly = 1 };

    FootprintTrack();
    static FootprintTrack fromReply(const QVariantMap& context);
    // A track of rows in the reply's shape, for callers that hold rows rather than a reply.
    static FootprintTrack fromRows(QVariantList rows);

    // The rows of the reply, footprints or not.
    int rowCount() const;
    // The first footprint at or after row `from` that `kind` keeps, or -1 when none is left.
    int next(int from, int kind) const;
    bool isEmpty(int kind) const { return next(0, kind) < 0; }
    // The footprint of a row that next() gave, made on first use and then kept, so that what
    // the screen sets on it (the heading) stays.
    ChildrenModelPtr model(int row) const;
    // Every footprint `kind` keeps; reads the whole track.
    QList<ChildrenModelPtr> models(int kind) const;
    // The footprints `kind` keeps as the replay engine walks them.
    std::shared_ptr<const ReplayTrack> replay(int kind) const;

private:
    struct Data {
        QVariantList rows;
        QHash<int, ChildrenModelPtr> models;
    };
    class Replay;

    ReplayFootprint replayFootprint(int row) const;

    std::shared_ptr<Data> d;
};
