/*
 * Converts one room's counts between a keyed map and the struct. Encoding writes the same eight
 * keys that decoding reads, so initWithCoder can hand a stored map to the ordinary dictionary
 * decoder.
 */
#include "attendance/RoomCountsModel.h"

#include "attendance/AttendanceValues.h"

using namespace AttendanceValues;

RoomCountsModel RoomCountsModel::fromDictionary(const QVariantMap& d)
{
    RoomCountsModel m;
    m.dorm_id = text(d, "dorm_id");
    // The field holds 32 bits, so a larger number would not keep its value.
    m.room_id = qint32(number(d, "room_id"));
    m.room_name = text(d, "room_name");
    m.normal = qint32(number(d, "normal"));
    m.be_late = qint32(number(d, "be_late"));
    m.leave_early = qint32(number(d, "leave_early"));
    m.ask_for_leave = qint32(number(d, "ask_for_leave"));
    m.missing_card = qint32(number(d, "missing_card"));
    return m;
}

QVariantMap RoomCountsModel::encodeWithCoder() const
{
    // A key changed here must change in fromDictionary too, or its field is lost on the way back.
    return {{QStringLiteral("dorm_id"), dorm_id},
            {QStringLiteral("room_id"), room_id},
            {QStringLiteral("room_name"), room_name},
            {QStringLiteral("normal"), normal},
            {QStringLiteral("be_late"), be_late},
            {QStringLiteral("leave_early"), leave_early},
            {QStringLiteral("ask_for_leave"), ask_for_leave},
            {QStringLiteral("missing_card"), missing_card}};
}

RoomCountsModel RoomCountsModel::initWithCoder(const QVariantMap& coder)
{
    return fromDictionary(coder);
}
