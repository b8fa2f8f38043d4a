#include "location/footprints/FootprintTrack.h"

#include "geo/MapCoordinate.h"

namespace
{
const QString kLat = QStringLiteral("lat_baidu");
const QString kLng = QStringLiteral("lng_baidu");
const QString kPositionType = QStringLiteral("position_type");
const QString kReportTime = QStringLiteral("report_time");
const QString kSpeed = QStringLiteral("spd");

bool positionOf(const QVariantMap& row, double& lat, double& lng)
{
    bool okLat = false;
    bool okLng = false;
    lat = row.value(kLat).toDouble(&okLat);
    lng = row.value(kLng).toDouble(&okLng);
    return okLat && okLng && MapCoordinate{lat, lng}.isValid();
}

bool isSatellite(const QString& positionType)
{
    return positionType.isEmpty() || positionType.contains(QStringLiteral("卫星"));
}
} // namespace

// The engine's view of a track: the footprints one kind keeps, read from the rows.
class FootprintTrack::Replay : public ReplayTrack
{
public:
    Replay(FootprintTrack track, int kind) : m_track(std::move(track)), m_kind(kind) {}
    int next(int from) const override { return m_track.next(from, m_kind); }
    ReplayFootprint at(int index) const override { return m_track.replayFootprint(index); }

private:
    FootprintTrack m_track;
    int m_kind;
};

FootprintTrack::FootprintTrack() : d(std::make_shared<Data>()) {}

FootprintTrack FootprintTrack::fromReply(const QVariantMap& context)
{
    return fromRows(context.value(QStringLiteral("mTPositionRepotLogRouteEntityResult")).toList());
}

FootprintTrack FootprintTrack::fromRows(QVariantList rows)
{
    FootprintTrack track;
    track.d->rows = std::move(rows);
    return track;
}

int FootprintTrack::rowCount() const
{
    return int(d->rows.size());
}

int FootprintTrack::next(int from, int kind) const
{
    for (int row = std::max(from, 0); row < rowCount(); ++row) {
        const QVariantMap fields = d->rows.at(row).toMap();
        double lat = 0;
        double lng = 0;
        if (!positionOf(fields, lat, lng)) {
            continue;
        }
        if (kind == SatelliteOnly && !isSatellite(fields.value(kPositionType).toString())) {
            continue;
        }
        return row;
    }
    return -1;
}

ChildrenModelPtr FootprintTrack::model(int row) const
{
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    ChildrenModelPtr& made = d->models[row];
    if (made) {
        return made;
    }
    const QVariantMap fields = d->rows.at(row).toMap();
    double lat = 0;
    double lng = 0;
    if (!positionOf(fields, lat, lng)) {
        d->models.remove(row);
        return nullptr;
    }
    made = std::make_shared<ChildrenModel>();
    TerminalModel& t = made->terminalModel;
    t.outSchool = fields.value(QStringLiteral("io")).toBool();
    t.nameText = fields.value(QStringLiteral("real_name")).toString();
    t.distance = fields.value(QStringLiteral("distance")).toFloat();
    t.speed = fields.value(kSpeed).toFloat();
    t.battery = fields.value(QStringLiteral("bat")).toUInt();
    t.status = fields.value(QStringLiteral("status")).toInt();
    t.addressText = fields.value(QStringLiteral("addr")).toString();
    t.positionTypeText = fields.value(kPositionType).toString();
    t.isBaiduCoordinate = fields.value(QStringLiteral("type")).toBool();
    t.latitude = float(lat);
    t.longitude = float(lng);
    t.stopTime = 0;
    t.reportTimeText = fields.value(kReportTime).toString();
    t.IMEIText = fields.value(QStringLiteral("imei")).toString();
    return made;
}

QList<ChildrenModelPtr> FootprintTrack::models(int kind) const
{
    QList<ChildrenModelPtr> all;
    for (int row = next(0, kind); row >= 0; row = next(row + 1, kind)) {
        all.append(model(row));
    }
    return all;
}

std::shared_ptr<const ReplayTrack> FootprintTrack::replay(int kind) const
{
    return std::make_shared<Replay>(*this, kind);
}

ReplayFootprint FootprintTrack::replayFootprint(int row) const
{
    // The reply's own position, not one a walker left on the footprint's model.
    const QVariantMap fields = d->rows.at(row).toMap();
    double lat = 0;
    double lng = 0;
    positionOf(fields, lat, lng);
    return {float(lat), float(lng), fields.value(kPositionType).toString(),
            fields.value(kReportTime).toString(), fields.value(kSpeed).toFloat()};
}
