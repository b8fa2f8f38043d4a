#pragma once
// One grade (or, with room rows, one building) with its units' counts and the group's sums.
#include "attendance/ClassCountsModel.h"
#include "attendance/RoomCountsModel.h"

#include <QList>

template <class Unit> struct SearchGroup {
    QList<Unit> group;
    QString group_name;
    qint32 sumlater = 0;
    qint32 sumAskForLeave = 0;
    qint32 sumleave = 0;
    qint32 sumNormal = 0;
    qint32 sumMissCard = 0;
    bool open = false;

    bool isOpen() const { return open; }

    // From a grouping dictionary ("group" rows mapped onto Unit); open starts false.
    static SearchGroup fromDictionary(const QVariantMap& d);
    QVariantMap encodeWithCoder() const;
    static SearchGroup initWithCoder(const QVariantMap& coder);
};

using GroupCountsModel = SearchGroup<ClassCountsModel>;
