/*
 * Asks the server for a teacher's classes, turns the reply rows into models and hands them to the
 * caller's block in display order. Rows that are not maps are skipped, so one odd row does not
 * cost the rest of the list.
 */
#include "messages/ContactsConnector.h"

#include "net/Request.h"

#include <algorithm>

namespace
{
// Replaces an invalid value with an explicit null, so the key goes into the request context with a
// defined value.
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}
} // namespace

void ContactsConnector::requestClassAndGradeWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, ClassListBlock block)
{
    const QVariantMap context{
        {QStringLiteral("uid"), identity ? QVariant(identity->uid()) : QVariant()},
        {QStringLiteral("school_id"), orNull(identity ? identity->school_id() : QVariant())}};
    Request::send(
        owner, Request::make(7, 2, context), [block = std::move(block)](const Reply& reply) {
            if (!block) {
                return;
            }
            // No reply gives nullopt, which the caller can tell from a reply that lists no
            // classes.
            if (!reply.reply) {
                block({std::nullopt, reply.error});
                return;
            }
            QList<ContactsClassInfoModel> classes;
            const QVariantList rows =
                reply.context().toMap().value(QStringLiteral("gradeClassInfoResultList")).toList();
            for (const QVariant& row : rows) {
                if (row.typeId() == QMetaType::QVariantMap) {
                    classes.append(ContactsClassInfoModel::fromDictionary(row.toMap()));
                }
            }
            block({sortClassInfo(classes), reply.error});
        });
}

// A lower grade_type_id wins over both numbers: type 1, grade 6 comes before type 2, grade 1. A
// missing type converts to 0, and names without a number carry 9999 and go last within their
// group.
QList<ContactsClassInfoModel>
ContactsConnector::sortClassInfo(QList<ContactsClassInfoModel> classes)
{
    std::stable_sort(classes.begin(), classes.end(),
                     [](const ContactsClassInfoModel& a, const ContactsClassInfoModel& b) {
                         const qint64 ta = a.grade_type_id.toLongLong();
                         const qint64 tb = b.grade_type_id.toLongLong();
                         if (ta != tb) {
                             return ta < tb;
                         }
                         if (a.grade_number() != b.grade_number()) {
                             return a.grade_number() < b.grade_number();
                         }
                         return a.class_number() < b.class_number();
                     });
    return classes;
}
