/*
 * Holds the rows of a footprints reply and turns a row into fields, a model or the engine's
 * footprint when asked. Rows come either as variants or as the reply's text with a byte range for
 * each row; row() hides the difference and keeps what it decodes from text. next() does the
 * filtering for both models() and the replay. Data sits behind a pointer, which lets the const
 * methods fill its stores of decoded rows and models.
 */
#include "location/footprints/FootprintTrack.h"

#include "geo/MapCoordinate.h"
#include "net/JsonVariantReader.h"

#include <QJsonDocument>

namespace
{
const QString kLat = QStringLiteral("lat_baidu");
const QString kLng = QStringLiteral("lng_baidu");
const QString kPositionType = QStringLiteral("position_type");
const QString kReportTime = QStringLiteral("report_time");
const QString kSpeed = QStringLiteral("spd");
const QString kRows = QStringLiteral("mTPositionRepotLogRouteEntityResult");

// Both fields must convert to numbers and form a valid coordinate. A field that does not convert
// leaves 0 in its output, so the outputs are set even when the answer is false.
bool positionOf(const QVariantMap& row, double& lat, double& lng)
{
    bool okLat = false;
    bool okLng = false;
    lat = row.value(kLat).toDouble(&okLat);
    lng = row.value(kLng).toDouble(&okLng);
    return okLat && okLng && MapCoordinate{lat, lng}.isValid();
}

// The same rule as the engine's own test for dotted segments. Keep the two alike, or a
// satellite-only track could be drawn dotted because of its fix type.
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
    // Indexes are row numbers of the whole track, so they can have gaps, such as 0, 2, 5. An index
    // the engine reports can therefore be passed to model().
    int next(int from) const override { return m_track.next(from, m_kind); }
    ReplayFootprint at(int index) const override { return m_track.replayFootprint(index); }

private:
    FootprintTrack m_track;
    int m_kind;
};

FootprintTrack::FootprintTrack() : d(std::make_shared<Data>()) {}

FootprintTrack FootprintTrack::fromReply(const QVariantMap& context)
{
    return fromRows(context.value(kRows).toList());
}

// Runs over the text without decoding the rows. It gives no track when the rows cannot be found or
// the reply has a command key; fromContext then has its map branch for a context read another way.
std::optional<QVariant> FootprintTrack::readContext(const QByteArray& utf8)
{
    std::optional<JsonVariantReader::Items> items = JsonVariantReader::itemsOf(utf8, kRows);
    if (!items || items->keys.contains(QStringLiteral("command")) ||
        items->keys.contains(QStringLiteral("command2"))) {
        return std::nullopt;
    }
    FootprintTrack track;
    track.d->fromText = true;
    // The ranges are offsets into this very text, so the two must be kept together and the text
    // never altered.
    track.d->text = utf8;
    track.d->ranges = std::move(items->ranges);
    return QVariant::fromValue(track);
}

FootprintTrack FootprintTrack::fromContext(const QVariant& context)
{
    if (context.metaType() == QMetaType::fromType<FootprintTrack>()) {
        return context.value<FootprintTrack>();
    }
    return fromReply(context.toMap());
}

FootprintTrack FootprintTrack::fromRows(QVariantList rows)
{
    FootprintTrack track;
    track.d->rows = std::move(rows);
    return track;
}

// Counts every row, including those without a usable position that next() skips.
int FootprintTrack::rowCount() const
{
    return int(d->fromText ? d->ranges.size() : d->rows.size());
}

// The index must be in range; callers get it from next() or check it first.
QVariantMap FootprintTrack::row(int row) const
{
    if (!d->fromText) {
        return d->rows.at(row).toMap();
    }
    auto found = d->decoded.constFind(row);
    if (found != d->decoded.cend()) {
        return *found;
    }
    const auto [begin, end] = d->ranges.at(row);
    // The bytes are not copied: this array is a view of d->text and is valid only while that text
    // is.
    const QByteArray text = QByteArray::fromRawData(d->text.constData() + begin, end - begin);
    // A row that is no object reads as no fields, as its variant would. The whole text was
    // checked as the quick reader reads it, so an object reads the same here; the generic
    // parse stays the answer for anything else.
    QVariantMap fields;
    if (text.startsWith('{')) {
        std::optional<QVariant> read = JsonVariantReader::read(text);
        fields = read ? read->toMap() : QJsonDocument::fromJson(text).toVariant().toMap();
    }
    // A row that gave no fields is stored as well, so it is not parsed again.
    return *d->decoded.insert(row, fields);
}

int FootprintTrack::next(int from, int kind) const
{
    // A negative start counts as 0, and one past the end gives -1. If row 1 has no position,
    // next(1, kind) goes on to row 2.
    for (int row = std::max(from, 0); row < rowCount(); ++row) {
        const QVariantMap fields = this->row(row);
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
    // This creates an empty entry, which has to be removed again when the row has no position. The
    // reference is held across row(), which stores into d->decoded; nothing may be added to
    // d->models before it is filled.
    ChildrenModelPtr& made = d->models[row];
    if (made) {
        return made;
    }
    const QVariantMap fields = this->row(row);
    double lat = 0;
    double lng = 0;
    if (!positionOf(fields, lat, lng)) {
        d->models.remove(row);
        return nullptr;
    }
    // Made once per row and handed out again later, so a change a caller makes to the model stays
    // visible to the next one.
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

// Decodes every row and builds a model for each one kept, unlike replay(), which reads rows as the
// walker reaches them.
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
    const QVariantMap fields = this->row(row);
    double lat = 0;
    double lng = 0;
    // The answer is not looked at because the row comes from next(), which has already checked its
    // position.
    positionOf(fields, lat, lng);
    return {float(lat), float(lng), fields.value(kPositionType).toString(),
            fields.value(kReportTime).toString(), fields.value(kSpeed).toFloat()};
}
