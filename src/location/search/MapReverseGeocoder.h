#pragma once
// Place names for positions from a Nominatim-style service (LUMAPOST_GEOCODER:
// "/reverse?lat=&lon=&format=json"), the stand-in for the map kit's reverse geocoder. Each
// search supersedes the earlier ones: only the latest search's answer is delivered, so a slow
// answer for an earlier place never overrides a newer choice. An answer that lies far from the
// asked position names another place and counts as none. Datum as MapRouteSearch.
#include "geo/MapCoordinate.h"
#include "net/RequestSerial.h"

#include <QObject>
#include <functional>

class MapReverseGeocoder : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNoError = 0;
    static constexpr int kNotFound = 4;

    struct Result {
        QString province;
        QString city;
        QString district;
        QString streetName;
        QString streetNumber;
        MapCoordinate location; // the place found, which may lie off the asked position
    };
    using Block = std::function<void(int errorCode, const Result& result)>;

    explicit MapReverseGeocoder(QObject* parent = nullptr) : QObject(parent) {}

    // False when the search cannot start; otherwise the block runs once, later, unless a newer
    // search was made in between or this object has gone.
    bool reverseGeoCode(const MapCoordinate& coordinate, Block block);
    // Drops the answer still owed, as a newer choice that needs no search does.
    void cancel() { m_serial.next(); }

    // The address of a service's answer, its names cut to a length a screen can show; none
    // without a road.
    static std::optional<Result> resultOf(const QVariantMap& answer);

private:
    RequestSerial m_serial;
};
