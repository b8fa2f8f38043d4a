/*
 * Answers the short summaries of the latest attendance, message and homework. Attendance is
 * counted from today's swipes in the seed, while the message and homework texts are fixed rows of
 * a seed file, the same for each user. The time buckets are read and sorted once when the table is
 * built; each attendance request then compares them with the seed's clock, picks one bucket and
 * counts the swipes of the teacher's classes in it. The counting rules have to stay in step with
 * the attendance handlers, or the two screens would show different numbers.
 */
#include "sandbox/handlers/SummaryHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyDormitory.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/SwipeFields.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTime>
#include <algorithm>

namespace sandbox
{

namespace
{

// The rows of seed/summary.json.
struct SummaryTexts {
    // Keeps the parsed file and looks rows up on demand. A missing key reads as an empty object,
    // so the replies then carry empty texts and not an error.
    explicit SummaryTexts(const QJsonObject& file) : file_(file) {}

    QJsonObject object(const char* key) const { return file_.value(QLatin1String(key)).toObject(); }
    QJsonArray array(const char* key) const { return file_.value(QLatin1String(key)).toArray(); }

private:
    QJsonObject file_;
};

// Gives an empty string when the key is missing or its value is not a string.
QString textIn(const QJsonObject& row, const char* key)
{
    return row.value(QLatin1String(key)).toString();
}

// The school's time buckets of one kind (0 day school, 2 dormitory), from the identity seed
// file's "timeBuckets", earliest first.
struct SummaryBucket {
    int id = 0;
    QString name;
    QTime begin;
};

// The result must be sorted by opening time, because latestBucket takes the last match it meets. A
// row without a "type" reads as 0 and so counts as day school.
QList<SummaryBucket> bucketsOfType(const QJsonObject& identityFile, int type)
{
    QList<SummaryBucket> buckets;
    for (const QJsonValue& v : identityFile.value(QLatin1String("timeBuckets")).toArray()) {
        const QJsonObject row = v.toObject();
        if (row.value(QLatin1String("type")).toInt() == type) {
            buckets.append({row.value(QLatin1String("id")).toInt(), textIn(row, "name"),
                            QTime::fromString(textIn(row, "begin"), QStringLiteral("HHmm"))});
        }
    }
    std::sort(buckets.begin(), buckets.end(),
              [](const SummaryBucket& a, const SummaryBucket& b) { return a.begin < b.begin; });
    return buckets;
}

// The latest bucket whose window has opened by `now`; before the first one opens, the first.
std::optional<SummaryBucket> latestBucket(const QList<SummaryBucket>& buckets, const QTime& now)
{
    // Only a school without buckets of the kind gives no result; callers then send an empty name
    // and id 0.
    if (buckets.isEmpty()) {
        return std::nullopt;
    }
    SummaryBucket latest = buckets.first();
    for (const SummaryBucket& bucket : buckets) {
        // Later matches replace earlier ones. With windows opening at 07:00, 12:00 and 17:00, a
        // clock at 13:10 gives the 12:00 one, and 06:30 keeps the 07:00 one set above. A window
        // counts as open from its exact opening time.
        if (bucket.begin <= now) {
            latest = bucket;
        }
    }
    return latest;
}

// What 4/17 needs, shared by its handler across requests. summaryHandlers fills the bucket lists
// after construction; the handler itself only reads them.
struct SummaryData {
    explicit SummaryData(std::shared_ptr<SeedData> s) : seed(s), dormitory(s) {}

    std::shared_ptr<SeedData> seed;
    QList<SummaryBucket> dayBuckets;
    QList<SummaryBucket> dormBuckets;
    LazyDormitory dormitory;
};

// The count row of swipes, every key present.
QVariantMap countsOf(const QList<SeedSwipe>& swipes)
{
    QVariantMap row;
    // The zeros go in first so that a kind of result nobody had today is still sent as 0.
    for (const char* key : kCountKeys) {
        row.insert(QLatin1String(key), 0);
    }
    for (const SeedSwipe& swipe : swipes) {
        const QString key = QLatin1String(countKey(swipe.result));
        // Counts swipes, not students: someone without a swipe adds nothing, and two swipes add
        // two.
        row.insert(key, row.value(key).toInt() + 1);
    }
    return row;
}

// Today's day-school swipes of the classes' students in the bucket, as the daily attendance
// counts them (4/7).
QList<SeedSwipe> daySwipes(const SeedData& seed, const QSet<qint64>& classes, int bucketId)
{
    // The students are collected into a set first, so that each of the day's swipes needs one
    // quick lookup.
    QSet<qint64> students;
    for (const SeedStudent& student : seed.students()) {
        if (classes.contains(student.classId)) {
            students.insert(student.uid);
        }
    }
    QList<SeedSwipe> swipes;
    for (const SeedSwipe& swipe : seed.swipesOn(seed.now().date())) {
        if (swipe.bucketId == bucketId && students.contains(swipe.studentUid)) {
            swipes.append(swipe);
        }
    }
    return swipes;
}

// Today's dormitory swipes in the bucket of every boarder of the rooms where students of the
// classes live, as the dormitory attendance counts its rooms whole (4/11).
QList<SeedSwipe> dormSwipes(const SummaryData& d, const QSet<qint64>& classes, int bucketId)
{
    const SeedDormitory& dorm = d.dormitory.get();
    const QDate today = d.seed->now().date();
    QList<SeedSwipe> swipes;
    for (const SeedRoom& room : dorm.rooms()) {
        const QList<qint64> boarders = dorm.boardersOf(room.id);
        // One boarder from the classes is enough to take in the room. A room of four with one such
        // student adds the swipes of all four, and an empty room never qualifies.
        const bool ofClasses = std::any_of(boarders.begin(), boarders.end(), [&](qint64 uid) {
            const auto student = d.seed->student(uid);
            return student && classes.contains(student->classId);
        });
        if (!ofClasses) {
            continue;
        }
        for (qint64 uid : boarders) {
            for (const SeedSwipe& swipe : dorm.swipesOf(uid, today)) {
                if (swipe.bucketId == bucketId) {
                    swipes.append(swipe);
                }
            }
        }
    }
    return swipes;
}

// 4/17: the counts of the teacher's classes in today's latest bucket that has opened; day
// school (0) from the card swipes, dormitory (2) from the dormitory's. They are the counts the
// attendance screens show for the same day and bucket.
QVariantMap latestAttendance(const SummaryData& d, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    // Only 2 selects the dormitory; any other value, or none, is counted as day school, and the
    // reply repeats the number received.
    const int type = context.value(QStringLiteral("attendance_type")).toInt();
    const auto teacher = d.seed->teacher(idOf(context, "uid"));
    const std::optional<SummaryBucket> bucket =
        latestBucket(type == 2 ? d.dormBuckets : d.dayBuckets, d.seed->now().time());
    QVariantList list;
    // An unknown teacher gets the bucket's name and id with an empty list. A teacher without
    // classes gets one row of zeros.
    if (teacher && bucket) {
        const QSet<qint64> classes(teacher->classIds.begin(), teacher->classIds.end());
        list.append(countsOf(type == 2 ? dormSwipes(d, classes, bucket->id)
                                       : daySwipes(*d.seed, classes, bucket->id)));
    }
    return {{QStringLiteral("att_name"), bucket ? bucket->name : QString()},
            {QStringLiteral("list"), list},
            {QStringLiteral("attendance_type"), type},
            {QStringLiteral("normal_attendance_id"), bucket ? bucket->id : 0}};
}

// 3/31: the latest school notice (message type 2) or internal message (1) of the user.
QVariantMap latestMessage(const SeedData& seed, const SummaryTexts& texts,
                          const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 uid = idOf(context, "uid");
    // The user may be known as an account, a teacher or a parent; one match is enough. Anyone else
    // gets an empty reply.
    if (!seed.accountById(uid) && !seed.teacher(uid) && !seed.parent(uid)) {
        return {};
    }
    // Any type other than 2 is answered with the internal message.
    const bool notice = context.value(QStringLiteral("message_type")).toInt() == 2;
    // The first teacher of the seed stands as the sender; the check keeps first() from being
    // called on an empty list, and the sender is then 0.
    const qint64 sender = seed.teachers().isEmpty() ? 0 : seed.teachers().first().uid;
    const QJsonObject message =
        texts.object("messages")
            .value(notice ? QLatin1String("notice") : QLatin1String("internal"))
            .toObject();
    return {{QStringLiteral("title"), textIn(message, "title")},
            {QStringLiteral("context"), textIn(message, "text")},
            {QStringLiteral("pic_mes"), QString()},
            {QStringLiteral("uid_get"), uid},
            {QStringLiteral("school_id"), seed.school().id},
            {QStringLiteral("id_child"), 0},
            {QStringLiteral("uid_send"), sender},
            {QStringLiteral("record_count"), message.value(QLatin1String("recordCount")).toInt()}};
}

// 5/9: the teacher's latest homework.
QVariantMap latestHomework(const SeedData& seed, const SummaryTexts& texts,
                           const QVariantMap& request)
{
    // Only a teacher's uid gets homework; any other gets an empty reply.
    if (!seed.teacher(idOf(contextOf(request), "uid"))) {
        return {};
    }
    const QJsonObject homework = texts.object("latestHomework");
    // The plan date is read from the seed's clock on each request, so the homework is always
    // planned for the current day.
    return {
        {QStringLiteral("title"), textIn(homework, "title")},
        {QStringLiteral("context"), textIn(homework, "text")},
        {QStringLiteral("study_name"), textIn(homework, "subject")},
        {QStringLiteral("plan_time"), seed.now().date().toString(QStringLiteral("yyyy-MM-dd"))}};
}

} // namespace

// Both seed files are read here once, so a request reads no file for its texts or buckets.
HandlerTable summaryHandlers(const std::shared_ptr<SeedData>& seed)
{
    const auto texts =
        std::make_shared<const SummaryTexts>(SeedFiles::load(QStringLiteral("summary")));
    const auto data = std::make_shared<SummaryData>(seed);
    const QJsonObject identity = SeedFiles::load(QStringLiteral("identity"));
    // Has to be done before the table is handed out: without buckets 4/17 finds none open and
    // sends no counts. The identity rows are not needed after this.
    data->dayBuckets = bucketsOfType(identity, 0);
    data->dormBuckets = bucketsOfType(identity, 2);
    return {
        {4, 17, [data](const QVariantMap& r) { return latestAttendance(*data, r); }},
        {3, 31, [seed, texts](const QVariantMap& r) { return latestMessage(*seed, *texts, r); }},
        {5, 9, [seed, texts](const QVariantMap& r) { return latestHomework(*seed, *texts, r); }},
    };
}

} // namespace sandbox
