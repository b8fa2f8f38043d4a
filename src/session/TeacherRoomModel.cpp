/*
 * Makes rooms from two kinds of map: fromDictionary reads a service row through ReplyValue, while
 * encodeWithCoder and initWithCoder write and read the archive form. The archive pair must agree
 * on key names, or a copied room loses the field.
 */
#include "session/TeacherRoomModel.h"

#include "session/ReplyValue.h"

std::shared_ptr<TeacherRoomModel> TeacherRoomModel::fromDictionary(const QVariantMap& d)
{
    auto room = std::make_shared<TeacherRoomModel>();
    room->id = ReplyValue::int32From(d.value(QStringLiteral("id")));
    room->name = ReplyValue::textFrom(d.value(QStringLiteral("name")));
    room->dom_id = ReplyValue::int32From(d.value(QStringLiteral("dom_id")));
    room->dom_name = ReplyValue::textFrom(d.value(QStringLiteral("dom_name")));
    room->choose = ReplyValue::numberFrom(d.value(QStringLiteral("choose"))).toLongLong() != 0;
    return room;
}

QVariantMap TeacherRoomModel::encodeWithCoder() const
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("dom_id"), dom_id},
            {QStringLiteral("dom_name"), dom_name},
            {QStringLiteral("choose"), choose}};
}

std::shared_ptr<TeacherRoomModel> TeacherRoomModel::initWithCoder(const QVariantMap& coder)
{
    auto room = std::make_shared<TeacherRoomModel>();
    // encodeWithCoder stored these values with their own types, so plain QVariant conversions are
    // enough; an absent key gives 0, a null text or false.
    room->id = coder.value(QStringLiteral("id")).toInt();
    room->name = coder.value(QStringLiteral("name")).toString();
    room->dom_id = coder.value(QStringLiteral("dom_id")).toInt();
    room->dom_name = coder.value(QStringLiteral("dom_name")).toString();
    room->choose = coder.value(QStringLiteral("choose")).toBool();
    return room;
}
