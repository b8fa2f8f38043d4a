#include "location/footprints/FootprintTrack.h"

#include "geo/MapCoordinate.h"

QList<ChildrenModelPtr> FootprintTrack::fromReply(const QVariantMap& context)
{
    QList<ChildrenModelPtr> footprints;
    const QVariantList rows =
        context.value(QStringLiteral("mTPositionRepotLogRouteEntityResult")).toList();
    footprints.reserve(rows.size());
    for (const QVariant& value : rows) {
        const QVariantMap row = value.toMap();
        bool okLat = false;
        bool okLng = false;
        const double lat = row.value(QStringLiteral("lat_baidu")).toDouble(&okLat);
        const double lng = row.value(QStringLiteral("lng_baidu")).toDouble(&okLng);
        if (!okLat || !okLng || !MapCoordinate{lat, lng}.isValid()) {
            continue;
        }
        auto child = std::make_shared<ChildrenModel>();
        TerminalModel& t = child->terminalModel;
        t.outSchool = row.value(QStringLiteral("io")).toBool();
        t.nameText = row.value(QStringLiteral("real_name")).toString();
        t.distance = row.value(QStringLiteral("distance")).toFloat();
        t.speed = row.value(QStringLiteral("spd")).toFloat();
        t.battery = row.value(QStringLiteral("bat")).toUInt();
        t.status = row.value(QStringLiteral("status")).toInt();
        t.addressText = row.value(QStringLiteral("addr")).toString();
        t.positionTypeText = row.value(QStringLiteral("position_type")).toString();
        t.isBaiduCoordinate = row.value(QStringLiteral("type")).toBool();
        t.latitude = float(lat);
        t.longitude = float(lng);
        t.stopTime = 0;
        t.reportTimeText = row.value(QStringLiteral("report_time")).toString();
        t.IMEIText = row.value(QStringLiteral("imei")).toString();
        footprints.append(std::move(child));
    }
    return footprints;
}

QList<ChildrenModelPtr> FootprintTrack::filter(const QList<ChildrenModelPtr>& footprints, int type)
{
    if (type != 1) {
        return footprints;
    }
    QList<ChildrenModelPtr> kept;
    for (const ChildrenModelPtr& f : footprints) {
        const QString kind = f->terminalModel.positionTypeText;
        if (kind.isEmpty() || kind.contains(QStringLiteral("卫星"))) {
            kept.append(f);
        }
    }
    return kept;
}

QList<ReplayFootprint> FootprintTrack::replayOf(const QList<ChildrenModelPtr>& footprints)
{
    QList<ReplayFootprint> replay;
    replay.reserve(footprints.size());
    for (const ChildrenModelPtr& f : footprints) {
        const TerminalModel& t = f->terminalModel;
        replay.append({t.latitude, t.longitude, t.positionTypeText, t.reportTimeText, t.speed});
    }
    return replay;
}
