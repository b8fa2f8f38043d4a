#include "sandbox/handlers/IdentityHandlers.h"

#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"

namespace sandbox
{

namespace
{

QVariantMap contextOf(const QVariantMap& request)
{
    return request.value(QStringLiteral("context")).toMap();
}

// Clients send ids as numbers or as decimal texts.
qint64 idOf(const QVariantMap& context, const char* key)
{
    return context.value(QLatin1String(key)).toLongLong();
}

QVariantList numbers(std::initializer_list<int> ids)
{
    QVariantList list;
    for (int id : ids) {
        list.append(id);
    }
    return list;
}

// 7/3: the items a teacher identity may use.
QVariantMap teacherRights(const SeedData& seed, const QVariantMap& request)
{
    const qint64 uid = idOf(contextOf(request), "uid");
    if (!seed.teacher(uid)) {
        return SandboxServer::listContext({});
    }
    if (uid == 1003) {
        return SandboxServer::listContext(numbers({17, 19, 22, 88, 111, 122}));
    }
    return SandboxServer::listContext(numbers({17, 19, 22, 88, 107, 111, 122, 123}));
}

// 7/44: the items a parent identity may use.
QVariantMap parentRights(const SeedData& seed, const QVariantMap& request)
{
    const qint64 uid = idOf(contextOf(request), "uid");
    return SandboxServer::listContext(seed.parent(uid) ? numbers({1, 2, 3, 6}) : QVariantList());
}

QVariantMap classRow(const SeedData& seed, const SeedClass& schoolClass)
{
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
    if (const auto teacher = seed.teacher(idOf(contextOf(request), "uid"))) {
        for (qint64 classId : teacher->classIds) {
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
    return SandboxServer::listContext(rows);
}

QVariantMap bucket(int id, const QString& name, int type, const char* begin, const char* end,
                   const char* punctually)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), type},
            {QStringLiteral("time_begin"), QLatin1String(begin)},
            {QStringLiteral("time_end"), QLatin1String(end)},
            {QStringLiteral("time_punctually"), QLatin1String(punctually)},
            {QStringLiteral("pass_io"), 1}};
}

// 4/6: the school's time buckets of every type, in no particular order.
QVariantMap timeBuckets()
{
    return SandboxServer::listContext({
        bucket(2, QStringLiteral("午到校"), 0, "1200", "1300", "1230"),
        bucket(1, QStringLiteral("早到校"), 0, "0700", "0800", "0750"),
        bucket(3, QStringLiteral("放学"), 0, "1600", "1730", "1630"),
        bucket(5, QStringLiteral("晚归"), 2, "2030", "2130", "2100"),
        bucket(4, QStringLiteral("晨起"), 2, "0630", "0730", "0700"),
    });
}

} // namespace

void registerIdentityHandlers(SandboxServer& server, const std::shared_ptr<SeedData>& seed)
{
    // The client does not read the reply of the identity choice.
    server.setHandler(3, 34, [](const QVariantMap&) {
        return QVariantMap{{QStringLiteral("res"), 1}};
    });
    server.setHandler(7, 3,
                      [seed](const QVariantMap& request) { return teacherRights(*seed, request); });
    server.setHandler(7, 44,
                      [seed](const QVariantMap& request) { return parentRights(*seed, request); });
    server.setHandler(
        7, 2, [seed](const QVariantMap& request) { return teacherClasses(*seed, request); });
    server.setHandler(7, 1, [seed](const QVariantMap&) { return schoolClasses(*seed); });
    server.setHandler(4, 6, [](const QVariantMap&) { return timeBuckets(); });
}

} // namespace sandbox
