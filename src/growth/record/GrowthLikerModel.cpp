#include "growth/record/GrowthLikerModel.h"

namespace
{
// The entries of a comma-terminated list by position; only a trailing "," is taken off, so an
// empty entry inside the list keeps its place.
QStringList entries(QString list)
{
    if (list.endsWith(QLatin1Char(','))) {
        list.chop(1);
    }
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}
} // namespace

QList<GrowthLikerModel> GrowthLikerModel::likersOf(const GrowthRecordModel& record)
{
    const QStringList names = entries(record.amzing_name());
    const QStringList thumbnails = entries(record.amazing_img_thumbnail());
    const QStringList images = entries(record.amazing_img());
    QList<GrowthLikerModel> likers;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).isEmpty()) {
            continue;
        }
        likers.append({names.at(i), QString(), images.value(i), thumbnails.value(i)});
    }
    return likers;
}

int GrowthLikerModel::countOf(const GrowthRecordModel& record)
{
    return int(GrowthText::pieces(record.amzing_name()).size());
}
