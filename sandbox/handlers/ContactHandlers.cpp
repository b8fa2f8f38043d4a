/*
 * Builds the replies for contact lists and the conversation list from three sources: the school's
 * SeedData, the extra rows in ContactSeed and the live ConversationLog. Contact requests first
 * check the caller's relation to the data and answer with an empty page when it does not hold.
 * Conversations go through conversationRows, which both the list reply and the unread counter use,
 * so the two follow the same filter and the same unread rule. Rows are collected in full before a
 * page is cut from them.
 */
#include "sandbox/handlers/ContactHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/ConversationLog.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/UnreadCounts.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sandbox
{

namespace
{

// The part of the contacts that SeedData does not hold, read from its own file and shared by the
// handlers below.
struct ContactSeed {
    QVariantList subjectTeachers; // rows as 11/1 and 11/3 give them
    // Hides the number of parents whose uid is a multiple of this: with 5, uids 10 and 15 are
    // hidden and 11 is not. 0 hides none.
    int unpublishedTelEvery = 0;
    // How many of the newest listed conversations count as unread while the log has no state for
    // them.
    int unreadConversations = 0;
};

// Head teachers and subject teachers both pass through here, so the two kinds of row have the same
// keys and can be mixed in one list.
QVariantMap teacherRow(qint64 uid, const QString& name, const QString& tel, const QString& role,
                       int gender, bool classTeacher)
{
    return {{QStringLiteral("real_name"), name},
            {QStringLiteral("tel"), tel},
            {QStringLiteral("pager"), 0},
            {QStringLiteral("uid"), uid},
            {QStringLiteral("roletype"), role},
            {QStringLiteral("gender"), gender},
            {QStringLiteral("is_class_teacher"), classTeacher ? 1 : 0},
            {QStringLiteral("img"), QString()},
            {QStringLiteral("img_thumbnail"), QString()}};
}

// SeedTeacher rows get a fixed role and gender here; only the uid, name and number come from the
// seed.
QVariantMap headTeacherRow(const SeedTeacher& t)
{
    return teacherRow(t.uid, t.realName, t.tel, QStringLiteral("班主任"), 1, true);
}

std::shared_ptr<ContactSeed> loadContactSeed()
{
    // Missing keys are harmless to the loop and the counts: an absent array reads as empty and an
    // absent number as 0, which turns the hiding of numbers and the initial unread marks off.
    const QJsonObject file = SeedFiles::load(QStringLiteral("contacts"));
    auto seed = std::make_shared<ContactSeed>();
    for (const QJsonValue& v : file.value(QLatin1String("subjectTeachers")).toArray()) {
        const QJsonObject row = v.toObject();
        seed->subjectTeachers.append(teacherRow(row.value(QLatin1String("uid")).toInteger(),
                                                row.value(QLatin1String("realName")).toString(),
                                                row.value(QLatin1String("tel")).toString(),
                                                row.value(QLatin1String("roletype")).toString(),
                                                row.value(QLatin1String("gender")).toInt(), false));
    }
    seed->unpublishedTelEvery = file.value(QLatin1String("unpublishedTelEvery")).toInt();
    seed->unreadConversations = file.value(QLatin1String("unreadConversations")).toInt();
    return seed;
}

// 11/3: every teacher of the school, head teachers first, then the subject teachers.
QVariantMap schoolTeachers(const SeedData& seed, const ContactSeed& contacts,
                           const QVariantMap& request)
{
    QVariantList rows;
    // A caller who is not a teacher still gets the reply's usual key, with no rows under it.
    if (seed.teacher(uidOf(request))) {
        for (const SeedTeacher& t : seed.teachers()) {
            rows.append(headTeacherRow(t));
        }
        rows.append(contacts.subjectTeachers);
    }
    const PageRequest page = pageOf(contextOf(request), "pageindex", "pagesize", 10000);
    return {{QStringLiteral("phoneTeacherGetTeacherDetailsEntityResult"), pageRows(rows, page)}};
}

// 11/1: the teachers of the child's class: its head teachers and every subject teacher.
QVariantMap childTeachers(const SeedData& seed, const ContactSeed& contacts,
                          const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    QVariantList rows;
    const auto student = seed.student(idOf(context, "student_id"));
    const auto parent = seed.parent(uidOf(request));
    // The child must exist, the caller must be a parent, and the child must be among that parent's
    // own. The order matters, as the last test dereferences both results.
    if (student && parent && parent->childUids.contains(student->uid)) {
        for (const SeedTeacher& t : seed.teachers()) {
            if (t.classIds.contains(student->classId)) {
                rows.append(headTeacherRow(t));
            }
        }
        // Subject teachers carry no class in their rows, so they are added whole, whichever class
        // the child is in.
        rows.append(contacts.subjectTeachers);
    }
    const PageRequest page = pageOf(context, "pageindex", "pagesize", 1000);
    return {{QStringLiteral("phoneParentGetDetailsEntityResult"), pageRows(rows, page)}};
}

// 11/2: the parents of one class of the teacher, one row per parent and child.
QVariantMap classParents(const SeedData& seed, const ContactSeed& contacts,
                         const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 classId = idOf(context, "class_id");
    const auto teacher = seed.teacher(uidOf(request));
    const auto schoolClass = seed.schoolClass(classId);
    QVariantList rows;
    // The class must exist and be one the calling teacher has; otherwise the reply has no parent
    // rows but still echoes class_id.
    if (teacher && schoolClass && teacher->classIds.contains(classId)) {
        const auto grade = seed.grade(schoolClass->gradeId);
        for (const SeedStudent& student : seed.studentsOfClass(classId)) {
            // A child with two parents gives two rows, and a parent with two children in the class
            // appears once for each child.
            for (const SeedParent& parent : seed.parentsOf(student.uid)) {
                // The test for a positive value comes first because it also guards the modulo
                // against division by zero.
                const bool hidden = contacts.unpublishedTelEvery > 0 &&
                                    parent.uid % contacts.unpublishedTelEvery == 0;
                // For a hidden number tel holds a text instead of digits, so tel_published is what
                // tells the two cases apart.
                rows.append(QVariantMap{
                    {QStringLiteral("child_name"), student.realName},
                    {QStringLiteral("grade_name"), grade ? grade->name : QString()},
                    {QStringLiteral("genearch_name"), parent.realName},
                    {QStringLiteral("tel"), hidden ? QStringLiteral("未公开") : parent.tel},
                    {QStringLiteral("class_name"), schoolClass->name},
                    {QStringLiteral("genearch_id"), parent.uid},
                    {QStringLiteral("pager"), 0},
                    {QStringLiteral("tel_published"), hidden ? 0 : 1},
                    {QStringLiteral("class_id"), classId},
                    {QStringLiteral("child_id"), student.uid},
                    {QStringLiteral("service_status"), 1},
                    {QStringLiteral("grade_id"), schoolClass->gradeId},
                    {QStringLiteral("img"), QString()},
                    {QStringLiteral("img_thumbnail"), QString()},
                    {QStringLiteral("gen_id"), parent.uid}});
            }
        }
    }
    // This pair names its paging fields "index" and "size", unlike the other lists here, which
    // read "pageindex" and "pagesize".
    const PageRequest page = pageOf(context, "index", "size", 10000);
    return {{QStringLiteral("phoneTeacherGetDetailsEntityResult"), pageRows(rows, page)},
            {QStringLiteral("class_id"), classId}};
}

// When a terminal's voice chat last had a message, as the conversation list shows it: the
// newest message of the seed's voice history that the clock has reached, dated as the voice
// chat dates it (days before today), so that the row reads as recent as the chat it opens.
QString voiceTime(const SeedData& seed)
{
    // The clock is read once, so the dates built from daysAgo and the comparison with now rest on
    // the same moment.
    const QDateTime now = seed.now();
    QDateTime latest;
    const QJsonArray history =
        SeedFiles::load(QStringLiteral("voice")).value(QLatin1String("history")).toArray();
    for (const QJsonValue& v : history) {
        const QJsonObject row = v.toObject();
        // daysAgo is counted back from today's date, and a missing value means today. At 10:00, a
        // row of today at 18:00 is still ahead and is passed over, so one of yesterday at 20:00
        // can win.
        const QDateTime at(now.date().addDays(-row.value(QLatin1String("daysAgo")).toInt()),
                           QTime::fromString(row.value(QLatin1String("time")).toString(),
                                             QStringLiteral("HH:mm:ss")));
        if (at.isValid() && at <= now && (!latest.isValid() || at > latest)) {
            latest = at;
        }
    }
    // With no message reached yet, the current time is given, so the field is never empty.
    return (latest.isValid() ? latest : now).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// A name as the conversation list shows it: an account's, a teacher's or a parent's.
QString nameOf(const SeedData& seed, const ContactSeed& contacts, qint64 uid)
{
    // The sources are tried in a fixed order and the first match wins, so an account's name takes
    // precedence over a teacher's or parent's with the same uid.
    if (const auto account = seed.accountById(uid)) {
        return account->realName;
    }
    if (const auto teacher = seed.teacher(uid)) {
        return teacher->realName;
    }
    if (const auto parent = seed.parent(uid)) {
        return parent->realName;
    }
    // Subject teachers exist only as finished reply rows, so the name is read back out of the row.
    // A uid found nowhere gives an empty name.
    for (const QVariant& row : contacts.subjectTeachers) {
        if (row.toMap().value(QStringLiteral("uid")).toLongLong() == uid) {
            return row.toMap().value(QStringLiteral("real_name")).toString();
        }
    }
    return QString();
}

// The identity's conversations, one per person it has exchanged messages with (sent or
// received, one to one or to a group), the latest first, each at its last message's time; a
// parent's are those about the identity's child.
QVariantList conversationRows(const SeedData& seed, const ContactSeed& contacts,
                              const ConversationLog& log, qint64 uid, int userType, qint64 ownChild)
{
    QVariantList rows;
    // The log returns the latest first, and the unread rule depends on that order. rows.size() is
    // the position the next row will take: with unreadConversations at 2, the rows at positions 0
    // and 1 start unread and the third starts read. Conversations skipped by the filter are not
    // counted. A state stored in the log overrides the position.
    for (const ConversationLog::Conversation& c : log.conversationsOf(uid)) {
        // One uid can have conversations under different identity types, so the type must match
        // too. The child filter applies only when both sides name a child: a 0 in the request or
        // in the conversation lets it through.
        if (c.self.type != userType ||
            (ownChild != 0 && c.self.child != 0 && c.self.child != ownChild)) {
            continue;
        }
        // Only a parent on the other side (type 1) stands for a child; for other types the child
        // fields below stay 0 and empty.
        const auto otherChild = c.other.type == 1 ? seed.student(c.other.child) : std::nullopt;
        // The newest conversations start unread, until a fetch or a new message says.
        const bool unread =
            log.unread(uid, c.other.uid).value_or(rows.size() < contacts.unreadConversations);
        rows.append(QVariantMap{
            {QStringLiteral("uid_send"), uid},
            {QStringLiteral("send_type"), userType},
            {QStringLiteral("uid_child_send"), c.self.type == 1 ? c.self.child : 0},
            {QStringLiteral("uid_get"), c.other.uid},
            {QStringLiteral("uid_child_get"), otherChild ? otherChild->uid : 0},
            {QStringLiteral("get_type"), c.other.type},
            {QStringLiteral("pager"), 1},
            {QStringLiteral("status"), unread ? 1 : 0},
            {QStringLiteral("last_mes_time"),
             c.latest.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))},
            {QStringLiteral("to_uid_name"), nameOf(seed, contacts, c.other.uid)},
            {QStringLiteral("to_uid_child_name"), otherChild ? otherChild->realName : QString()},
            {QStringLiteral("gen_id"), c.other.type == 1 ? c.other.uid : 0}});
    }
    return rows;
}

// 12/1: the identity's conversations; a parent also sees its terminals when it asks for them,
// the ones the terminal list gives it (bound since or not yet handed over alike).
QVariantMap conversations(const SeedData& seed, const ContactSeed& contacts,
                          const ConversationLog& log, const HeldTerminals& held,
                          const LastVoiceOf& lastVoice, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    // The identity is taken from the context, with its type and child, and not from uidOf as in
    // the contact lists.
    const qint64 uid = idOf(context, "uid");
    const int userType = context.value(QStringLiteral("user_type")).toInt();
    // Passing 0 for identities other than a parent switches the child filter off.
    const QVariantList rows = conversationRows(seed, contacts, log, uid, userType,
                                               userType == 1 ? idOf(context, "uid_child") : 0);
    QVariantList terminals;
    // held may be empty, as it is by default, and must be tested before the call. Terminals are
    // listed only for a parent that sets is_imei to 1.
    if (userType == 1 && idOf(context, "is_imei") == 1 && held) {
        for (const QVariant& v : held(uid)) {
            const QVariantMap t = v.toMap();
            // The voice list's number is one number; a terminal with none or several has 0.
            bool single = false;
            // The conversion succeeds only if the whole text is one number, so "123,456" leaves
            // single false and the reply gets 0.
            const qint64 tel = t.value(QStringLiteral("tel")).toString().toLongLong(&single);
            // The terminal's latest message, one sent today included.
            const QString imei = t.value(QStringLiteral("imei")).toString();
            // Both an empty lastVoice and a terminal without a message end in nullopt, and the row
            // then falls back to voiceTime.
            const std::optional<QDateTime> last = lastVoice ? lastVoice(imei) : std::nullopt;
            terminals.append(QVariantMap{
                {QStringLiteral("imei"), t.value(QStringLiteral("imei"))},
                {QStringLiteral("terminal_name"), t.value(QStringLiteral("terminal_name"))},
                {QStringLiteral("bind_child_name"), t.value(QStringLiteral("bind_child_name"))},
                {QStringLiteral("last_voice_date"),
                 last ? last->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : voiceTime(seed)},
                {QStringLiteral("type"), t.value(QStringLiteral("type"))},
                {QStringLiteral("tel"), single ? tel : 0},
                {QStringLiteral("bind_child_uid"), t.value(QStringLiteral("bind_child_uid"))},
                {QStringLiteral("bat"), t.value(QStringLiteral("bat"))}});
        }
    }
    // Paging covers the conversations only; the terminals are returned complete with whichever
    // page is asked for.
    const PageRequest page = pageOf(context, "pageindex", "pagesize", 20);
    return {{QStringLiteral("pageindex"), page.index},
            {QStringLiteral("messageGetListEntity"), pageRows(rows, page)},
            {QStringLiteral("voiceGetListEntity"), terminals}};
}

} // namespace

// seed and log are dereferenced by the handlers and must not be null, whereas unread, terminals
// and lastVoice may be left empty. The lambdas hold copies of the shared pointers, so the data
// lives as long as the handlers do.
HandlerTable contactHandlers(const std::shared_ptr<SeedData>& seed,
                             const std::shared_ptr<ConversationLog>& log,
                             const std::shared_ptr<UnreadCounts>& unread, HeldTerminals terminals,
                             LastVoiceOf lastVoice)
{
    const LazyStore<ContactSeed> contacts([] { return loadContactSeed(); });
    if (unread) {
        // The home screen's message badge: the identity's conversations with news, for every
        // kind of identity, so that the badge never names more than the list shows.
        unread->setCounter(
            1, [seed, contacts, log](const UnreadCounts::Identity& who) -> std::optional<int> {
                // The count is worked out anew from the rows on each call, over the whole list and
                // not one page. A fetch or a new message recorded in the log therefore shows in
                // the next count without further bookkeeping.
                int count = 0;
                for (const QVariant& row :
                     conversationRows(*seed, *contacts, *log, who.uid, who.type,
                                      who.type == 1 ? who.child : 0)) {
                    count += row.toMap().value(QStringLiteral("status")).toInt() != 0 ? 1 : 0;
                }
                return count;
            });
    }
    return {
        {11, 1,
         [seed, contacts](const QVariantMap& r) { return childTeachers(*seed, *contacts, r); }},
        {11, 2,
         [seed, contacts](const QVariantMap& r) { return classParents(*seed, *contacts, r); }},
        {11, 3,
         [seed, contacts](const QVariantMap& r) { return schoolTeachers(*seed, *contacts, r); }},
        {12, 1,
         [seed, contacts, log, terminals, lastVoice](const QVariantMap& r) {
             return conversations(*seed, *contacts, *log, terminals, lastVoice, r);
         }},
    };
}

} // namespace sandbox
