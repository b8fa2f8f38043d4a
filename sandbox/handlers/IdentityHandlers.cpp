/*
 * Answers the rights, class and time bucket pairs from two sources: the seed says which teachers,
 * parents and classes exist, and the identity seed file says which item numbers they may use and
 * which buckets there are. The file is turned into a Rights and a bucket list when the table is
 * built; the handlers capture these and only read them, so nothing here takes a lock.
 * parentRightLookup() loads the file for itself and answers the parent question without a request.
 */
#include "sandbox/handlers/IdentityHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace sandbox
{

namespace
{

// A value that is missing or not an array gives an empty list, because toArray() then returns an
// empty array; an entry that is not a number becomes 0.
QList<int> numbersIn(const QJsonValue& value)
{
    QList<int> numbers;
    for (const QJsonValue& v : value.toArray()) {
        numbers.append(v.toInt());
    }
    return numbers;
}

// The items each identity may use: the default list of its kind unless its uid has its own.
struct Rights {
    explicit Rights(const QJsonObject& file)
        : teacher(numbersIn(file.value(QLatin1String("teacherRights")))),
          parent(numbersIn(file.value(QLatin1String("parentRights"))))
    {
        // JSON object keys are strings, so each uid is parsed from its key: "12": [1, 4] becomes
        // 12 -> {1, 4}. A key that is no number would land under uid 0.
        const auto byUid = [&file](const char* key) {
            QHash<qint64, QList<int>> lists;
            const QJsonObject object = file.value(QLatin1String(key)).toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                lists.insert(it.key().toLongLong(), numbersIn(it.value()));
            }
            return lists;
        };
        teacherByUid = byUid("teacherRightsByUid");
        parentByUid = byUid("parentRightsByUid");
    }

    QList<int> teacher;
    // A uid listed here replaces the default list and does not add to it. One listed with an empty
    // array therefore has no items, since the default applies only when the key is absent.
    QHash<qint64, QList<int>> teacherByUid;
    QList<int> parent;
    QHash<qint64, QList<int>> parentByUid;
};

// 7/3: the items a teacher identity may use.
QVariantMap teacherRights(const SeedData& seed, const Rights& rights, const QVariantMap& request)
{
    const qint64 uid = uidOf(request);
    // The seed decides first: a uid that is no teacher gets an empty list, even if the file has a
    // row for it.
    if (!seed.teacher(uid)) {
        return listContext({});
    }
    return listContext(numberList(rights.teacherByUid.value(uid, rights.teacher)));
}

// 7/44: the items a parent identity may use.
QVariantMap parentRights(const SeedData& seed, const Rights& rights, const QVariantMap& request)
{
    const qint64 uid = uidOf(request);
    // The same order as for teachers: first the parent must exist in the seed, then the uid's own
    // list wins over the default.
    return listContext(seed.parent(uid) ? numberList(rights.parentByUid.value(uid, rights.parent))
                                        : QVariantList());
}

QVariantMap classRow(const SeedData& seed, const SeedClass& schoolClass)
{
    // If the seed has no such grade, the row is still sent, with an empty grade name and type 0
    // but the class's own grade id.
    const std::optional<SeedGrade> grade = seed.grade(schoolClass.gradeId);
    return {{QStringLiteral("class_id"), schoolClass.id},
            {QStringLiteral("class_name"), schoolClass.name},
            {QStringLiteral("grade_id"), schoolClass.gradeId},
            {QStringLiteral("grade_name"), grade ? grade->name : QString()},
            {QStringLiteral("grade_type_id"), grade ? grade->gradeTypeId : 0},
            {QStringLiteral("school_id"), seed.school().id},
            {QStringLiteral("remark"), schoolClass.remark}};
}

// 7/2: the classes of the teacher.
QVariantMap teacherClasses(const SeedData& seed, const QVariantMap& request)
{
    QVariantList rows;
    if (const auto teacher = seed.teacher(uidOf(request))) {
        for (qint64 classId : teacher->classIds) {
            // A class id of the teacher that the seed does not know is skipped, so the reply can
            // hold fewer rows than classIds. An unknown teacher gets an empty list.
            if (const auto schoolClass = seed.schoolClass(classId)) {
                rows.append(classRow(seed, *schoolClass));
            }
        }
    }
    return {{QStringLiteral("gradeClassInfoResultList"), rows}};
}

// 7/1: every class of the school.
QVariantMap schoolClasses(const SeedData& seed)
{
    QVariantList rows;
    for (const SeedClass& schoolClass : seed.classes()) {
        rows.append(classRow(seed, schoolClass));
    }
    return listContext(rows);
}

// 4/6: the school's time buckets of every type, in the file's order (no particular one).
QVariantList timeBuckets(const QJsonObject& file)
{
    QVariantList buckets;
    for (const QJsonValue& v : file.value(QLatin1String("timeBuckets")).toArray()) {
        const QJsonObject row = v.toObject();
        // Absent keys read as empty text, so a bucket with gaps in the file still has every key in
        // the reply.
        const auto text = [&row](const char* key) {
            return row.value(QLatin1String(key)).toString();
        };
        buckets.append(
            QVariantMap{{QStringLiteral("id"), row.value(QLatin1String("id")).toInt()},
                        {QStringLiteral("name"), text("name")},
                        {QStringLiteral("type"), row.value(QLatin1String("type")).toInt()},
                        {QStringLiteral("time_begin"), text("begin")},
                        {QStringLiteral("time_end"), text("end")},
                        {QStringLiteral("time_punctually"), text("punctually")},
                        {QStringLiteral("pass_io"), 1}});
    }
    return buckets;
}

} // namespace

ParentRightLookup parentRightLookup()
{
    // Shared so that copies of the returned function use one Rights. The uid is not looked up in
    // the seed: without a row of its own it is judged by the default parent list.
    const auto rights = std::make_shared<const Rights>(SeedFiles::load(QStringLiteral("identity")));
    return [rights](qint64 uid, int item) {
        return rights->parentByUid.value(uid, rights->parent).contains(item);
    };
}

HandlerTable identityHandlers(const std::shared_ptr<SeedData>& seed)
{
    const QJsonObject file = SeedFiles::load(QStringLiteral("identity"));
    const auto rights = std::make_shared<const Rights>(file);
    // Converted once here; each 4/6 request then answers with the same list.
    const QVariantList buckets = timeBuckets(file);
    return {
        // The client does not read the reply of the identity choice.
        {3, 34, [](const QVariantMap&) { return res(1); }},
        {7, 3, [seed, rights](const QVariantMap& r) { return teacherRights(*seed, *rights, r); }},
        {7, 44, [seed, rights](const QVariantMap& r) { return parentRights(*seed, *rights, r); }},
        {7, 2, [seed](const QVariantMap& r) { return teacherClasses(*seed, r); }},
        {7, 1, [seed](const QVariantMap&) { return schoolClasses(*seed); }},
        {4, 6, [buckets](const QVariantMap&) { return listContext(buckets); }},
    };
}

} // namespace sandbox
