// The marker changes of one turn as the map page gets them: written as JSON text as they come,
// they must read back as the same numbers, positions to a centimetre, in the same runs.
#include "location/map/LeafletMarkerBatch.h"
#include "location/map/MapPointAnnotation.h"
#include "location/model/ChildrenModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace
{
QJsonObject parsed(const QByteArray& command)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(command, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << command.constData();
    return doc.object();
}

TEST(LeafletMarkerBatchTest, RunsReadBackAsTheSameMarkersLooksAndRemovals)
{
    MapPointAnnotation pupil;
    pupil.image = QStringLiteral("Map_location_position_point");
    MapPointAnnotation arrow;
    arrow.image = QStringLiteral("Map_location_arrow");
    arrow.isDirectionPoint = true;
    arrow.magneticHeading = 87.5f;
    arrow.centerOffset = QPointF(1, -10);

    LeafletMarkerBatch batch;
    // Positions to a ten-millionth of a degree in their shortest text (one of seventeen digits,
    // one tiny, one whose sum is not 0.3 exactly), and one JSON cannot hold.
    batch.put(7, 39.901991708020091, 116.38487338089922, pupil);
    batch.put(8, -1.2e-7, 0.1 + 0.2, arrow);
    batch.put(9, 40.0, 116.0, pupil);
    batch.remove(7);
    batch.remove(8);
    batch.put(10, std::numeric_limits<double>::quiet_NaN(), 116.0, pupil);
    const QList<QByteArray> commands = batch.take();
    ASSERT_EQ(commands.size(), 3);

    const QJsonObject first = parsed(commands.at(0));
    EXPECT_EQ(first.value("op").toString(), "markers");
    const QJsonArray items = first.value("items").toArray();
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items.at(0).toInt(), 7);
    EXPECT_EQ(items.at(1).toDouble(), 39.9019917);
    EXPECT_EQ(items.at(2).toDouble(), 116.3848734);
    EXPECT_EQ(items.at(5).toDouble(), -1e-7);
    EXPECT_EQ(items.at(6).toDouble(), 0.3);
    EXPECT_TRUE(commands.at(0).contains("39.9019917,116.3848734,"));
    // The two pupils share one look; the arrow has its own, turned and not to be chosen.
    EXPECT_EQ(items.at(3).toInt(), 0);
    EXPECT_EQ(items.at(7).toInt(), 1);
    EXPECT_EQ(items.at(11).toInt(), 0);
    const QJsonArray looks = first.value("looks").toArray();
    ASSERT_EQ(looks.size(), 2);
    EXPECT_EQ(looks.at(1).toObject().value("image").toString(), "Map_location_arrow");
    EXPECT_EQ(looks.at(1).toObject().value("heading").toDouble(), 87.5);
    EXPECT_EQ(looks.at(1).toObject().value("dy").toDouble(), -10.0);
    EXPECT_FALSE(looks.at(1).toObject().value("interactive").toBool());
    // A footprint's marker is turned to its heading too, but it is tapped to show its footprint.
    LeafletMarkerBatch footprints;
    MapPointAnnotation footprint = arrow;
    footprint.pointChildModel = std::make_shared<ChildrenModel>();
    footprints.put(11, 40.0, 116.0, footprint);
    const QJsonArray footprintLooks = parsed(footprints.take().value(0)).value("looks").toArray();
    ASSERT_EQ(footprintLooks.size(), 1);
    EXPECT_TRUE(footprintLooks.at(0).toObject().value("interactive").toBool());

    const QJsonObject removal = parsed(commands.at(1));
    EXPECT_EQ(removal.value("op").toString(), "removeMarkers");
    EXPECT_EQ(removal.value("ids").toArray(), (QJsonArray{7, 8}));

    // A new run starts its looks afresh.
    const QJsonObject last = parsed(commands.at(2));
    EXPECT_EQ(last.value("items").toArray(), (QJsonArray{10, QJsonValue::Null, 116, 0}));
    EXPECT_EQ(last.value("looks").toArray().size(), 1);

    EXPECT_TRUE(batch.take().isEmpty());
}
} // namespace
