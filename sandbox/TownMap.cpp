/*
 * Lays out an invented town in metres around a school and derives addresses, map tiles, street
 * pictures and a list of places from that one layout. The constructor keeps only the school's
 * WGS-84 position, and the other methods are const and just read it. metres() and offset() convert
 * between positions and metres; streetNear() finds the grid street for addressOf() and
 * panoramaJpeg(), while tilePng() draws the same grid through its own projection. Street k, from
 * -9 to 9, has the name at index k + 9 throughout, which keeps names alike in text and pictures.
 */
#include "sandbox/TownMap.h"

#include "geo/CoordinateConverter.h"
#include "sandbox/SeedFiles.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace sandbox
{

namespace
{
constexpr double kPi = std::numbers::pi;
constexpr double kMetresPerDegree = 111320.0;
constexpr double kStep = 300.0;    // street spacing
// Nine steps of kStep, which matches the nine streets on each side of the middle one; change
// kStep, kExtent and kStreetCount together.
constexpr double kExtent = 2700.0; // the town reaches this far from the school each way
constexpr double kSchoolHalfW = 130.0;
constexpr double kSchoolHalfH = 90.0;

// Ordered from south to north, so entry 9 is the street through the school. Both tables need
// kStreetCount entries, since streetName() indexes them unchecked.
const char* const kEastWest[] = {"滨河路", "长江路", "黄河路", "和平路", "建设路",
                                 "人民路", "学府路", "阳光路", "中山路", "解放路",
                                 "朝阳路", "光明路", "文化路", "新华路", "团结路",
                                 "幸福路", "育才路", "春晖路", "北环路"};
const char* const kNorthSouth[] = {"西环街", "松林街", "枫叶街", "桃园街", "梧桐街",
                                   "银杏街", "青年街", "胜利街", "东风街", "民主街",
                                   "友谊街", "繁荣街", "兴业街", "百花街", "玉兰街",
                                   "海棠街", "丁香街", "翠竹街", "东环街"};
constexpr int kStreetCount = 19; // from -9 to +9 steps

QString streetName(bool eastWest, int index)
{
    return QString::fromUtf8(eastWest ? kEastWest[index] : kNorthSouth[index]);
}

// The river's centre line, metres north, for a position east.
double riverNorth(double east)
{
    return 1350.0 + 140.0 * std::sin(east / 520.0);
}

// Web Mercator's vertical position as a share of the world's height: 0.5 at the equator and
// growing southwards, as pixel rows do. The poles have no finite value.
double mercatorY(double latitude)
{
    const double s = std::sin(latitude * kPi / 180.0);
    return 0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi);
}
} // namespace

// Built once, on the first call; concurrent first callers wait for it to finish. A seed without
// numeric coordinates falls back to the two default values.
const TownMap& TownMap::shared()
{
    static const TownMap town = [] {
        const QJsonObject school =
            SeedFiles::load(QStringLiteral("school")).value(QLatin1String("school")).toObject();
        return TownMap({school.value(QLatin1String("latitude")).toDouble(39.9087),
                        school.value(QLatin1String("longitude")).toDouble(116.3975)});
    }();
    return town;
}

TownMap::TownMap(const MapCoordinate& schoolServiceDatum)
    : m_centerWgs(CoordinateConverter::bd09ToWgs84(schoolServiceDatum))
{
}

std::pair<double, double> TownMap::metres(const MapCoordinate& wgs84) const
{
    const double east = (wgs84.longitude - m_centerWgs.longitude) * kMetresPerDegree *
                        std::cos(m_centerWgs.latitude * kPi / 180.0);
    const double north = (wgs84.latitude - m_centerWgs.latitude) * kMetresPerDegree;
    return {east, north};
}

// The inverse of metres(), worked out in WGS-84 and converted last, because the metre scale is
// centred on m_centerWgs.
MapCoordinate TownMap::offset(double eastMetres, double northMetres) const
{
    const MapCoordinate wgs{
        m_centerWgs.latitude + northMetres / kMetresPerDegree,
        m_centerWgs.longitude +
            eastMetres / (kMetresPerDegree * std::cos(m_centerWgs.latitude * kPi / 180.0))};
    return CoordinateConverter::wgs84ToBd09(wgs);
}

QList<TownMap::Place> TownMap::places()
{
    // Each in the middle of a block, clear of the streets' names.
    return {
        {QStringLiteral("阳光实验小学"), 0.0, 0.0},   {QStringLiteral("青年公园"), 900.0, -900.0},
        {QStringLiteral("市图书馆"), 450.0, 450.0},   {QStringLiteral("人民医院"), -450.0, 150.0},
        {QStringLiteral("新华书店"), -150.0, -450.0}, {QStringLiteral("体育中心"), -750.0, -750.0},
        {QStringLiteral("阳光超市"), 150.0, 750.0},   {QStringLiteral("少年宫"), 750.0, 150.0}};
}

QByteArray TownMap::placesGeoJson() const
{
    QJsonArray features;
    for (const Place& place : places()) {
        // offset() answers in the service's datum, so the result is turned back to WGS-84. GeoJSON
        // wants longitude before latitude, hence the order in the array below.
        const MapCoordinate wgs = CoordinateConverter::bd09ToWgs84(offset(place.east, place.north));
        features.append(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("Feature")},
            {QStringLiteral("geometry"),
             QJsonObject{{QStringLiteral("type"), QStringLiteral("Point")},
                         {QStringLiteral("coordinates"), QJsonArray{wgs.longitude, wgs.latitude}}}},
            {QStringLiteral("properties"), QJsonObject{{QStringLiteral("name"), place.name}}}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("FeatureCollection")},
                                     {QStringLiteral("features"), features}})
        .toJson(QJsonDocument::Compact);
}

// Rounds to the nearest row and column and takes the closer one, the east-west street on a tie.
// For 140 m east and 320 m north the row is 300 (20 m off) and the column 0 (140 m off), so the
// east-west street with index 1 + 9 = 10 is returned. Inside the town the nearest street is at
// most 150 m away, so a larger limit rejects nothing there.
std::optional<TownMap::Street> TownMap::streetNear(double east, double north, double within) const
{
    if (std::fabs(east) > kExtent || std::fabs(north) > kExtent) {
        return std::nullopt;
    }
    const double rowNorth = std::round(north / kStep) * kStep;
    const double colEast = std::round(east / kStep) * kStep;
    const double dRow = std::fabs(north - rowNorth);
    const double dCol = std::fabs(east - colEast);
    const int half = kStreetCount / 2;
    if (dRow <= dCol && dRow <= within && std::fabs(rowNorth / kStep) <= half) {
        return Street{streetName(true, int(rowNorth / kStep) + half), true, rowNorth};
    }
    if (dCol <= within && std::fabs(colEast / kStep) <= half) {
        return Street{streetName(false, int(colEast / kStep) + half), false, colEast};
    }
    return std::nullopt;
}

QString TownMap::addressOf(const MapCoordinate& serviceDatum) const
{
    const auto [east, north] = metres(CoordinateConverter::bd09ToWgs84(serviceDatum));
    // Tested before the streets because two of them cross at the school, and positions on the
    // grounds would otherwise get a street number.
    if (std::fabs(east) < kSchoolHalfW && std::fabs(north) < kSchoolHalfH) {
        return QStringLiteral("阳光实验小学校园内");
    }
    if (const auto street = streetNear(east, north, kStep)) {
        const double along = street->eastWest ? east : north;
        // Numbers go up by two every 12 m, even to the east or north of the school and odd to the
        // west or south. At 140 m, 11 whole intervals give 22 + 2 = 24; at -140 m they give 22 + 1
        // = 23.
        const int number = int(std::fabs(along) / 12.0) * 2 + (along < 0 ? 1 : 2);
        return QStringLiteral("%1%2号附近").arg(street->name).arg(number);
    }
    return QStringLiteral("城郊");
}

// Paints back to front: blocks, park, river, streets, school, names. Each layer covers the ones
// before it, so streets run over the river and the school grounds hide the crossing beneath them;
// moving a step changes what is visible.
QByteArray TownMap::tilePng(int z, int x, int y) const
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(242, 239, 233));
    const double world = 256.0 * std::pow(2.0, z);
    // Tile pixel of a position given in metres around the school.
    auto pixel = [&](double east, double north) {
        const double lat = m_centerWgs.latitude + north / kMetresPerDegree;
        const double lng = m_centerWgs.longitude +
                           east / (kMetresPerDegree * std::cos(m_centerWgs.latitude * kPi / 180.0));
        return QPointF((lng + 180.0) / 360.0 * world - x * 256.0,
                       mercatorY(lat) * world - y * 256.0);
    };
    // Ground metres per pixel: the Web Mercator value for the equator at zoom 0, shrunk by the
    // latitude and halved with each zoom level. At latitude 60 and zoom 16 it is about 1.19.
    const double metresPerPixel =
        156543.03 * std::cos(m_centerWgs.latitude * kPi / 180.0) / std::pow(2.0, z);
    const QRectF town(pixel(-kExtent, kExtent), pixel(kExtent, -kExtent));
    // A tile more than 64 pixels away from the town is returned as plain background, which spares
    // the drawing below.
    if (!town.intersects(QRectF(-64, -64, 384, 384))) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        tile.save(&out, "PNG");
        return out.data();
    }
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    const int half = kStreetCount / 2;

    // Blocks between the streets, in two shades so the grid reads as a town.
    p.setPen(Qt::NoPen);
    for (int i = -half; i < half; ++i) {
        for (int j = -half; j < half; ++j) {
            // The 25 m margins leave 250 m squares between streets 300 m apart. North is the
            // smaller pixel row, so the block's northern edge goes into the first corner.
            const QRectF block(pixel(j * kStep + 25, (i + 1) * kStep - 25),
                               pixel((j + 1) * kStep - 25, i * kStep + 25));
            if (!block.intersects(QRectF(0, 0, 256, 256))) {
                continue;
            }
            p.setBrush(((i + j) & 1) ? QColor(230, 224, 214) : QColor(224, 219, 230));
            p.drawRect(block.normalized());
        }
    }
    // The park.
    p.setBrush(QColor(200, 230, 180));
    p.drawRect(QRectF(pixel(600, -600), pixel(1200, -1200)).normalized());
    // The river.
    const double riverStart = -kExtent - 300;
    // One closed outline: along the northern bank from west to east, then back along the southern
    // one, 45 m either side of the centre line.
    QPainterPath river(pixel(riverStart, riverNorth(riverStart) + 45));
    for (double e = riverStart + 40; e <= kExtent + 300; e += 40) {
        river.lineTo(pixel(e, riverNorth(e) + 45));
    }
    for (double e = kExtent + 300; e >= -kExtent - 300; e -= 40) {
        river.lineTo(pixel(e, riverNorth(e) - 45));
    }
    river.closeSubpath();
    p.setBrush(QColor(170, 211, 223));
    p.drawPath(river);

    // Streets: a grey casing under a white road, wider for the main ones.
    const double roadWidth = std::max(2.0, 16.0 / metresPerPixel);
    // All casings are drawn before any white, so that at a crossing no grey edge cuts across the
    // other road.
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = -half; k <= half; ++k) {
            const double w = roadWidth * (k % 3 == 0 ? 1.6 : 1.0);
            p.setPen(QPen(pass == 0 ? QColor(190, 184, 174) : QColor(255, 255, 255),
                          pass == 0 ? w + 2 : w, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(pixel(-kExtent, k * kStep), pixel(kExtent, k * kStep));
            p.drawLine(pixel(k * kStep, -kExtent), pixel(k * kStep, kExtent));
        }
    }
    // The school grounds with a running track.
    const QRectF grounds =
        QRectF(pixel(-kSchoolHalfW, kSchoolHalfH), pixel(kSchoolHalfW, -kSchoolHalfH)).normalized();
    p.setPen(QPen(QColor(200, 120, 90), 1.5));
    p.setBrush(QColor(246, 214, 196));
    p.drawRect(grounds);
    p.setPen(QPen(QColor(196, 80, 60), std::max(1.0, 6.0 / metresPerPixel)));
    p.setBrush(QColor(120, 190, 110));
    p.drawRoundedRect(QRectF(pixel(10, 60), pixel(115, -60)).normalized(),
                      20.0 / metresPerPixel * 2, 20.0 / metresPerPixel * 2);

    // Names: along each street every 600 m, drawn by every tile they reach so that labels
    // running over a tile's edge join up.
    if (z >= 14) {
        QFont font;
        font.setPixelSize(z >= 17 ? 13 : z >= 15 ? 11 : 10);
        p.setFont(font);
        for (int k = -half; k <= half; ++k) {
            // Starting 150 m in from the edge puts each name midway between two crossings: -2550
            // lies between the streets at -2700 and -2400.
            for (double along = -kExtent + 150; along < kExtent; along += 600) {
                for (bool eastWest : {true, false}) {
                    const QPointF at = eastWest ? pixel(along, k * kStep) : pixel(k * kStep, along);
                    if (!QRectF(-120, -120, 496, 496).contains(at)) {
                        continue;
                    }
                    const QString name = streetName(eastWest, k + half);
                    p.save();
                    p.translate(at);
                    if (!eastWest) {
                        p.rotate(-90);
                    }
                    QPainterPath text;
                    text.addText(-p.fontMetrics().horizontalAdvance(name) / 2.0,
                                 p.fontMetrics().ascent() / 2.0 - 1, font, name);
                    p.setPen(QPen(QColor(255, 255, 255), 3));
                    p.setBrush(Qt::NoBrush);
                    p.drawPath(text);
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(80, 74, 66));
                    p.drawPath(text);
                    p.restore();
                }
            }
        }
        QFont bold = font;
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(QColor(150, 60, 40));
        p.drawText(grounds.adjusted(-60, -40, 60, 40), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("阳光实验小学"));
        // The named places other than the school: a round mark with the name beside it, where
        // the map page lets them be tapped.
        if (z >= 15) {
            for (const Place& place : places()) {
                if (place.east == 0.0 && place.north == 0.0) {
                    continue;
                }
                const QPointF at = pixel(place.east, place.north);
                // The name hangs up to 27 pixels below its mark, so a mark just above the tile
                // still has to be drawn here.
                if (!QRectF(-120, -40, 496, 336).contains(at)) {
                    continue;
                }
                p.setPen(QPen(Qt::white, 2));
                p.setBrush(QColor(226, 110, 60));
                p.drawEllipse(at, 6, 6);
                p.setPen(QColor(150, 70, 30));
                p.drawText(QRectF(at.x() - 60, at.y() + 7, 120, 20),
                           Qt::AlignHCenter | Qt::AlignTop, place.name);
            }
        } else {
            // From zoom 15 the park is labelled among the other places, so it gets its name here
            // only below that zoom.
            p.setPen(QColor(60, 120, 50));
            p.drawText(QRectF(pixel(600, -600), pixel(1200, -1200)).normalized(), Qt::AlignCenter,
                       QStringLiteral("青年公园"));
        }
        p.setPen(QColor(60, 110, 150));
        p.drawText(QRectF(pixel(-450, riverNorth(-300) + 60), pixel(-150, riverNorth(-300) - 60))
                       .normalized(),
                   Qt::AlignCenter, QStringLiteral("清水河"));
    }
    p.end();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    tile.save(&out, "PNG");
    return out.data();
}

// The picture depends on the street alone, not on where along it the position lies. The limit of
// 60 m leaves the inside of a block without one: at 150 m east and 150 m north the nearest streets
// are 150 m away.
std::optional<QByteArray> TownMap::panoramaJpeg(const MapCoordinate& serviceDatum) const
{
    if (!serviceDatum.isValid()) {
        return std::nullopt;
    }
    const auto [east, north] = metres(CoordinateConverter::bd09ToWgs84(serviceDatum));
    const auto street = streetNear(east, north, 60.0);
    if (!street) {
        return std::nullopt;
    }
    // One picture per street: its colours and skyline follow the street's name.
    const uint seed = qHash(street->name);
    const int w = 2048;
    const int h = 1024;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h / 2);
    sky.setColorAt(0, QColor(90, 150, 220));
    sky.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(0, 0, w, h / 2, sky);
    p.fillRect(0, h / 2, w, h / 2, QColor(120, 120, 124));
    // The road runs from 0 to 180 degrees of yaw; pavements on both sides.
    p.setPen(QPen(QColor(250, 250, 250), 6, Qt::DashLine));
    p.drawLine(0, h * 3 / 4, w, h * 3 / 4);
    p.fillRect(0, h / 2, w, 30, QColor(180, 175, 168));
    for (int i = 0; i < 24; ++i) {
        // Mixes the street's seed with the house's index, so that houses vary along the street but
        // come out alike for the same seed.
        const uint r = (seed >> (i % 16)) ^ uint(i * 2654435761u);
        // Slots are about 85 pixels wide and houses 60 to 109, so a wide one is partly covered by
        // the next. Heights of 120 to 339 keep the roofs below the top of the picture.
        const int bw = 60 + int(r % 50);
        const int bh = 120 + int((r >> 8) % 220);
        const int bx = i * w / 24;
        const QColor c =
            QColor::fromHsv(int((seed + i * 37) % 360), 40 + int(r % 60), 170 + int(r % 60));
        p.fillRect(bx, h / 2 - bh, bw, bh, c);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 80, 110, 160));
        for (int wy = h / 2 - bh + 12; wy < h / 2 - 20; wy += 26) {
            for (int wx = bx + 8; wx < bx + bw - 12; wx += 18) {
                p.drawRect(wx, wy, 9, 14);
            }
        }
    }
    // The street sign.
    p.setBrush(QColor(30, 90, 160));
    p.setPen(QPen(Qt::white, 3));
    const QRect sign(w / 4 - 110, h / 2 - 190, 220, 60);
    p.drawRect(sign);
    QFont font;
    font.setPixelSize(34);
    p.setFont(font);
    p.drawText(sign, Qt::AlignCenter, street->name);
    p.end();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    image.save(&out, "JPG", 80);
    return out.data();
}

} // namespace sandbox
