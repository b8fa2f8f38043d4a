/*
 * Converts one class's exam statistics between the service's reply and a map keyed by property
 * name, and finds a label that tells the classes of an exam apart. The number fields are handled
 * by two parallel lists, one of key names and one of field pointers, which both conversions walk
 * by the same index; the four names are copied one by one.
 */
#include "study/TeacherGradeStatistics.h"

#include "session/ClassLabel.h"

namespace
{
// Property name and the reply key it is filled from (several keys are the service's Chinese).
struct Key {
    const char* property;
    const char* reply;
};
// The order must be that of the pointers in numberField, entry for entry: index 5 is
// totalPersonNum in both. A new number needs a line in each list at the same place.
constexpr Key kNumberKeys[] = {
    {"class_id", "class_id"},
    {"exam_id", "exam_id"},
    {"grade_id", "grade_id"},
    {"grade_type_id", "grade_type_id"},
    {"rowid", "rowid"},
    {"totalPersonNum", "应考人数"},
    {"realPersonNum", "实考人数"},
    {"fail", "不及格人数"},
    {"excellentPersonNum", "优秀人数"},
    {"averageScore", "平均分"},
    {"maxScore", "最高分"},
    {"minScore", "最低分"},
    {"fullScorePersonNum", "满分人数"},
    {"zeroScorePersonNum", "零分人数"},
};

// The pointer leads into s, so it is valid only as long as s is; i must be an index of
// kNumberKeys, as nothing checks it here.
QVariant* numberField(TeacherGradeStatistics& s, int i)
{
    QVariant* fields[] = {&s.class_id,
                          &s.exam_id,
                          &s.grade_id,
                          &s.grade_type_id,
                          &s.rowid,
                          &s.totalPersonNum,
                          &s.realPersonNum,
                          &s.fail,
                          &s.excellentPersonNum,
                          &s.averageScore,
                          &s.maxScore,
                          &s.minScore,
                          &s.fullScorePersonNum,
                          &s.zeroScorePersonNum};
    return fields[i];
}
} // namespace

TeacherGradeStatistics TeacherGradeStatistics::fromDictionary(const QVariantMap& d)
{
    TeacherGradeStatistics s;
    for (int i = 0; i < int(std::size(kNumberKeys)); ++i) {
        *numberField(s, i) =
            ReplyValue::numberFrom(d.value(QString::fromUtf8(kNumberKeys[i].reply)));
    }
    s.class_name = ExamValue::text(d, "class_name");
    s.exam_name = ExamValue::text(d, "exam_name");
    s.exam_type_name = ExamValue::text(d, "exam_type_name");
    s.grade_name = ExamValue::text(d, "grade_name");
    return s;
}

QVariantMap TeacherGradeStatistics::dictionary() const
{
    QVariantMap d;
    // numberField needs an object it may change, which this const method can only offer as a copy.
    auto self = *this;
    for (int i = 0; i < int(std::size(kNumberKeys)); ++i) {
        d.insert(QLatin1String(kNumberKeys[i].property), *numberField(self, i));
    }
    d.insert(QStringLiteral("class_name"), class_name);
    d.insert(QStringLiteral("exam_name"), exam_name);
    d.insert(QStringLiteral("exam_type_name"), exam_type_name);
    d.insert(QStringLiteral("grade_name"), grade_name);
    // Worked out from the two head counts; fromDictionary has no key for it.
    d.insert(QStringLiteral("absentPersonNum"), absentPersonNum());
    return d;
}

QString TeacherGradeStatisticsArrayModel::classLabel(int row) const
{
    const QList<TeacherGradeStatistics>& classes = examTeacherAskForStatisticsInfoEntityResult;
    if (row < 0 || row >= classes.size()) {
        return QString();
    }
    const TeacherGradeStatistics& own = classes.at(row);
    for (int i = 0; i < classes.size(); ++i) {
        // The row itself is skipped, or each name would count as its own duplicate. One other
        // match is enough to put the grade in.
        if (i != row && classes.at(i).class_name == own.class_name) {
            return ClassLabel::of(own.grade_name, own.class_name);
        }
    }
    return own.class_name;
}
