// A footprints reply read from its text by the request layer, its rows decoded as they are
// needed, must be the same track as the reply's full parse; texts that parse could read as
// something else are left to it.
#include "location/footprints/FootprintTrack.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace
{
// The fields the screen and the replay read of each footprint `kind` keeps, in order.
QStringList footprintsOf(const FootprintTrack& track, int kind)
{
    QStringList seen;
    const std::shared_ptr<const ReplayTrack> replay = track.replay(kind);
    for (int row = track.next(0, kind); row >= 0; row = track.next(row + 1, kind)) {
        const ReplayFootprint at = replay->at(row);
        const TerminalModel& t = track.model(row)->terminalModel;
        seen.append(QStringLiteral("%1 %2,%3 %4 %5 %6 | %7 %8 %9 %10 %11 %12 %13 %14 %15")
                        .arg(row)
                        .arg(double(at.latitude), 0, 'f', 6)
                        .arg(double(at.longitude), 0, 'f', 6)
                        .arg(at.positionTypeText, at.reportTimeText)
                        .arg(double(at.speed))
                        .arg(t.nameText, t.IMEIText, t.addressText)
                        .arg(double(t.distance))
                        .arg(t.battery)
                        .arg(t.status)
                        .arg(t.outSchool)
                        .arg(t.isBaiduCoordinate)
                        .arg(t.positionTypeText));
    }
    return seen;
}

TEST(FootprintTrackTest, ReadFromTheRepliesTextItIsTheTrackOfTheFullParse)
{
    // Satellite and cell fixes, a row naming no kind, numbers given as texts, escapes, a
    // position that is no coordinate, a row that is no object, a field that is null.
    const QByteArray context = R"({"res":0,"mTPositionRepotLogRouteEntityResult":[
        {"imei":"861","real_name":"张\"小明\"","io":1,"distance":"120","spd":1.5,"bat":80,
         "status":1,"addr":"学府路\u4e00号","position_type":"卫星定位","type":1,
         "lat_baidu":39.9087,"lng_baidu":116.3975,"report_time":"2026-12-10 00:00:00"},
        {"position_type":"基站定位","lat_baidu":"39.9090","lng_baidu":116.3980,"spd":"2",
         "report_time":"2026-12-10 00:01:00","io":"false"},
        "not a row",
        {"position_type":"卫星定位","lat_baidu":91,"lng_baidu":116.3980},
        {"lat_baidu":39.9095,"lng_baidu":116.3990,"io":false,"bat":null,"real_name":""}]})";
    const std::optional<QVariant> read = FootprintTrack::readContext(context);
    ASSERT_TRUE(read);
    const FootprintTrack fromText = FootprintTrack::fromContext(*read);
    const FootprintTrack parsed =
        FootprintTrack::fromContext(QJsonDocument::fromJson(context).toVariant());
    ASSERT_EQ(fromText.rowCount(), 5);
    ASSERT_EQ(parsed.rowCount(), 5);
    for (int kind : {FootprintTrack::All, FootprintTrack::SatelliteOnly}) {
        const QStringList expected = footprintsOf(parsed, kind);
        EXPECT_EQ(expected.size(), kind == FootprintTrack::All ? 3 : 2);
        EXPECT_EQ(footprintsOf(fromText, kind), expected) << "kind " << kind;
    }

    // Texts whose parse is not a footprints object, or names a command (the request layer
    // reads such a context as a message of its own), are the generic parse's.
    struct Declined {
        const char* name;
        QByteArray text;
    };
    const Declined declined[] = {
        {"no JSON", R"({"mTPositionRepotLogRouteEntityResult":[)"},
        {"a list", R"([{"lat_baidu":39.9,"lng_baidu":116.4}])"},
        {"rows that are no list", R"({"mTPositionRepotLogRouteEntityResult":{"0":{}}})"},
        {"a command", R"({"command2":1,"mTPositionRepotLogRouteEntityResult":[]})"},
    };
    for (const Declined& d : declined) {
        EXPECT_FALSE(FootprintTrack::readContext(d.text)) << d.name;
    }
    // No rows at all is an empty track, as the parse gives.
    const std::optional<QVariant> none = FootprintTrack::readContext(R"({"res":0})");
    ASSERT_TRUE(none);
    EXPECT_TRUE(FootprintTrack::fromContext(*none).isEmpty(FootprintTrack::All));
}
} // namespace
