#include "sandbox/KeyTypes.h"

#include <QHash>
#include <QPair>

namespace sandbox
{

namespace
{

constexpr KeyType T = KeyType::Text;
constexpr KeyType N = KeyType::Number;

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A null stands for a value the client does not have (an empty day, an identity without a
// class), which the service reads as it reads a missing key, not as a wrong type.
bool keeps(const QVariant& value, KeyType type)
{
    if (value.isNull() && value.typeId() != QMetaType::QString) {
        return true;
    }
    return type == KeyType::Text ? value.typeId() == QMetaType::QString : isNumber(value);
}

QString typeName(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        return QStringLiteral("text");
    }
    if (isNumber(value)) {
        return QStringLiteral("a number");
    }
    if (value.isNull()) {
        return QStringLiteral("null");
    }
    return QString::fromLatin1(value.typeName());
}

// A notice's publish and change share these keys.
const QList<KeyRule> kNoticeWrite{
    {"context", T},       {"uid_send", T},  {"grade_ids", T}, {"class_ids", T}, {"school_id", N},
    {"string_sender", T}, {"group_ids", T}, {"mes", N},       {"send_type", N}, {"title", T},
    {"pic_mes", N},       {"mes_pic", T},   {"plan_time", T},
};

// A homework's publish and change share these keys.
const QList<KeyRule> kHomeworkWrite{
    {"context", T}, {"uid_send", T},  {"school_id", N}, {"class_ids", T}, {"study_ids", T},
    {"mes", N},     {"plan_time", T}, {"pic_mes", N},   {"mes_pic", T},   {"source", N},
};

// The exam lists of a teacher and of a parent.
const QList<KeyRule> kExamList{
    {"school_id", N}, {"uid", T},       {"start_time", T}, {"search_key1", T}, {"search_key2", T},
    {"class_id", N},  {"user_type", N}, {"index", N},      {"size", N},
};

// An activity's publish and change share these keys.
const QList<KeyRule> kActivityWrite{
    {"title", T},     {"context", T},   {"uid", T},     {"school_id", N},        {"ids", T},
    {"list_type", N}, {"mes", N},       {"has_pic", N}, {"original_pic_str", T}, {"getter_type", N},
    {"plan_time", T}, {"group_ids", T},
};

// The terminal requests that name nothing but the terminal.
const QList<KeyRule> kImeiOnly{{"imei", T}};
// Settings writes whose only top-level scalar is what they do (add, change, delete...).
const QList<KeyRule> kKindOnly{{"type", N}};
// A drop-alert period as its add and change send it.
const QList<KeyRule> kDropPeriod{{"imei", T},       {"detach_id", T}, {"week", T},
                                 {"begin_time", T}, {"end_time", T},  {"is_open", N}};
// A watch reminder as its add, change and delete send it.
const QList<KeyRule> kReminder{{"id", N}, {"imei", T}, {"remind_time", T}, {"context", T}};

} // namespace

const QList<PairKeyRules>& KeyTypes::table()
{
    // Attendance and leave read the user's id as text throughout, the school and every count,
    // flag and page as numbers, dates and id lists as text.
    static const QList<PairKeyRules> rules{
        {4, 1, {{"Uid", T}, {"SchoolID", N}, {"StudentID", N}, {"Date", T}, {"Type", N}}},
        {4, 2, {{"Uid", T}, {"SchoolID", N}, {"StudentID", N}, {"Date", T}, {"Type", N}}},
        {4, 3, {{"uid", T}, {"school_id", N}, {"student_id", N}, {"date", T}, {"type", N}}},
        {4, 4, {{"uid", T}, {"school_id", N}, {"student_name", T}}},
        {4, 5, {{"uid", T}, {"school_id", N}, {"date", T}, {"type", N}}},
        {4, 6, {{"uid", T}, {"school_id", N}}},
        {4,
         7,
         {{"uid", T},
          {"school_id", N},
          {"ids_type", N},
          {"attendance_id", N},
          {"type", N},
          {"class_ids", T},
          {"date", T}}},
        {4,
         8,
         {{"uid", T},
          {"school_id", N},
          {"class_ids", T},
          {"ids_type", N},
          {"result", N},
          {"date", T},
          {"attendance_id", N},
          {"pagesize", N},
          {"pageindex", N}}},
        {4, 9, {{"uid", T}, {"school_id", N}, {"type", N}, {"class_ids", T}}},
        {4,
         10,
         {{"uid", T},
          {"school_id", N},
          {"room_ids", T},
          {"attendance_id", N},
          {"class_ids", T},
          {"date", T}}},
        {4,
         11,
         {{"uid", T},
          {"school_id", N},
          {"ids_type", N},
          {"attendance_id", N},
          {"class_ids", T},
          {"date", T}}},
        {4,
         12,
         {{"uid", T},
          {"school_id", N},
          {"room_ids", T},
          {"result", N},
          {"date", T},
          {"attendance_id", N},
          {"pagesize", N},
          {"pageindex", N},
          {"class_ids", T}}},
        {4, 14, {{"uid", T}, {"school_id", N}, {"class_ids", T}, {"type", N}}},
        {4, 15, {{"uid", T}, {"school_id", N}, {"student_id", N}}},
        {4,
         18,
         {{"uid", T},
          {"school_id", N},
          {"class_id", T},
          {"result", N},
          {"date", T},
          {"attendance_id", T},
          {"attendance_type", N},
          {"pagesize", N},
          {"pageindex", N}}},
        {4,
         19,
         {{"uid", T},
          {"school_id", N},
          {"room_id", T},
          {"date", T},
          {"attendance_id", N},
          {"pagesize", N},
          {"pageindex", N},
          {"class_ids", T}}},
        {16,
         1,
         {{"uid", T},
          {"user_type", N},
          {"uid_child", N},
          {"school_id", N},
          {"status", N},
          {"index", N},
          {"size", N},
          {"flag", N}}},
        {16, 2, {{"ids", T}, {"status", N}, {"uid_auditing", T}}},
        // A leave note's auditor is 0 from a parent's form and the teacher's text id from a
        // teacher's, so it is not typed.
        {16,
         3,
         {{"school_id", N},
          {"uid_student", N},
          {"class_id", N},
          {"status", N},
          {"start_time", T},
          {"end_time", T},
          {"remark", T},
          {"leave_date", T},
          {"id", N},
          {"type", N},
          {"create_uid", T},
          {"user_type", N}}},
        {16, 5, {{"uid", T}, {"class_id", T}, {"school_id", N}}},
        {16, 6, {{"uid", T}, {"school_id", N}, {"id", N}}},
        {16, 7, {{"uid", T}, {"school_id", N}, {"id", N}, {"user_type", N}}},
        {18,
         14,
         {{"uid", T},
          {"user_type", N},
          {"uid_child", N},
          {"school_id", N},
          {"message_type_id", N}}},

        // Notices. The identity's uid is text, its school, type and child numbers; a notice id
        // travels as text, the paging key and every count or flag as a number.
        {10,
         1,
         {{"uid", T},
          {"school_id", N},
          {"pagesize", N},
          {"sortid", N},
          {"type", N},
          {"uid_child", N},
          {"status", N}}},
        {10, 2, {{"id", T}, {"school_id", N}}},
        {10, 3, {{"id", T}, {"school_id", N}}},
        {10, 4, kNoticeWrite + QList<KeyRule>{{"source", N}}},
        {10, 5, kNoticeWrite + QList<KeyRule>{{"id", T}}},
        {10, 6, {{"uid", T}, {"ids", T}}},
        {10, 7, {{"uid", T}, {"ids", T}}},
        {10, 8, {{"status", N}}},
        {10, 9, {{"uid", T}, {"school_id", N}, {"pagesize", N}, {"sortid", N}}},
        {10,
         10,
         {{"uid", T},
          {"school_id", N},
          {"title", T},
          {"mes_type", N},
          {"user_type", N},
          {"uid_child", N}}},
        {10, 11, {{"id", T}, {"school_id", N}}},
        {7, 4, {{"uid", T}, {"school_id", N}}},

        // Contacts and messages. A message names its people by number (the parameter models
        // hold numbers), while the receiver lists are comma-separated text.
        {11,
         1,
         {{"uid", T}, {"school_id", N}, {"student_id", N}, {"pagesize", N}, {"pageindex", N}}},
        {11, 2, {{"uid", T}, {"school_id", N}, {"class_id", N}, {"size", N}, {"index", N}}},
        {11, 3, {{"uid", T}, {"school_id", N}, {"pagesize", N}, {"pageindex", N}}},
        {12,
         1,
         {{"pageindex", N},
          {"pagesize", N},
          {"school_id", N},
          {"uid", T},
          {"uid_child", N},
          {"user_type", N},
          {"begintime", T},
          {"is_imei", N},
          {"status", N}}},
        {12,
         2,
         {{"pageindex", N},
          {"pagesize", N},
          {"uid_get", N},
          {"uid_send", N},
          {"uid_child_get", N},
          {"uid_child_send", N},
          {"get_type", N},
          {"send_type", N},
          {"isforward", N},
          {"school_id", N},
          {"toname", T},
          {"begintime", T}}},
        {12,
         5,
         {{"uid", N},
          {"school_id", N},
          {"tempMessageID", N},
          {"uids_genearch", T},
          {"sender_type", N},
          {"sender_child_id", N},
          {"receiver_child_id", N},
          {"mes", N},
          {"context", T},
          {"uids_teacher", T},
          {"picurls", T},
          {"uids_student", T},
          {"gen_id", N}}},

        // Homework, exams and timetable. Ids passed on as a reply gave them are not typed.
        {5,
         1,
         {{"uid", T},
          {"get_date", T},
          {"uid_child", N},
          {"user_type", N},
          {"school_id", N},
          {"pageindex", N},
          {"pagesize", N},
          {"study_ids", T}}},
        {5,
         2,
         {{"uid", T},
          {"school_id", N},
          {"user_type", N},
          {"time_begin", T},
          {"time_end", T},
          {"index", N},
          {"class_ids", T},
          {"class_id", N},
          {"size", N},
          {"count", N},
          {"message_type_id", N},
          {"study_ids", T}}},
        {5, 4, kHomeworkWrite + QList<KeyRule>{{"send_type", N}}},
        {5, 5, kHomeworkWrite + QList<KeyRule>{{"tempid", N}, {"audit_mes", N}, {"user_type", N}}},
        {5, 6, {{"user_id", T}, {"user_type", N}, {"school_id", N}, {"date", T}, {"study_ids", T}}},
        {5, 7, {{"for_modify", N}, {"school_id", N}}},
        {5, 8, {{"uid", T}, {"school_id", N}, {"classids", T}}},
        {5, 9, {{"uid", T}, {"school_id", N}}},
        {6, 12, {{"student_id", N}}},
        {3, 18, {{"uid", T}, {"school_id", N}}},
        {6, 1, kExamList},
        {6, 3, kExamList},
        {6, 4, {{"current_page", N}, {"page_size", N}, {"query_count", N}}},
        {6, 5, {{"ExamType", N}, {"school_id", N}, {"ispublished", N}}},
        {6,
         10,
         {{"school_id", N},
          {"uid", T},
          {"user_type", N},
          {"exam_id", N},
          {"page_index", N},
          {"page_size", N}}},
        {8, 1, {{"class_id", N}, {"uid", T}}},
        {8, 2, {{"uid", T}}},

        // Crash report, log-in, identity, rights and account. The log-in reply's user id goes
        // back as that reply held it, a number (3/2, 3/3); 3/7 sends that id, the identity's uid
        // or a student's id by its kind, so its "uid" is not typed; the session's user id and
        // the identity's uid are text elsewhere.
        {1, 4, {{"model", T}, {"version", T}, {"app_version", T}, {"context", T}}},
        {3, 1, {{"user", T}, {"pwd", T}, {"login_type", N}, {"online", N}}},
        {3, 2, {{"uid", N}}},
        {3, 3, {{"uid", N}}},
        {3, 5, {{"uid", N}, {"tel", T}, {"type", N}}},
        {3, 6, {{"uid", N}, {"tel", T}, {"type", N}, {"validate_code", T}}},
        {3, 7, {{"pwd_new", T}, {"type", N}}},
        {3, 11, {{"uid", T}, {"user_name", T}}},
        {3, 12, {{"uid", T}, {"getting", N}}},
        {3, 13, {{"uid", T}, {"tel_published", N}}},
        {3, 14, {{"uid", T}}},
        {3, 15, {{"uid", T}}},
        {3, 30, {{"pwd", T}, {"tel", N}}},
        {3,
         31,
         {{"school_id", N},
          {"uid", T},
          {"message_type", N},
          {"uid_child", N},
          {"identity_type", N}}},
        {3, 34, {{"uid", T}, {"type", N}, {"uid_child", N}, {"school_id", N}}},
        {4, 17, {{"school_id", N}, {"uid", T}, {"attendance_type", N}}},
        {7, 1, {{"uid", T}, {"school_id", N}}},
        {7, 2, {{"uid", T}, {"school_id", N}}},
        {7, 3, {{"school_id", N}, {"uid", T}, {"user_type", N}}},
        {7, 44, {{"school_id", N}, {"uid", T}, {"uid_child", N}}},
        {7, 48, {{"school_id", N}, {"uid", T}, {"uid_child", N}, {"identity_type", N}}},

        // Activities and growth records. An activity's id is a number; a growth record's id is
        // text except where the record or comment is asked for by its integer id.
        {9,
         1,
         {{"type", N},
          {"uid", T},
          {"uid_child", N},
          {"pagesize", N},
          {"school_id", N},
          {"sortid", N}}},
        {9, 2, {{"id", N}, {"is_send", N}, {"school_id", N}}},
        {9, 3, {{"uid", T}, {"ids", N}}},
        {9, 4, {{"uid", T}, {"ids", N}}},
        {9, 6, kActivityWrite},
        {9, 7, kActivityWrite + QList<KeyRule>{{"id", N}}},
        {9,
         8,
         {{"mes_send_id", N},
          {"comment", T},
          {"uid", T},
          {"user_type", N},
          {"uid_child", N},
          {"par_id", N}}},
        {9, 9, {{"mes_send_id", N}, {"page_size", N}, {"page_index", N}}},
        {9,
         10,
         {{"mes_send_id", N}, {"uid", T}, {"user_type", N}, {"uid_child", N}, {"amazing_date", T}}},
        {9, 11, {{"mes_send_id", N}}},
        {9, 12, {{"mes_send_id", N}, {"uid", T}}},
        {9, 13, {{"mes_id", N}, {"uid", T}}},
        {18,
         1,
         {{"grow_up_id", T},
          {"comment", T},
          {"comment_uid", T},
          {"comment_name", T},
          {"school_id", N},
          {"user_type", N},
          {"comment_time", T}}},
        {18, 2, {{"id", T}}},
        {18, 3, {{"id", N}}},
        {18,
         4,
         {{"uid_send", T},
          {"school_id", N},
          {"user_type", N},
          {"view_range", N},
          {"allow_comment", N},
          {"status", N},
          {"title", T},
          {"context", T},
          {"create_time", T},
          {"check_user", N},
          {"check_time", T},
          {"view_count", N}}},
        {18,
         5,
         {{"uid", T},
          {"uid_send", N},
          {"uid_send_type", N},
          {"uid_childs", T},
          {"school_id", N},
          {"identity_type", N},
          {"pageIndex", N},
          {"pageSize", N}}},
        {18, 6, {{"id", T}}},
        {18, 7, {{"grow_up_id", T}, {"amazing_uid", T}, {"amazing_time", T}}},
        {18, 9, {{"growup_id", T}, {"uid", T}}},
        {18, 10, {{"id", N}, {"uid", T}}},
        {18, 11, {{"uid", T}}},
        {18, 12, {{"uid", T}, {"read_type", N}, {"index", N}, {"page_count", N}}},
        {18, 13, {{"id", T}}},

        // Terminals, their settings and the map. An IMEI is text everywhere; a cared-for
        // child's record is all text, its id too; the identity's uid is text, a parent's
        // child, counts, flags and kinds are numbers. Settings models are typed by their
        // top-level keys; the nested lists are the service's to read.
        {3, 20, {{"imei", T}, {"type", N}, {"name", T}, {"tel", T}}},
        {3, 21, {{"uid", N}}},
        {3, 23, {{"imei", T}}},
        {7, 5, kImeiOnly},
        {7, 6, kImeiOnly},
        {7, 7, kImeiOnly},
        {7, 8, kImeiOnly},
        {7, 14, kImeiOnly},
        {7, 15, kImeiOnly},
        {7, 16, kImeiOnly},
        {7, 17, kImeiOnly},
        {7, 19, {{"imei", T}, {"hf", N}}},
        {7, 21, kImeiOnly},
        {7, 22, kKindOnly},
        {7, 25, kImeiOnly},
        {7, 26, kKindOnly},
        {7, 29, kImeiOnly},
        {7, 30, kKindOnly},
        {7, 34, kKindOnly},
        {7, 37, {{"school_id", N}, {"class_id", N}}},
        {7,
         38,
         {{"uid", T},
          {"uid_child", N},
          {"child_name", T},
          {"birth", N},
          {"gender", N},
          {"pwd", T},
          {"short_abc", T}}},
        {7,
         39,
         {{"uid_child", T}, {"uid", T}, {"imei", T}, {"name", T}, {"type", N}, {"is_default", N}}},
        {7, 40, {{"uid", T}, {"uid_child", T}, {"imei", T}, {"is_default", N}}},
        {7, 41, kImeiOnly},
        {7, 42, {{"uid_child", T}, {"birth", N}, {"gender", N}, {"real_name", T}}},
        {7, 43, {{"school_id", N}, {"uid", T}, {"user_type", N}}},
        {7, 45, {{"school_id", N}, {"uid", T}, {"user_type", N}}},
        {7, 46, {{"uid", T}, {"uid_child", T}}},
        {7, 49, kImeiOnly},
        {7, 50, kImeiOnly},
        {7, 51, {{"imei", T}, {"uid", T}, {"system", N}}},
        {7, 52, kImeiOnly},
        {7, 53, {{"imei", T}, {"friendid", T}}},
        {7, 54, kDropPeriod},
        {7, 55, kImeiOnly},
        {7, 56, kDropPeriod},
        {7, 57, {{"imei", T}, {"detach_id", T}}},
        {7, 58, {{"imei", T}, {"pattern", T}}},
        {7, 59, kImeiOnly},
        {7, 60, kReminder},
        {7, 61, kReminder},
        {7, 62, kReminder},
        {7, 63, {{"imei", T}, {"tel", N}}},
        {7, 64, {{"imei", T}, {"uid_child", N}}},
        {7, 66, {{"friendid", T}, {"phone", T}, {"relation", T}, {"imei", T}}},
        {7, 67, kImeiOnly},
        {12, 7, kImeiOnly},
        {15, 1, {{"uid_child", N}, {"imei", T}, {"type", N}, {"position_type", N}}},
        {15, 2, {{"imei", T}, {"time_begin", T}, {"time_end", T}, {"position_type", N}}},
        {15,
         4,
         {{"uid", T},
          {"size", N},
          {"index", N},
          {"school_id", N},
          {"io", N},
          {"type", N},
          {"position_type", N}}},
        {15, 5, {{"uid", T}, {"school_id", N}, {"student_name", T}}},
        {15, 6, {{"IMEI", T}}},
        {15, 8, {{"uid", T}}},
        {19, 1, {{"imei", T}, {"url", T}, {"uid", T}}},
    };
    return rules;
}

QStringList KeyTypes::faults(const QVariantMap& request)
{
    static const QHash<QPair<int, int>, QList<KeyRule>> byPair = [] {
        QHash<QPair<int, int>, QList<KeyRule>> pairs;
        for (const PairKeyRules& rules : table()) {
            pairs.insert({rules.command, rules.command2}, rules.keys);
        }
        return pairs;
    }();
    const int command = request.value(QStringLiteral("command")).toInt();
    const int command2 = request.value(QStringLiteral("command2")).toInt();
    const auto rules = byPair.constFind({command, command2});
    if (rules == byPair.cend()) {
        return {};
    }
    const QVariantMap context = request.value(QStringLiteral("context")).toMap();
    QStringList faults;
    for (const KeyRule& rule : *rules) {
        const auto value = context.constFind(QLatin1String(rule.key));
        if (value == context.cend() || keeps(*value, rule.type)) {
            continue;
        }
        faults.append(QStringLiteral("%1/%2 %3: %4 where %5 belongs")
                          .arg(command)
                          .arg(command2)
                          .arg(QLatin1String(rule.key), typeName(*value),
                               rule.type == KeyType::Text ? QStringLiteral("text")
                                                          : QStringLiteral("a number")));
    }
    return faults;
}

QVariantMap KeyTypes::refusal(const QStringList& faults)
{
    return {{QStringLiteral("res"), -1},
            {QStringLiteral("msg"), QStringLiteral("参数类型错误")},
            {QStringLiteral("message"), faults.join(QLatin1String("; "))}};
}

} // namespace sandbox
