#include "sandbox/handlers/SummaryHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace sandbox
{

namespace
{

// The rows of seed/summary.json.
struct SummaryTexts {
    explicit SummaryTexts(const QJsonObject& file) : file_(file) {}

    QJsonObject object(const char* key) const { return file_.value(QLatin1String(key)).toObject(); }
    QJsonArray array(const char* key) const { return file_.value(QLatin1String(key)).toArray(); }

private:
    QJsonObject file_;
};

QString textIn(const QJsonObject& row, const char* key)
{
    return row.value(QLatin1String(key)).toString();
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
        list.append(
            QVariantMap{{QStringLiteral("be_late"), type == 2 ? 1 : 3},
                        {QStringLiteral("leave_early"), type == 2 ? 0 : 2},
                        {QStringLiteral("normal"), base + 3 * int(teacher->classIds.size())},
                        {QStringLiteral("missing_card"), 1},
                        {QStringLiteral("ask_for_leave"), type == 2 ? 2 : 1}});
    }
    return {{QStringLiteral("att_name"),
             type == 2 ? QStringLiteral("晚归寝") : QStringLiteral("上午到校")},
            {QStringLiteral("list"), list},
            {QStringLiteral("attendance_type"), type},
            {QStringLiteral("normal_attendance_id"), type == 2 ? 12 : 11}};
}

// 3/31: the latest school notice (message type 2) or internal message (1) of the user.
QVariantMap latestMessage(const SeedData& seed, const SummaryTexts& texts,
                          const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 uid = idOf(context, "uid");
    if (!seed.accountById(uid) && !seed.teacher(uid) && !seed.parent(uid)) {
        return {};
    }
    const bool notice = context.value(QStringLiteral("message_type")).toInt() == 2;
    const qint64 sender = seed.teachers().isEmpty() ? 0 : seed.teachers().first().uid;
    const QJsonObject message =
        texts.object("messages")
            .value(notice ? QLatin1String("notice") : QLatin1String("internal"))
            .toObject();
    return {{QStringLiteral("title"), textIn(message, "title")},
            {QStringLiteral("context"), textIn(message, "text")},
            {QStringLiteral("pic_mes"), QString()},
            {QStringLiteral("uid_get"), uid},
            {QStringLiteral("school_id"), seed.school().id},
            {QStringLiteral("id_child"), 0},
            {QStringLiteral("uid_send"), sender},
            {QStringLiteral("record_count"), message.value(QLatin1String("recordCount")).toInt()}};
}

// 5/9: the teacher's latest homework.
QVariantMap latestHomework(const SeedData& seed, const SummaryTexts& texts,
                           const QVariantMap& request)
{
    if (!seed.teacher(idOf(contextOf(request), "uid"))) {
        return {};
    }
    const QJsonObject homework = texts.object("latestHomework");
    return {
        {QStringLiteral("title"), textIn(homework, "title")},
        {QStringLiteral("context"), textIn(homework, "text")},
        {QStringLiteral("study_name"), textIn(homework, "subject")},
        {QStringLiteral("plan_time"), seed.now().date().toString(QStringLiteral("yyyy-MM-dd"))}};
}

} // namespace

HandlerTable summaryHandlers(const std::shared_ptr<SeedData>& seed)
{
    const auto texts =
        std::make_shared<const SummaryTexts>(SeedFiles::load(QStringLiteral("summary")));
    return {
        {4, 17, [seed](const QVariantMap& r) { return latestAttendance(*seed, r); }},
        {3, 31, [seed, texts](const QVariantMap& r) { return latestMessage(*seed, *texts, r); }},
        {5, 9, [seed, texts](const QVariantMap& r) { return latestHomework(*seed, *texts, r); }},
    };
}

} // namespace sandbox
