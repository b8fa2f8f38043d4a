#include "sandbox/handlers/SummaryHandlers.h"

#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"

#include <QDate>

namespace sandbox
{

namespace
{

QVariantMap contextOf(const QVariantMap& request)
{
    return request.value(QStringLiteral("context")).toMap();
}

qint64 idOf(const QVariantMap& context, const char* key)
{
    return context.value(QLatin1String(key)).toLongLong();
}

// 4/17: today's counts of the teacher's classes; day school (0) and dormitory (2) differ.
QVariantMap latestAttendance(const SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const int type = context.value(QStringLiteral("attendance_type")).toInt();
    const auto teacher = seed.teacher(idOf(context, "uid"));
    QVariantList list;
    if (teacher) {
        const int base = type == 2 ? 20 : 40;
        list.append(QVariantMap{{QStringLiteral("be_late"), type == 2 ? 1 : 3},
                                {QStringLiteral("leave_early"), type == 2 ? 0 : 2},
                                {QStringLiteral("normal"), base + 3 * int(teacher->classIds.size())},
                                {QStringLiteral("missing_card"), 1},
                                {QStringLiteral("ask_for_leave"), type == 2 ? 2 : 1}});
    }
    return {{QStringLiteral("att_name"), type == 2 ? QStringLiteral("晚归寝") : QStringLiteral("上午到校")},
            {QStringLiteral("list"), list},
            {QStringLiteral("attendance_type"), type},
            {QStringLiteral("normal_attendance_id"), type == 2 ? 12 : 11}};
}

// 3/31: the latest school notice (message type 2) or internal message (1) of the user.
QVariantMap latestMessage(const SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 uid = idOf(context, "uid");
    if (!seed.accountById(uid) && !seed.teacher(uid) && !seed.parent(uid)) {
        return {};
    }
    const bool notice = context.value(QStringLiteral("message_type")).toInt() == 2;
    const qint64 sender = seed.teachers().isEmpty() ? 0 : seed.teachers().first().uid;
    return {{QStringLiteral("title"), notice ? QStringLiteral("期末考试安排") : QStringLiteral("家长会通知")},
            {QStringLiteral("context"),
             notice ? QStringLiteral("本学期期末考试将于下周一开始，请各班做好准备。")
                    : QStringLiteral("本周五下午三点召开家长会，请准时参加。")},
            {QStringLiteral("pic_mes"), QString()},
            {QStringLiteral("uid_get"), uid},
            {QStringLiteral("school_id"), seed.school().id},
            {QStringLiteral("id_child"), 0},
            {QStringLiteral("uid_send"), sender},
            {QStringLiteral("record_count"), notice ? 3 : 1}};
}

// 6/1 and 6/3: the exams of the last weeks.
QVariantMap examList(const SeedData& seed, const QVariantMap& request, bool teacherList)
{
    const QVariantMap context = contextOf(request);
    if (!seed.accountById(idOf(context, "uid")) && !seed.teacher(idOf(context, "uid")) &&
        !seed.parent(idOf(context, "uid"))) {
        return {};
    }
    const QDate today = QDate::currentDate();
    QVariantList exams;
    const QStringList names{QStringLiteral("期中考试"), QStringLiteral("第三次月考"),
                            QStringLiteral("数学单元测验")};
    for (int i = 0; i < names.size(); ++i) {
        exams.append(QVariantMap{
            {QStringLiteral("exam_id"), 300 + i},
            {QStringLiteral("name"), names.at(i)},
            {QStringLiteral("exam_start"),
             today.addDays(-7 * (i + 1)).toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral("T08:30:00")}});
    }
    return {{teacherList ? QStringLiteral("examTeacherGetListEntityResult")
                         : QStringLiteral("examParentGetListEntityResult"),
             exams}};
}

// 5/2: the homework of a class for the day asked.
QVariantMap dayHomework(const SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    QVariantList rows;
    if (seed.schoolClass(idOf(context, "class_id"))) {
        rows.append(QVariantMap{{QStringLiteral("study_names"), QStringLiteral("语文")},
                                {QStringLiteral("context"), QStringLiteral("背诵第三课，完成练习册第12页。")}});
        rows.append(QVariantMap{{QStringLiteral("study_names"), QStringLiteral("数学")},
                                {QStringLiteral("context"), QStringLiteral("完成课本第45页习题1至5。")}});
    }
    return {{QStringLiteral("homeworkTeacherGetEntityResult"), rows}};
}

// 5/9: the teacher's latest homework.
QVariantMap latestHomework(const SeedData& seed, const QVariantMap& request)
{
    if (!seed.teacher(idOf(contextOf(request), "uid"))) {
        return {};
    }
    return {{QStringLiteral("title"), QStringLiteral("今日作业")},
            {QStringLiteral("context"), QStringLiteral("背诵第三课，完成练习册第12页。")},
            {QStringLiteral("study_name"), QStringLiteral("语文")},
            {QStringLiteral("plan_time"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))}};
}

// 8/2: a class's lessons, four a day from Monday to Friday.
QVariantMap classTimetable(const SeedData& seed, const QVariantMap& request)
{
    QVariantList lessons;
    if (seed.schoolClass(idOf(contextOf(request), "class_id"))) {
        const QStringList subjects{QStringLiteral("语文"), QStringLiteral("数学"),
                                   QStringLiteral("英语"), QStringLiteral("科学")};
        for (int day = 1; day <= 5; ++day) {
            for (int lesson = 1; lesson <= 4; ++lesson) {
                lessons.append(QVariantMap{{QStringLiteral("week_day"), day},
                                           {QStringLiteral("lesson"), lesson},
                                           {QStringLiteral("study_name"),
                                            subjects.at((day + lesson) % subjects.size())}});
            }
        }
    }
    return {{QStringLiteral("GetSyllabusByTeacherEntityResultList"), lessons}};
}

} // namespace

void registerSummaryHandlers(SandboxServer& server, const std::shared_ptr<SeedData>& seed)
{
    server.setHandler(4, 17, [seed](const QVariantMap& r) { return latestAttendance(*seed, r); });
    server.setHandler(3, 31, [seed](const QVariantMap& r) { return latestMessage(*seed, r); });
    server.setHandler(6, 1, [seed](const QVariantMap& r) { return examList(*seed, r, false); });
    server.setHandler(6, 3, [seed](const QVariantMap& r) { return examList(*seed, r, true); });
    server.setHandler(5, 2, [seed](const QVariantMap& r) { return dayHomework(*seed, r); });
    server.setHandler(5, 9, [seed](const QVariantMap& r) { return latestHomework(*seed, r); });
    server.setHandler(8, 2, [seed](const QVariantMap& r) { return classTimetable(*seed, r); });
}

} // namespace sandbox
