/*
 * Asks a web service for the street at a map position and delivers a checked address. The position
 * is converted from BD-09 to WGS84 for the request, and the place found is converted back, so the
 * two can be compared. A ticket taken for each search decides on arrival whether its answer is
 * still wanted. A failed request, an answer without a street and one too far away all reach the
 * block as kNotFound with an empty result.
 */
#include "location/search/MapReverseGeocoder.h"

#include "geo/CoordinateConverter.h"
#include "location/search/MapWebService.h"

#include <QPointer>

namespace
{
// A place-name service names the nearest street or house; an answer further off than this
// names some other place, not the one asked about.
constexpr double kMaxOffMetres = 1000.0;

// Services file the same level under different keys, so the order is the preference: a town is
// used only when there is no city.
QString firstOf(const QVariantMap& address, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QString value =
            MapWebService::cappedName(address.value(QLatin1String(key)).toString());
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}
} // namespace

bool MapReverseGeocoder::reverseGeoCode(const MapCoordinate& coordinate, Block block)
{
    // Returning before a ticket is taken leaves an earlier search current, so its answer still
    // arrives.
    if (!coordinate.isValid()) {
        return false;
    }
    const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84(coordinate);
    QUrlQuery query;
    // Fixed notation avoids exponents, and seven decimals are about a centimetre.
    query.addQueryItem(QStringLiteral("lat"), QString::number(wgs.latitude, 'f', 7));
    query.addQueryItem(QStringLiteral("lon"), QString::number(wgs.longitude, 'f', 7));
    query.addQueryItem(QStringLiteral("format"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("accept-language"), QStringLiteral("zh-CN"));
    const RequestSerial::Ticket ticket = m_serial.next();
    QPointer<MapReverseGeocoder> self(this);
    return MapWebService::get(
        this, MapWebService::base("LUMAPOST_GEOCODER"), QStringLiteral("/reverse"), query,
        [self, ticket, coordinate,
         block = std::move(block)](const std::optional<QVariantMap>& answer) {
            // The object is tested first because the ticket check reads its member.
            if (!self || !self->m_serial.isCurrent(ticket)) {
                return;
            }
            auto result = answer ? resultOf(*answer) : std::optional<Result>();
            if (result &&
                CoordinateConverter::distanceMetres(result->location, coordinate) > kMaxOffMetres) {
                result.reset();
            }
            block(result ? kNoError : kNotFound, result.value_or(Result()));
        });
}

std::optional<MapReverseGeocoder::Result> MapReverseGeocoder::resultOf(const QVariantMap& answer)
{
    const QVariantMap address = answer.value(QStringLiteral("address")).toMap();
    Result result;
    result.streetName = firstOf(address, {"road", "pedestrian", "street"});
    if (result.streetName.isEmpty()) {
        return std::nullopt;
    }
    result.province = firstOf(address, {"province", "state"});
    result.city = firstOf(address, {"city", "town", "county"});
    result.district = firstOf(address, {"district", "city_district", "suburb"});
    result.streetNumber = firstOf(address, {"house_number"});
    bool okLat = false;
    bool okLon = false;
    const MapCoordinate wgs{answer.value(QStringLiteral("lat")).toDouble(&okLat),
                            answer.value(QStringLiteral("lon")).toDouble(&okLon)};
    // A missing or unreadable number converts to 0, which could pass as a real coordinate; the
    // flags tell the two apart.
    if (!okLat || !okLon || !wgs.isValid()) {
        return std::nullopt;
    }
    result.location = CoordinateConverter::wgs84ToBd09(wgs);
    return result;
}
