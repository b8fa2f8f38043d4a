#pragma once
// One liker of a growth record, built from the record's three comma lists (names, small and
// full head pictures), which belong together entry by entry.
#include "growth/record/GrowthRecordModel.h"

#include <QList>
#include <QString>

struct GrowthLikerModel {
    QString name;
    QString uid;
    QString img;
    QString img_thumbnail;

    // The likers in order. The service's lists may differ in length: a liker whose picture
    // entries are missing gets empty addresses (and the placeholder), never a neighbour's.
    static QList<GrowthLikerModel> likersOf(const GrowthRecordModel& record);
    // The number of likers (non-empty names).
    static int countOf(const GrowthRecordModel& record);
};
