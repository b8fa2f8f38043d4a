#pragma once
// Gathers the marker changes of one turn for the Leaflet page: a run of added or changed
// markers becomes one command of columns (id, position, look) with each look written once,
// and a run of removals one list of ids, rather than a command object per marker.
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

struct MapPointAnnotation;

class LeafletMarkerBatch
{
public:
    // A marker to add or to change, at a position on the tiles (WGS-84).
    void put(int id, double latitude, double longitude, const MapPointAnnotation& annotation);
    void remove(int id);
    // The commands gathered, in order; the batch starts over.
    QJsonArray take();

private:
    // Ends the run now gathered, which a change of the other kind follows.
    void endRun();

    QJsonArray m_done;
    QJsonArray m_items;
    QJsonArray m_looks;
    QHash<QString, int> m_lookIndex;
    QJsonArray m_removed;
};
