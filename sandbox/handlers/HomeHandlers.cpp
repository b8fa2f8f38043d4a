#include "sandbox/handlers/HomeHandlers.h"

#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QSet>

namespace sandbox
{

namespace
{

// (user id, identity type) -> (message type -> unread count).
using CountKey = QPair<qint64, int>;
using Counts = QMap<int, int>;

// Unread counts that handlers on several server threads read and clear.
class UnreadCounts
{
public:
    UnreadCounts()
    {
        // teacher
        counts_[{1001, 0}] = {{1, 3},  {2, 2},  {3, 1},  {4, 2}, {8, 1},
                              {12, 1}, {13, 1}, {14, 1}, {16, 1}};
        // parent: a message count above 8 and an attendance count above 9 show as dots
        counts_[{1002, 1}] = {{0, 1}, {1, 12}, {2, 1},  {3, 2},  {4, 1},
                              {8, 1}, {13, 1}, {14, 2}, {16, 3}, {17, 11}};
        // multi, as teacher and as parent
        counts_[{1003, 0}] = {{2, 1}, {3, 1}, {4, 1}};
        counts_[{1003, 1}] = {{1, 1}, {2, 1}, {12, 1}};
        // ordinary user
        counts_[{1004, 4}] = {{1, 2}};
        // demo parent
        counts_[{1005, 1}] = {{2, 1}, {3, 1}, {8, 1}, {14, 1}};
    }

    Counts of(const CountKey& key) const
    {
        QMutexLocker lock(&mutex_);
        return counts_.value(key);
    }

    void clear(const CountKey& key, int messageType)
    {
        QMutexLocker lock(&mutex_);
        auto it = counts_.find(key);
        if (it != counts_.end() && it->contains(messageType)) {
            it->insert(messageType, 0);
        }
    }

private:
    mutable QMutex mutex_;
    QHash<CountKey, Counts> counts_;
};

QVariantMap contextOf(const QVariantMap& request)
{
    return request.value(QStringLiteral("context")).toMap();
}

// Clients send ids as numbers or as decimal texts.
qint64 idOf(const QVariantMap& context, const QString& key)
{
    return context.value(key).toLongLong();
}

// 7/48: [{"message_type_id", "count"}] for the identity.
QVariantMap unreadCounts(const UnreadCounts& counts, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const CountKey key{idOf(context, QStringLiteral("uid")),
                       context.value(QStringLiteral("identity_type")).toInt()};
    const Counts of = counts.of(key);
    QVariantList list;
    for (auto it = of.cbegin(); it != of.cend(); ++it) {
        list.append(QVariantMap{{QStringLiteral("message_type_id"), it.key()},
                                {QStringLiteral("count"), it.value()}});
    }
    return SandboxServer::listContext(list);
}

// 18/14: the identity's count of "message_type_id" becomes 0.
QVariantMap clearUnread(UnreadCounts& counts, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    counts.clear(
        {idOf(context, QStringLiteral("uid")), context.value(QStringLiteral("user_type")).toInt()},
        context.value(QStringLiteral("message_type_id")).toInt());
    return {{QStringLiteral("res"), 1}};
}

// Students whose card has not been bound to the family yet: their parents have no terminal.
const QSet<qint64>& unboundStudents()
{
    static const QSet<qint64> unbound{2003};
    return unbound;
}

QVariantMap terminalOf(const SeedStudent& student)
{
    return {{QStringLiteral("imei"), student.imei},
            {QStringLiteral("student_uid"), student.uid},
            {QStringLiteral("student_name"), student.realName},
            {QStringLiteral("class_id"), student.classId}};
}

// 7/45: the terminals bound to the children of a parent (or to the students of a teacher's
// classes, "class_id" 0 meaning all of them).
QVariantMap terminals(const SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 uid = idOf(context, QStringLiteral("uid"));
    QList<SeedStudent> students;
    if (context.value(QStringLiteral("user_type")).toInt() == 1) {
        if (const auto parent = seed.parent(uid)) {
            for (qint64 child : parent->childUids) {
                if (const auto student = seed.student(child)) {
                    students.append(*student);
                }
            }
        }
    } else if (const auto teacher = seed.teacher(uid)) {
        const qint64 classId = idOf(context, QStringLiteral("class_id"));
        for (const SeedStudent& student : seed.students()) {
            if (teacher->classIds.contains(student.classId) &&
                (classId == 0 || classId == student.classId)) {
                students.append(student);
            }
        }
    }
    QVariantList list;
    for (const SeedStudent& student : students) {
        if (!student.imei.isEmpty() && !unboundStudents().contains(student.uid)) {
            list.append(terminalOf(student));
        }
    }
    return {{QStringLiteral("allTerminalSelResult"), list}};
}

} // namespace

void registerHomeHandlers(SandboxServer& server, const std::shared_ptr<SeedData>& seed)
{
    const auto counts = std::make_shared<UnreadCounts>();
    server.setHandler(
        7, 48, [counts](const QVariantMap& request) { return unreadCounts(*counts, request); });
    server.setHandler(
        18, 14, [counts](const QVariantMap& request) { return clearUnread(*counts, request); });
    server.setHandler(7, 45,
                      [seed](const QVariantMap& request) { return terminals(*seed, request); });
}

} // namespace sandbox
