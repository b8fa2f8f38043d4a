#include "sandbox/handlers/ContactHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/ConversationLog.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

namespace sandbox
{

namespace
{

struct ContactSeed {
    QVariantList subjectTeachers; // rows as 11/1 and 11/3 give them
    int unpublishedTelEvery = 0;
    QStringList conversationTimes;
    int unreadConversations = 0;
    // Classes whose first 11/2 is dropped; the set holds those already dropped once. Handlers
    // run on several threads at once.
    QSet<qint64> failOnce;
    QSet<qint64> failed;
    QMutex mutex;

    bool dropThisTime(qint64 classId)
    {
        QMutexLocker lock(&mutex);
        if (!failOnce.contains(classId) || failed.contains(classId)) {
            return false;
        }
        failed.insert(classId);
        return true;
    }
};

QVariantMap teacherRow(qint64 uid, const QString& name, const QString& tel, const QString& role,
                       int gender, bool classTeacher)
{
    return {{QStringLiteral("real_name"), name},
            {QStringLiteral("tel"), tel},
            {QStringLiteral("pager"), 0},
            {QStringLiteral("uid"), uid},
            {QStringLiteral("roletype"), role},
            {QStringLiteral("gender"), gender},
            {QStringLiteral("is_class_teacher"), classTeacher ? 1 : 0},
            {QStringLiteral("img"), QString()},
            {QStringLiteral("img_thumbnail"), QString()}};
}

QVariantMap headTeacherRow(const SeedTeacher& t)
{
    return teacherRow(t.uid, t.realName, t.tel, QStringLiteral("班主任"), 1, true);
}

std::shared_ptr<ContactSeed> loadContactSeed()
{
    const QJsonObject file = SeedFiles::load(QStringLiteral("contacts"));
    auto seed = std::make_shared<ContactSeed>();
    for (const QJsonValue& v : file.value(QLatin1String("subjectTeachers")).toArray()) {
        const QJsonObject row = v.toObject();
        seed->subjectTeachers.append(teacherRow(row.value(QLatin1String("uid")).toInteger(),
                                                row.value(QLatin1String("realName")).toString(),
                                                row.value(QLatin1String("tel")).toString(),
                                                row.value(QLatin1String("roletype")).toString(),
                                                row.value(QLatin1String("gender")).toInt(), false));
    }
    seed->unpublishedTelEvery = file.value(QLatin1String("unpublishedTelEvery")).toInt();
    for (const QJsonValue& v : file.value(QLatin1String("failOnceClassIds")).toArray()) {
        seed->failOnce.insert(v.toInteger());
    }
    for (const QJsonValue& v : file.value(QLatin1String("conversationTimes")).toArray()) {
        seed->conversationTimes.append(v.toString());
    }
    seed->unreadConversations = file.value(QLatin1String("unreadConversations")).toInt();
    return seed;
}

// 11/3: every teacher of the school, head teachers first, then the subject teachers.
QVariantMap schoolTeachers(const SeedData& seed, const ContactSeed& contacts,
                           const QVariantMap& request)
{
    QVariantList rows;
    if (seed.teacher(uidOf(request))) {
        for (const SeedTeacher& t : seed.teachers()) {
            rows.append(headTeacherRow(t));
        }
        rows.append(contacts.subjectTeachers);
    }
    const PageRequest page = pageOf(contextOf(request), "pageindex", "pagesize", 10000);
    return {{QStringLiteral("phoneTeacherGetTeacherDetailsEntityResult"), pageRows(rows, page)}};
}

// 11/1: the teachers of the child's class: its head teachers and every subject teacher.
QVariantMap childTeachers(const SeedData& seed, const ContactSeed& contacts,
                          const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    QVariantList rows;
    const auto student = seed.student(idOf(context, "student_id"));
    const auto parent = seed.parent(uidOf(request));
    if (student && parent && parent->childUids.contains(student->uid)) {
        for (const SeedTeacher& t : seed.teachers()) {
            if (t.classIds.contains(student->classId)) {
                rows.append(headTeacherRow(t));
            }
        }
        rows.append(contacts.subjectTeachers);
    }
    const PageRequest page = pageOf(context, "pageindex", "pagesize", 1000);
    return {{QStringLiteral("phoneParentGetDetailsEntityResult"), pageRows(rows, page)}};
}

// 11/2: the parents of one class of the teacher, one row per parent and child.
QVariantMap classParents(const SeedData& seed, ContactSeed& contacts, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 classId = idOf(context, "class_id");
    const auto teacher = seed.teacher(uidOf(request));
    const auto schoolClass = seed.schoolClass(classId);
    QVariantList rows;
    if (teacher && schoolClass && teacher->classIds.contains(classId)) {
        if (contacts.dropThisTime(classId)) {
            return SandboxServer::noReply();
        }
        const auto grade = seed.grade(schoolClass->gradeId);
        for (const SeedStudent& student : seed.studentsOfClass(classId)) {
            for (const SeedParent& parent : seed.parentsOf(student.uid)) {
                const bool hidden = contacts.unpublishedTelEvery > 0 &&
                                    parent.uid % contacts.unpublishedTelEvery == 0;
                rows.append(QVariantMap{
                    {QStringLiteral("child_name"), student.realName},
                    {QStringLiteral("grade_name"), grade ? grade->name : QString()},
                    {QStringLiteral("genearch_name"), parent.realName},
                    {QStringLiteral("tel"), hidden ? QStringLiteral("未公开") : parent.tel},
                    {QStringLiteral("class_name"), schoolClass->name},
                    {QStringLiteral("genearch_id"), parent.uid},
                    {QStringLiteral("pager"), 0},
                    {QStringLiteral("tel_published"), hidden ? 0 : 1},
                    {QStringLiteral("class_id"), classId},
                    {QStringLiteral("child_id"), student.uid},
                    {QStringLiteral("service_status"), 1},
                    {QStringLiteral("grade_id"), schoolClass->gradeId},
                    {QStringLiteral("img"), QString()},
                    {QStringLiteral("img_thumbnail"), QString()},
                    {QStringLiteral("gen_id"), parent.uid}});
            }
        }
    }
    const PageRequest page = pageOf(context, "index", "size", 10000);
    return {{QStringLiteral("phoneTeacherGetDetailsEntityResult"), pageRows(rows, page)},
            {QStringLiteral("class_id"), classId}};
}

QString conversationTime(const ContactSeed& contacts, int i)
{
    if (contacts.conversationTimes.isEmpty()) {
        return QStringLiteral("2024-09-01T08:00:00");
    }
    return contacts.conversationTimes.at(i % contacts.conversationTimes.size());
}

// 12/1: a teacher talks with the parents of her classes and one colleague; a parent with the
// teachers of the child's class, and (when asked for) sees the children's terminals.
QVariantMap conversations(const SeedData& seed, const ContactSeed& contacts,
                          const ConversationLog& log, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 uid = idOf(context, "uid");
    const int userType = context.value(QStringLiteral("user_type")).toInt();
    QVariantList rows;
    const auto add = [&](qint64 other, int otherType, const QString& name, qint64 otherChild,
                         const QString& childName, qint64 ownChild) {
        const int i = int(rows.size());
        rows.append(QVariantMap{{QStringLiteral("uid_send"), uid},
                                {QStringLiteral("send_type"), userType},
                                {QStringLiteral("uid_child_send"), ownChild},
                                {QStringLiteral("uid_get"), other},
                                {QStringLiteral("uid_child_get"), otherChild},
                                {QStringLiteral("get_type"), otherType},
                                {QStringLiteral("pager"), 1},
                                {QStringLiteral("status"),
                                 log.unread(uid, other).value_or(i < contacts.unreadConversations)},
                                {QStringLiteral("last_mes_time"), conversationTime(contacts, i)},
                                {QStringLiteral("to_uid_name"), name},
                                {QStringLiteral("to_uid_child_name"), childName},
                                {QStringLiteral("gen_id"), otherType == 1 ? other : 0}});
    };
    QVariantList terminals;
    if (userType == 0) {
        if (const auto teacher = seed.teacher(uid)) {
            for (qint64 classId : teacher->classIds) {
                for (const SeedStudent& student : seed.studentsOfClass(classId)) {
                    for (const SeedParent& parent : seed.parentsOf(student.uid)) {
                        add(parent.uid, 1, parent.realName, student.uid, student.realName, 0);
                    }
                }
            }
            if (!contacts.subjectTeachers.isEmpty()) {
                const QVariantMap colleague = contacts.subjectTeachers.first().toMap();
                add(colleague.value(QStringLiteral("uid")).toLongLong(), 0,
                    colleague.value(QStringLiteral("real_name")).toString(), 0, QString(), 0);
            }
        }
    } else if (userType == 1) {
        if (const auto parent = seed.parent(uid)) {
            const qint64 childUid = idOf(context, "uid_child") != 0 ? idOf(context, "uid_child")
                                    : parent->childUids.isEmpty()   ? 0
                                                                    : parent->childUids.first();
            if (const auto child = seed.student(childUid)) {
                for (const SeedTeacher& t : seed.teachers()) {
                    if (t.classIds.contains(child->classId)) {
                        add(t.uid, 0, t.realName, 0, QString(), child->uid);
                    }
                }
            }
            if (idOf(context, "is_imei") == 1) {
                for (qint64 c : parent->childUids) {
                    const auto child = seed.student(c);
                    if (!child || child->imei.isEmpty()) {
                        continue;
                    }
                    terminals.append(QVariantMap{
                        {QStringLiteral("imei"), child->imei},
                        {QStringLiteral("terminal_name"), QStringLiteral("学生卡")},
                        {QStringLiteral("bind_child_name"), child->realName},
                        {QStringLiteral("last_voice_date"), conversationTime(contacts, 1)},
                        {QStringLiteral("type"), 1},
                        {QStringLiteral("tel"), 0},
                        {QStringLiteral("bind_child_uid"), child->uid},
                        {QStringLiteral("bat"), 80}});
                }
            }
        }
    }
    // Conversations with messages (seeded or written since) show their last message's time and
    // come first, the latest on top, as the service lists them.
    QList<std::pair<QString, QVariant>> written;
    QVariantList seeded;
    for (const QVariant& row : std::as_const(rows)) {
        QVariantMap fields = row.toMap();
        const std::optional<QDateTime> last =
            log.latest(uid, fields.value(QStringLiteral("uid_get")).toLongLong());
        if (!last) {
            seeded.append(row);
            continue;
        }
        const QString time = last->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        fields.insert(QStringLiteral("last_mes_time"), time);
        written.append({time, fields});
    }
    if (!written.isEmpty()) {
        std::stable_sort(written.begin(), written.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        rows.clear();
        for (const auto& entry : std::as_const(written)) {
            rows.append(entry.second);
        }
        rows += seeded;
    }
    const PageRequest page = pageOf(context, "pageindex", "pagesize", 20);
    return {{QStringLiteral("pageindex"), page.index},
            {QStringLiteral("messageGetListEntity"), pageRows(rows, page)},
            {QStringLiteral("voiceGetListEntity"), terminals}};
}

} // namespace

HandlerTable contactHandlers(const std::shared_ptr<SeedData>& seed,
                             const std::shared_ptr<ConversationLog>& log)
{
    const LazyStore<ContactSeed> contacts([] { return loadContactSeed(); });
    return {
        {11, 1,
         [seed, contacts](const QVariantMap& r) { return childTeachers(*seed, *contacts, r); }},
        {11, 2,
         [seed, contacts](const QVariantMap& r) { return classParents(*seed, *contacts, r); }},
        {11, 3,
         [seed, contacts](const QVariantMap& r) { return schoolTeachers(*seed, *contacts, r); }},
        {12, 1,
         [seed, contacts, log](const QVariantMap& r) {
             return conversations(*seed, *contacts, *log, r);
         }},
    };
}

} // namespace sandbox
