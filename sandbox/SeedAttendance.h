#pragma once
// The seed's card swipes, generated from attendance.json: for every student and every school
// day (Monday to Friday, and `today` whatever its weekday) among the last "days" calendar days
// up to `today`, a morning arrival
// and an afternoon leaving. Each student-day is normal, or (by the file's chances per
// thousand) late, leaving early, on leave (neither swipe) or missing one card swipe. Times fall
// between the bucket's earliest and latest minute, on the right side of its punctual one.
// About 900 students over a month give some 40 000 rows, which is why they are generated and
// not listed.
#include <QDate>
#include <QJsonObject>

namespace sandbox
{

struct SeedRecords;

class SeedAttendance
{
public:
    static void generate(const QJsonObject& description, const QDate& today, SeedRecords& records);
};

} // namespace sandbox
