/*
 * Loads the teacher's classes and time buckets, shapes them for the choosers and stores them in
 * TeacherSharedSelections. The class load is a chain: the class list is stored, grouped by grade
 * and stored again as two grade lists, and only then is 7/1 sent, whose reply completes the load.
 * The bucket load is a single exchange whose rows are filtered and sorted by bucketsFrom. Both
 * capture the identity at the start and compare it again when a reply arrives, before touching the
 * shared holder or calling back.
 */
#include "session/TeacherSelectionRequests.h"

#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/ClassListRequests.h"
#include "session/NaturalCompare.h"
#include "session/ReplyValue.h"
#include "session/SessionLog.h"

#include <algorithm>

namespace
{

// groupClasses writes the first two keys, and its maps go on to GradeGroupModel::fromDictionary;
// the other three are read from the class dictionaries.
const QString kGroup = QStringLiteral("group");
const QString kGroupName = QStringLiteral("group_name");
const QString kGradeTypeId = QStringLiteral("grade_type_id");
const QString kGradeName = QStringLiteral("grade_name");
const QString kClassName = QStringLiteral("class_name");

bool stillCurrent(const std::shared_ptr<UserIdentity>& identity)
{
    // Compares pointers, not contents: an identity object created anew counts as a switch even if
    // its fields are equal. The callbacks hold the old shared_ptr, so its address cannot be reused
    // meanwhile. No identity at the start and none now also counts as unchanged.
    if (BaseUser::shareInstance().userIdentity() == identity) {
        return true;
    }
    LPLOG(lcSession) << "身份已切换，丢弃旧身份的结果";
    return false;
}

// Missing grade types sort first and equal each other.
int compareGradeType(const QVariant& a, const QVariant& b)
{
    const QVariant x = ReplyValue::numberFrom(a);
    const QVariant y = ReplyValue::numberFrom(b);
    if (!x.isValid() || !y.isValid()) {
        // With one side missing, the difference of the flags gives the order: missing against
        // present is 0 - 1 = -1, and two missing ones give 0.
        return int(x.isValid()) - int(y.isValid());
    }
    const double dx = x.toDouble();
    const double dy = y.toDouble();
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
}

} // namespace

QVariantList TeacherSelectionRequests::groupClasses(const QVariantList& classes)
{
    QVariantList sorted = classes;
    // A later key is consulted only when the earlier ones compare equal. Full ties keep their
    // incoming order because the sort is stable.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariant& l, const QVariant& r) {
        const QVariantMap a = l.toMap();
        const QVariantMap b = r.toMap();
        if (const int c = compareGradeType(a.value(kGradeTypeId), b.value(kGradeTypeId))) {
            return c < 0;
        }
        if (const int c = NaturalCompare::compare(ReplyValue::textFrom(a.value(kGradeName)),
                                                  ReplyValue::textFrom(b.value(kGradeName)))) {
            return c < 0;
        }
        return NaturalCompare::compare(ReplyValue::textFrom(a.value(kClassName)),
                                       ReplyValue::textFrom(b.value(kClassName))) < 0;
    });

    QVariantList groups;
    qsizetype f = 0;
    // Each pass takes the row at f as the pattern, collects its group from the whole list and
    // steps past it. Five sorted classes, two in type 1 一年级, one in type 1 二年级 and two in type 2
    // 一年级, move f through 0, 2, 3 and 5 and give three groups.
    while (f < sorted.size()) {
        const QVariantMap first = sorted.at(f).toMap();
        const QString name = ReplyValue::textFrom(first.value(kGradeName));
        QVariantList members;
        for (const QVariant& item : sorted) {
            const QVariantMap map = item.toMap();
            if (compareGradeType(map.value(kGradeTypeId), first.value(kGradeTypeId)) == 0 &&
                ReplyValue::textFrom(map.value(kGradeName)) == name) {
                members.append(item);
            }
        }
        // Classes without a grade name cannot be chosen by grade; they stay in the flat list.
        if (!name.isNull()) {
            groups.append(QVariantMap{{kGroup, members}, {kGroupName, name}});
        }
        // Stepping by the member count relies on the sort having put a group's rows side by side;
        // the minimum of 1 guarantees that the loop ends.
        f += std::max<qsizetype>(members.size(), 1);
    }
    // The count is of classes, not groups, so two classes of a single grade also get the
    // all-grades entry.
    if (sorted.size() >= 2) {
        groups.prepend(
            QVariantMap{{kGroup, QVariantList()}, {kGroupName, QStringLiteral("全部年级")}});
    }

    // Two grade types may share a grade name (a primary and a junior 一年级): both groups stay,
    // or the teacher would lose the second one's classes.
    return groups;
}

void TeacherSelectionRequests::requestPermissionInAllClassSuccess(GradeBlock success,
                                                                  FailureBlock failure)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // The session's loads: a back on a screen that did not ask leaves them to land.
    QObject* const session = BaseUser::shareInstance().requestOwner();
    ClassListRequests::send(
        session, identity,
        [session, identity, success = std::move(success),
         failure = std::move(failure)](const Result<QVariantList>& result) mutable {
            // A failure is passed on only while the identity is unchanged. Otherwise control
            // reaches the next test, which ends the load without a callback when there is no value
            // or the identity has changed.
            if (result.failed() && failure && stillCurrent(identity)) {
                failure(*result.error);
                return;
            }
            if (!result.value || !stillCurrent(identity)) {
                return;
            }
            TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
            const QVariantList& classes = *result.value;
            TeacherSharedSelections::ClassList models;
            for (const QVariant& item : classes) {
                models.append(DetailClassModel::fromDictionary(item.toMap()));
            }
            // Stored before the empty test, so a teacher without classes leaves an empty list here
            // rather than none; 7/1 is then not sent.
            info.setPersionInGrade(models);
            if (classes.isEmpty()) {
                return;
            }

            // Two independent sets of records, so a chooser can restore one from the other.
            const QVariantList groups = groupClasses(classes);
            TeacherSharedSelections::GradeList original;
            TeacherSharedSelections::GradeList backup;
            for (const QVariant& group : groups) {
                // fromDictionary runs twice on purpose: copying the finished list would copy only
                // its shared pointers, and a mark made in one list would show in the other.
                original.append(GradeGroupModel::fromDictionary(group.toMap()));
                backup.append(GradeGroupModel::fromDictionary(group.toMap()));
            }
            info.setTPermissionGradeOriginal(original);
            info.setTPermissionGradeback(backup);

            // The grade lists are already stored at this point, so they remain in the holder even
            // if this second exchange fails.
            Request::send(session, Request::make(7, 1, ClassListRequests::contextOf(identity)),
                          [identity, success = std::move(success),
                           failure = std::move(failure)](const Reply& schoolReply) {
                              if (schoolReply.failed() && failure && stillCurrent(identity)) {
                                  failure(*schoolReply.error);
                                  return;
                              }
                              if (!schoolReply.reply || !stillCurrent(identity)) {
                                  return;
                              }
                              TeacherSharedSelections& shared =
                                  TeacherSharedSelections::shareInstance();
                              shared.setSchoolAllClass(schoolReply.context());
                              if (success) {
                                  // The callback gets the same record objects that the holder
                                  // keeps, so marks it sets are visible there too. The fallback
                                  // covers a list reset to none while 7/1 was under way.
                                  success(shared.TPermissionGradeOriginal().value_or(
                                      TeacherSharedSelections::GradeList()));
                              }
                          });
        });
}

TeacherSharedSelections::TimeList TeacherSelectionRequests::bucketsFrom(const QVariantList& rows,
                                                                        qint64 type)
{
    TeacherSharedSelections::TimeList buckets;
    for (const QVariant& row : rows) {
        auto bucket = TimeBucketModel::fromDictionary(row.toMap());
        // Rows of other types are dropped here. For type 0, rows with types 0, 2, 0 ending
        // "17:30", "22:00", "12:00" give the all-buckets entry, then "12:00", then "17:30".
        if (bucket->type() == type) {
            buckets.append(bucket);
        }
    }
    if (buckets.size() < 2) {
        return buckets;
    }
    // Ends are compared as text, so the order follows the clock only for texts of one fixed-width
    // form such as "08:30"; equal ends keep the reply's order.
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](const auto& a, const auto& b) { return a->time_end() < b->time_end(); });
    auto all = std::make_shared<TimeBucketModel>();
    all->setName(QStringLiteral("全部时段"));
    all->setId(0);
    all->setType(type);
    // Added after the sort, because its time_end is null and its place at the front should not
    // depend on the comparison.
    buckets.prepend(all);
    return buckets;
}

void TeacherSelectionRequests::netWorkRequestTimeBucket(qint64 type, TimeBlock success,
                                                        FailureBlock failure)
{
    BaseUser& user = BaseUser::shareInstance();
    const auto identity = user.userIdentity();
    // The wanted type is not part of the request; it is applied to the reply by bucketsFrom.
    // Without an identity the school id is sent as 0.
    const QVariantMap context{
        {QStringLiteral("uid"), user.resText()},
        {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)}};
    // The session's load, which a back on a screen that did not ask leaves to land.
    Request::send(user.requestOwner(), Request::make(4, 6, context),
                  [identity, type, success = std::move(success),
                   failure = std::move(failure)](const Reply& reply) {
                      // After a switch neither callback runs, so a caller must not count on
                      // hearing back from each request.
                      if (!stillCurrent(identity)) {
                          return;
                      }
                      // Told, so that a screen waiting for the buckets can ask again later.
                      if (!reply.reply) {
                          if (failure && reply.error) {
                              failure(*reply.error);
                          }
                          return;
                      }
                      const auto buckets = bucketsFrom(reply.context().toList(), type);
                      // An empty result leaves the stored list as it was, yet success is still
                      // called with the empty list. Types other than 0 and 2 are handed over
                      // without being stored.
                      if (!buckets.isEmpty()) {
                          TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
                          if (type == 0) {
                              info.setTPermissionTimeIV(buckets);
                          } else if (type == 2) {
                              info.setTPermissionDorTimeIV(buckets);
                          }
                      }
                      if (success) {
                          success(buckets);
                      }
                  });
}
