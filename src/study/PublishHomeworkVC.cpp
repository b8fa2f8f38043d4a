/*
 * Answers from the shared class store when it is filled, and otherwise requests the classes,
 * flattens each into a dictionary, groups them by grade and fills the store before calling back.
 * The block may therefore run before the call returns or later, and callers must cope with both.
 */
#include "study/PublishHomeworkVC.h"

#include "messages/ContactsConnector.h"
#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/Homework_Single.h"

void PublishHomeworkVC::networkBlackDatasource(QObject* owner, GroupsBlock block)
{
    if (const auto loaded = Homework_Single::shareInstance().allClass()) {
        if (block) {
            block(*loaded);
        }
        return;
    }
    // The request itself gets no owner, so its reply is still handled and stored if the caller
    // goes away; only the block is tied to the owner.
    ContactsConnector::requestClassAndGradeWithUserIdentity(
        nullptr, BaseUser::shareInstance().userIdentity(),
        [block = Request::tie(owner, std::move(block))](
            const Result<QList<ContactsClassInfoModel>>& result) {
            if (result.failed()) {
                if (block) {
                    block({});
                }
                // Leaving before setAllClass keeps a failure out of the store, so the next call
                // can ask again.
                return;
            }
            QVariantList rows;
            for (const ContactsClassInfoModel& c :
                 result.value.value_or(QList<ContactsClassInfoModel>())) {
                rows.append(QVariantMap{{QStringLiteral("class_id"), c.class_id},
                                        {QStringLiteral("class_name"), c.class_name()},
                                        {QStringLiteral("grade_name"), c.grade_name()},
                                        {QStringLiteral("grade_id"), c.grade_id},
                                        {QStringLiteral("grade_type_id"), c.grade_type_id},
                                        {QStringLiteral("school_id"), c.school_id}});
            }
            const QVariantList groups = groupsFromClasses(rows);
            Homework_Single::shareInstance().setAllClass(groups);
            if (block) {
                block(groups);
            }
        });
}

QVariantList PublishHomeworkVC::groupsFromClasses(const QVariantList& sortedClassRows)
{
    QVariantList groups;
    // QHash keeps no order, so grades are noted here as they first appear. Rows of grades A, B, A
    // give the groups A with two rows and B with one.
    QStringList order;
    QHash<QString, QVariantList> byGrade;
    for (const QVariant& row : sortedClassRows) {
        const QString grade = row.toMap().value(QStringLiteral("grade_name")).toString();
        if (!byGrade.contains(grade)) {
            order.append(grade);
        }
        byGrade[grade].append(row);
    }
    for (const QString& grade : order) {
        groups.append(QVariantMap{{QStringLiteral("group"), byGrade.value(grade)},
                                  {QStringLiteral("group_name"), grade}});
    }
    return groups;
}
