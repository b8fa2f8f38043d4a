#pragma once
// Gathers the marker changes of one turn for the Leaflet page: a run of added or changed
// markers becomes one command of columns (id, position, look) with each look written once,
// and a run of removals one list of ids, rather than a command object per marker. The commands
// are written as JSON text as the markers come: a reply of hundreds of markers is not built as
// thousands of JSON values first.
#include <QByteArray>
#include <QHash>
#include <QHashFunctions>
#include <QJsonArray>
#include <QList>

struct MapPointAnnotation;

class LeafletMarkerBatch
{
public:
    // A marker to add or to change, at a position on the tiles (WGS-84).
    void put(int id, double latitude, double longitude, const MapPointAnnotation& annotation);
    void remove(int id);
    // The commands gathered, in order, each a compact JSON object; the batch starts over.
    QList<QByteArray> take();

private:
    // What a marker looks like on the page; markers of one look share its entry.
    struct Look {
        QString image;
        double dx = 0;
        double dy = 0;
        double heading = 0;
        bool draggable = false;
        bool interactive = true;
        bool operator==(const Look&) const = default;
        friend size_t qHash(const Look& look, size_t seed = 0)
        {
            return qHashMulti(seed, look.image, look.dx, look.dy, look.heading, look.draggable,
                              look.interactive);
        }
    };

    // The look's index in this run's looks, written into them when new.
    int lookIndex(const Look& look);
    // Ends the run now gathered, which a change of the other kind follows.
    void endRun();

    QList<QByteArray> m_done;
    // The run's markers, four numbers each, comma-separated.
    QByteArray m_items;
    QJsonArray m_looks;
    QHash<Look, int> m_lookIndex;
    // The run's removed ids, comma-separated.
    QByteArray m_removed;
};
