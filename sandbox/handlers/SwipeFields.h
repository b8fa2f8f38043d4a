#pragma once
// How the attendance handlers write a card swipe into a reply: its time text, the count it
// falls under, the bucket's name and the phone numbers of the student's parents.
#include "sandbox/SeedData.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <array>

namespace sandbox
{

// The time buckets' names by id, from the identity seed file's "timeBuckets".
using BucketNames = QHash<int, QString>;

BucketNames bucketNamesOf(const QJsonObject& identityFile);

// The service's time text: date and time joined by a T; empty when there was no swipe.
QString swingDate(const SeedSwipe& swipe);

// The count a swipe's result adds to, by the keys of the count rows.
const char* countKey(SeedAttendanceResult result);

// The keys of a count row, in the order the rows are written.
inline constexpr std::array<const char*, 5> kCountKeys = {"normal", "be_late", "leave_early",
                                                          "ask_for_leave", "missing_card"};

// The student's parents' phone numbers, joined by commas; parents without one are left out.
QString parentTels(const SeedData& seed, qint64 studentUid);

// The child's swipes of one day as the parent's day logs (school and dormitory) reply them.
QVariantMap dayLogReply(const QList<SeedSwipe>& swipes, const BucketNames& names);

} // namespace sandbox
