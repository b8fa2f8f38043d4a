#pragma once
// The footprints of a period as the footprints reply (15/2) lists them, in reply order. The
// reply's rows are kept as they came and read only when asked for: a footprint's child model is
// made the first time the screen needs it (a marker, the panel, the walker), so loading a long
// track costs no more than a short one. Read from the reply's text (readContext), the rows stay
// text, checked but not decoded, until a row is first needed, and are decoded once. Rows whose
// position is not a valid coordinate count as no footprint: they can be neither drawn nor
// walked to.
#include "location/footprints/FootprintReplay.h"
#include "location/model/ChildrenModel.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>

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
    // The request layer's reading of the reply's context text (UTF-8), on its worker thread: a
    // track whose rows are decoded when first needed. None, for the generic parse to read,
    // where that parse would not give a footprints object (no JSON, not an object, rows that
    // are no list) or would read the context as a message of its own (it names a command).
    static std::optional<QVariant> readContext(const QByteArray& utf8);
    // The track of a reply's context, as readContext gave it or as the generic parse did.
    static FootprintTrack fromContext(const QVariant& context);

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
        // Or the context's text and where its rows lie in it, each decoded once when needed.
        bool fromText = false;
        QByteArray text;
        QList<std::pair<qsizetype, qsizetype>> ranges;
        QHash<int, QVariantMap> decoded;
        QHash<int, ChildrenModelPtr> models;
    };
    class Replay;

    // The fields of a row.
    QVariantMap row(int row) const;
    ReplayFootprint replayFootprint(int row) const;

    std::shared_ptr<Data> d;
};

Q_DECLARE_METATYPE(FootprintTrack)
