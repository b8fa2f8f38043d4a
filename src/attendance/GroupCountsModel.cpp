/*
 * Turns a group of units into a dictionary and back, for class rows and room rows alike. Reading a
 * reply and restoring a saved group share one path, and only the restore brings back the open
 * flag. The key names used for writing must match those used for reading.
 */
#include "attendance/GroupCountsModel.h"

#include "attendance/AttendanceValues.h"

using namespace AttendanceValues;

// Rows keep their order, and a missing "group" gives none. The sums are taken from the dictionary,
// not added up from the rows.
template <class Unit> SearchGroup<Unit> SearchGroup<Unit>::fromDictionary(const QVariantMap& d)
{
    SearchGroup g;
    for (const QVariant& row : d.value(QStringLiteral("group")).toList()) {
        g.group.append(Unit::fromDictionary(row.toMap()));
    }
    g.group_name = text(d, "group_name");
    g.sumlater = qint32(number(d, "sumlater"));
    g.sumAskForLeave = qint32(number(d, "sumAskForLeave"));
    g.sumleave = qint32(number(d, "sumleave"));
    g.sumNormal = qint32(number(d, "sumNormal"));
    g.sumMissCard = qint32(number(d, "sumMissCard"));
    return g;
}

template <class Unit> QVariantMap SearchGroup<Unit>::encodeWithCoder() const
{
    QVariantList rows;
    for (const Unit& unit : group) {
        rows.append(unit.encodeWithCoder());
    }
    return {{QStringLiteral("group"), rows},
            {QStringLiteral("group_name"), group_name},
            {QStringLiteral("open"), open},
            {QStringLiteral("sumAskForLeave"), sumAskForLeave},
            {QStringLiteral("sumlater"), sumlater},
            {QStringLiteral("sumleave"), sumleave},
            {QStringLiteral("sumMissCard"), sumMissCard},
            {QStringLiteral("sumNormal"), sumNormal}};
}

template <class Unit> SearchGroup<Unit> SearchGroup<Unit>::initWithCoder(const QVariantMap& coder)
{
    // Reads the shared keys first, then the flag that fromDictionary leaves false.
    SearchGroup g = fromDictionary(coder);
    g.open = coder.value(QStringLiteral("open")).toBool();
    return g;
}

// The template bodies live in this file, so each row type needs a line here; a further type used
// elsewhere would fail to link.
template struct SearchGroup<ClassCountsModel>;
template struct SearchGroup<RoomCountsModel>;
