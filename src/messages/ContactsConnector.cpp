#include "messages/ContactsConnector.h"

#include <algorithm>

namespace
{
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}
} // namespace

void ContactsConnector::requestClassAndGradeWithUserIdentity(
    const std::shared_ptr<UserIdentity>& identity, ClassListBlock block)
{
    const QVariantMap params{
        {QStringLiteral("command"), 7},
        {QStringLiteral("command2"), 2},
        {QStringLiteral("context"),
         QVariantMap{{QStringLiteral("uid"), identity ? QVariant(identity->uid()) : QVariant()},
                     {QStringLiteral("school_id"),
                      orNull(identity ? identity->school_id() : QVariant())}}},
    };
    Connector::writeDataWithParameter(
        params, [block = std::move(block)](std::optional<QVariantMap> reply, std::optional<Error> error) {
            QList<ContactsClassInfoModel> classes;
            if (reply) {
                const QVariantList rows = reply->value(QStringLiteral("context"))
                                              .toMap()
                                              .value(QStringLiteral("gradeClassInfoResultList"))
                                              .toList();
                for (const QVariant& row : rows) {
                    if (row.typeId() == QMetaType::QVariantMap) {
                        classes.append(ContactsClassInfoModel::fromDictionary(row.toMap()));
                    }
                }
            }
            if (block) {
                block(sortClassInfo(classes), error);
            }
        });
}

QList<ContactsClassInfoModel> ContactsConnector::sortClassInfo(QList<ContactsClassInfoModel> classes)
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
