#pragma once
// A terminal's footprints reply of `count` rows, one a minute from 10 December 2026 00:00,
// wandering over a few hundred metres, one fix in seven from a cell tower.
#include <QDateTime>
#include <QVariantMap>

inline QVariantMap footprintReply(int count)
{
    QVariantList rows;
    const QDateTime start(QDate(2026, 12, 10), QTime(0, 0));
    for (int i = 0; i < count; ++i) {
        rows.append(QVariantMap{
            {"imei", "860000000000001"},
            {"real_name", QStringLiteral("张小明")},
            {"io", i % 3 != 0},
            {"distance", 120 + i % 900},
            {"spd", double(i % 5)},
            {"bat", 100 - i % 70},
            {"status", 1},
            {"addr", QStringLiteral("北京市北京市东城区学府路%1号").arg(i % 90)},
            {"position_type", i % 7 == 0 ? QStringLiteral("基站定位") : QStringLiteral("卫星定位")},
            {"type", 1},
            {"lat_baidu", 39.9087 + 0.00002 * (i % 400)},
            {"lng_baidu", 116.3975 + 0.00002 * (i % 350)},
            {"report_time", start.addSecs(60LL * i).toString("yyyy-MM-dd HH:mm:ss")}});
    }
    return {{"mTPositionRepotLogRouteEntityResult", rows}};
}
