/*
 * Resets the choosers' marks and builds grouped attendance totals from raw count rows. The reset
 * walks the shared grade lists and time buckets and changes the records in place. Both groupings
 * rest on stableGroups, which gathers rows by a key, and groupWithSums, which adds up the five
 * counts. Class rows pass through the gathering twice, first merged per class and then collected
 * per grade; dormitory rows pass through it once.
 */
#include "session/SelectionMarks.h"

#include "session/ReplyValue.h"

#include <QHash>
#include <optional>

namespace
{

void clearGrades(const TeacherSharedSelections::GradeList& grades)
{
    for (const auto& grade : grades) {
        grade->setOpen(false);
        grade->setCheck(false);
        // The classes inside a grade carry their own mark, so clearing the grade's check alone
        // would leave them chosen.
        for (const auto& item : grade->group()) {
            item->setChoose(false);
        }
    }
}

void clearBuckets(const std::optional<TeacherSharedSelections::TimeList>& buckets)
{
    // An absent list is replaced by an empty one, so the loop simply does not run.
    for (const auto& bucket : buckets.value_or(TeacherSharedSelections::TimeList())) {
        bucket->setChoose(false);
    }
}

} // namespace

void SelectionMarks::recoverInitialState()
{
    const TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    recoverInitialStateOriginal(
        info.TPermissionGradeOriginal().value_or(TeacherSharedSelections::GradeList()),
        info.TPermissionGradeback().value_or(TeacherSharedSelections::GradeList()));
    clearBuckets(info.TPermissionTimeIV());
    clearBuckets(info.TPermissionDorTimeIV());
}

void SelectionMarks::recoverInitialStateOriginal(const TeacherSharedSelections::GradeList& original,
                                                 const TeacherSharedSelections::GradeList& backup)
{
    clearGrades(original);
    clearGrades(backup);
}

namespace
{

// The count columns summed when a class's rows are merged. groupWithSums reads the same five keys,
// so a column added here needs a sum there too.
const char* const kCounts[] = {"be_late", "normal", "ask_for_leave", "missing_card", "leave_early"};

// A missing or unreadable count gives an invalid variant, which reads as 0, so such a row still
// joins its group and adds nothing.
qint64 integer(const QVariant& value)
{
    return ReplyValue::numberFrom(value).toLongLong();
}

// Rows gathered by key in order of first appearance; rows whose key is missing are left out.
template <class KeyOf> QList<QVariantList> stableGroups(const QVariantList& rows, KeyOf keyOf)
{
    QList<QVariantList> groups;
    // Maps each key to its group's position in groups. Rows with keys 7, 3, 7 give two groups:
    // both rows of 7, then the row of 3.
    QHash<QString, qsizetype> index;
    for (const QVariant& row : rows) {
        const std::optional<QString> key = keyOf(row.toMap());
        if (!key) {
            continue;
        }
        const auto it = index.constFind(*key);
        if (it == index.constEnd()) {
            index.insert(*key, groups.size());
            groups.append(QVariantList{row});
        } else {
            groups[*it].append(row);
        }
    }
    return groups;
}

// The group dictionary: its rows and the five sums.
QVariantMap groupWithSums(const QVariantList& members)
{
    qint64 normal = 0, late = 0, askForLeave = 0, leaveEarly = 0, missing = 0;
    for (const QVariant& item : members) {
        const QVariantMap row = item.toMap();
        normal += integer(row.value(QStringLiteral("normal")));
        late += integer(row.value(QStringLiteral("be_late")));
        askForLeave += integer(row.value(QStringLiteral("ask_for_leave")));
        leaveEarly += integer(row.value(QStringLiteral("leave_early")));
        missing += integer(row.value(QStringLiteral("missing_card")));
    }
    return {
        {QStringLiteral("group"), members},       {QStringLiteral("sumNormal"), normal},
        {QStringLiteral("sumlater"), late},       {QStringLiteral("sumAskForLeave"), askForLeave},
        {QStringLiteral("sumleave"), leaveEarly}, {QStringLiteral("sumMissCard"), missing}};
}

// The key is the number written as text, so 12 and "12" fall into one group. A value that is no
// number gives no key, and stableGroups drops the row.
std::optional<QString> integerKey(const QVariantMap& row, const QString& key)
{
    const QVariant value = ReplyValue::numberFrom(row.value(key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    return QString::number(value.toLongLong());
}

} // namespace

QVariantList SelectionMarks::orderClassGrouping(const QVariantList& rows)
{
    const QString classId = QStringLiteral("class_id");
    const QString gradeId = QStringLiteral("grade_id");
    QVariantList perClass;
    for (const QVariantList& bucket :
         stableGroups(rows, [&](const QVariantMap& row) { return integerKey(row, classId); })) {
        QVariantMap merged;
        for (const char* key :
             {"grade_name", "grade_id", "class_id", "class_name", "grade_type_id"}) {
            // The last row that has the key supplies the value. A key found in none of the rows
            // stays absent, so a class without a grade_id is left out of the grade grouping below.
            for (const QVariant& item : bucket) {
                const QVariantMap row = item.toMap();
                if (row.contains(QLatin1String(key))) {
                    merged.insert(QLatin1String(key), row.value(QLatin1String(key)));
                }
            }
        }
        // The sums go back under the original column names, so that groupWithSums can read a
        // merged class just like a raw row. Two rows with normal 20 and 5 become one with 25.
        for (const char* key : kCounts) {
            qint64 sum = 0;
            for (const QVariant& item : bucket) {
                sum += integer(item.toMap().value(QLatin1String(key)));
            }
            merged.insert(QLatin1String(key), sum);
        }
        perClass.append(merged);
    }

    // Indexed by grade_type_id, so the order of the entries matters.
    static const char* const kPrefixes[] = {"幼%1", "小%1", "初%1", "高%1"};
    QVariantList grades;
    for (const QVariantList& members :
         stableGroups(perClass, [&](const QVariantMap& row) { return integerKey(row, gradeId); })) {
        QVariantMap group = groupWithSums(members);
        // A group is created together with its first row, so first() always has a row to return.
        const QVariantMap first = members.first().toMap();
        const qint64 type = integer(first.value(QStringLiteral("grade_type_id")));
        // Type 1 with grade_name "三" gives "小三". A type outside 0 to 3 leaves the group without a
        // group_name, while a missing type reads as 0 and takes the first prefix.
        if (type >= 0 && type < qint64(std::size(kPrefixes))) {
            group.insert(QStringLiteral("group_name"),
                         QString::fromUtf8(kPrefixes[type])
                             .arg(ReplyValue::textFrom(first.value(QStringLiteral("grade_name")))));
        }
        grades.append(group);
    }
    return grades;
}

QVariantList SelectionMarks::orderDormitoryGrouping(const QVariantList& rows)
{
    const QString dormId = QStringLiteral("dorm_id");
    QVariantList buildings;
    for (const QVariantList& members : stableGroups(rows, [&](const QVariantMap& row) {
             const QVariant value = row.value(dormId);
             // The building key is compared as text rather than as a number, so an id such as "A"
             // keeps its rows; the number 3 and the text "3" still meet in one group, named "3栋".
             return ReplyValue::isNone(value) ? std::nullopt
                                              : std::optional<QString>(ReplyValue::textFrom(value));
         })) {
        QVariantMap group = groupWithSums(members);
        group.insert(QStringLiteral("group_name"), QStringLiteral("%1栋").arg(ReplyValue::textFrom(
                                                       members.first().toMap().value(dormId))));
        buildings.append(group);
    }
    return buildings;
}

TeacherSharedSelections::ClassList
SelectionMarks::traversingArray(const TeacherSharedSelections::GradeList& grades)
{
    TeacherSharedSelections::ClassList classes;
    // With groups of 0, 2 and 3 classes the loop starts at index 1 and returns 5 classes. A lone
    // group is read from index 0, and an empty list gives an empty result.
    for (qsizetype i = grades.size() >= 2 ? 1 : 0; i < grades.size(); ++i) {
        classes.append(grades.at(i)->group());
    }
    return classes;
}
