/*
 * Sends the homework requests of a teacher or a parent and turns the replies into row models,
 * subjects, days or write results for a callback. The signed-in user's type, 0 for a teacher and 1
 * for a parent, picks the request, its context and the reply key to read. The user's subjects and
 * the school's subjects are kept in SubjectCache, which answers later calls without a request.
 * Publishing builds a context and then sends it; as the service returns no id for a new homework,
 * the sent context travels on in the result, and a search through the day's list recovers the id
 * from it. Separate helpers print a homework as sent and as read back, both starting from the same
 * four fields.
 */
#include "study/HomeworkRequests.h"

#include "messages/ComposeRequests.h"

#include "common/Tools.h"
#include "messages/ComposeClassChooserScreen.h"
#include "messages/PostPrint.h"
#include "net/Request.h"
#include "platform/Clock.h"
#include "session/AllClassesText.h"
#include "session/BaseUser.h"
#include "session/ClassIdText.h"
#include "session/SubjectCache.h"
#include "session/TeacherSharedSelections.h"
#include "session/UserIdentity.h"
#include "study/ClassSubjectsModel.h"
#include "uicore/AlertPresenter.h"
#include "write/RecordSearch.h"
#include <QPointer>

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <memory>

namespace
{

// The fields stay QVariant so that they go into a request context as the user object gave them. It
// is a snapshot: a lambda that captures one keeps the values from the start of the call, even if
// the session changes before the reply comes.
struct Identity {
    QVariant uid;
    QVariant schoolId;
    QVariant userType;
    QVariant uidChild;
    QVariant classId;
};

// The braces fill Identity by position, so their order must follow the order of its fields. With
// nobody signed in the user type is -1, which is neither teacher nor parent, and the child, class
// and school are 0.
Identity identity()
{
    const auto u = BaseUser::shareInstance().userIdentity();
    if (!u) {
        return {QString(), 0, -1, 0, 0};
    }
    return {u->uid(), u->school_id(), u->user_type(), u->uid_child(), u->class_id()};
}

int userType()
{
    // A null type has to be caught here, because toInt() on it would give 0, and 0 is the
    // teacher's type.
    const QVariant t = identity().userType;
    return t.isValid() && !t.isNull() ? t.toInt() : -1;
}

// Keeps the key in the context with an explicit null as its value when there is no text, instead
// of sending an empty string.
QVariant orNull(const QString& text)
{
    return text.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(text);
}

// Works on a copy of each entry and lets the caller's function add the keys HomeworkRowModel reads
// before the row is built. The function must run before fromDictionary, or the row would miss
// those values. An inserted key replaces one of the same name, and the service's own key stays
// beside it. There is one row for each entry, in the same order.
HomeworkRequests::Models modelsOf(const QVariantList& entries,
                                  const std::function<void(QVariantMap&)>& rename)
{
    HomeworkRequests::Models models;
    for (const QVariant& v : entries) {
        QVariantMap entry = v.toMap();
        rename(entry);
        models.append(std::make_shared<HomeworkRowModel>(HomeworkRowModel::fromDictionary(entry)));
    }
    return models;
}

// Picks from the school's subjects those whose id is in ids. The school's list sets the order, and
// an id the school does not list is dropped: school ids 3, 1, 2 with ids "1", "3", "8" give 3 and
// then 1.
HomeworkRequests::Models subjectsFrom(const QVariantList& school, const QStringList& ids)
{
    HomeworkRequests::Models models;
    for (const QVariant& v : school) {
        const QVariantMap s = v.toMap();
        // The id may come as a number or as text; going through an integer gives one plain decimal
        // form, which is what the ids are compared with as strings.
        const QString id = QString::number(s.value(QStringLiteral("study_id")).toLongLong());
        if (ids.contains(id)) {
            auto m = std::make_shared<HomeworkRowModel>();
            m->subjectID = id;
            m->subjectName = s.value(QStringLiteral("study_name")).toString();
            models.append(m);
        }
    }
    return models;
}

// Gives the subjects the form in which they are cached. The keys must be ones
// HomeworkRowModel::fromDictionary reads, since a cache hit builds its rows from them. Only id and
// name are kept, so a row from the cache carries less than one built straight from a parent's
// reply.
QVariantList modelsAsList(const HomeworkRequests::Models& models)
{
    QVariantList list;
    for (const auto& m : models) {
        list.append(QVariantMap{{QStringLiteral("subjectID"), m->subjectID},
                                {QStringLiteral("subjectName"), m->subjectName}});
    }
    return list;
}

} // namespace

QString HomeworkRequests::classIdsOrEmpty(const QString& classIds)
{
    return ClassIdText::namesNoClass(classIds) ? QString(QLatin1String("")) : classIds;
}

// Callers count pages from 1 for both kinds of user. The parent's list counts from 0, so page 1
// goes out as pageindex 0, while the teacher's goes out as index 1. A parent's context names the
// child and leaves classIds unused.
QVariantMap HomeworkRequests::listContext(int type, int page, const QString& classIds,
                                          const QString& date, const QString& studyIds)
{
    const Identity id = identity();
    const QString subjects = studyIds.isEmpty() ? QString(QLatin1String("")) : studyIds;
    if (type == 1) {
        return {{QStringLiteral("uid"), id.uid},
                {QStringLiteral("uid_child"), id.uidChild},
                {QStringLiteral("user_type"), id.userType},
                {QStringLiteral("school_id"), id.schoolId},
                {QStringLiteral("get_date"), orNull(date)},
                {QStringLiteral("pageindex"), page - 1},
                {QStringLiteral("pagesize"), kPageSize},
                {QStringLiteral("study_ids"), subjects}};
    }
    // The teacher's list takes a span of time, not a day, so the day is widened to its first and
    // last second: "2024-03-05" becomes "2024-03-05 00:00:00" to "2024-03-05 23:59:59". Without a
    // date both ends are null; appending the times to an empty date would send a bare clock time.
    return {{QStringLiteral("uid"), id.uid},
            {QStringLiteral("school_id"), id.schoolId},
            {QStringLiteral("user_type"), id.userType},
            {QStringLiteral("time_begin"),
             date.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(date + " 00:00:00")},
            {QStringLiteral("time_end"),
             date.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(date + " 23:59:59")},
            {QStringLiteral("index"), page},
            // A one-digit class ("5") is a class like any other.
            {QStringLiteral("class_ids"), classIdsOrEmpty(classIds)},
            {QStringLiteral("size"), kPageSize},
            {QStringLiteral("message_type_id"), 3},
            {QStringLiteral("study_ids"), subjects}};
}

// Loads one page of homework for the signed-in user. The type is read once, and that value decides
// the request, the context and the key of the reply, so the three cannot disagree if the session
// changes meanwhile. A failure is reported when there is no reply or it has no context; a context
// without the expected key counts as success with no rows.
void HomeworkRequests::homework_network_listWithPageindex(QObject* owner, int page,
                                                          const QString& classIds,
                                                          const QString& date,
                                                          const QString& studyIds,
                                                          ModelsBlock block, bool quietly)
{
    // Tied first, so that the early refusal below and the reply both go through the tied block.
    block = Request::tie(owner, std::move(block));
    const int type = userType();
    if (type != 0 && type != 1) {
        // Nothing can be asked for this identity; the caller must still stop waiting.
        if (block) {
            block(false, {});
        }
        return;
    }
    RequestOptions options;
    options.useIndicator = !quietly;
    Request::send(
        owner,
        Request::make(5, type == 1 ? 1 : 2, listContext(type, page, classIds, date, studyIds)),
        options, [block, type](const Reply& reply) {
            if (!block) {
                return;
            }
            if (!reply.reply || !reply.reply->contains(QStringLiteral("context"))) {
                block(false, {});
                return;
            }
            const QVariantMap context = reply.context().toMap();
            if (type == 1) {
                block(true,
                      modelsOf(
                          context.value(QStringLiteral("homeworkParentGetEntityResult")).toList(),
                          [](QVariantMap& e) {
                              // Parent and teacher rows come with different key names. These
                              // copies bring them to the names the row model uses, so later code
                              // can read homework_id whichever list the row came from. For a
                              // parent it is the id of the received copy, for a teacher the id of
                              // the homework itself.
                              e.insert(QStringLiteral("homework_id"),
                                       e.value(QStringLiteral("mes_get_id")));
                              e.insert(QStringLiteral("study_names"),
                                       e.value(QStringLiteral("study_name")));
                          }));
            } else {
                block(true,
                      modelsOf(
                          context.value(QStringLiteral("homeworkTeacherGetEntityResult")).toList(),
                          [](QVariantMap& e) {
                              e.insert(QStringLiteral("homework_id"),
                                       e.value(QStringLiteral("id")));
                              e.insert(QStringLiteral("classIDs"),
                                       e.value(QStringLiteral("class_ids")));
                          }));
            }
        });
}

// Finds the subjects of the signed-in user by one of three ways: from the cache, from the child
// for a parent, or from the classes for a teacher. A cache hit answers before this method returns,
// so the caller must be ready for the block at once. The parent's and the teacher's way fill the
// same cache entry, and a later call does not ask which of them filled it.
void HomeworkRequests::homework_network_subjectWithblock(QObject* owner, ModelsBlock block)
{
    block = Request::tie(owner, std::move(block));
    SubjectCache& cache = SubjectCache::shareInstance();
    if (cache.quanxia_subject() && block) {
        Models models;
        const QVariantList cached = *cache.quanxia_subject();
        for (const QVariant& v : cached) {
            models.append(
                std::make_shared<HomeworkRowModel>(HomeworkRowModel::fromDictionary(v.toMap())));
        }
        block(true, models);
        return;
    }
    const int type = userType();
    const Identity id = identity();
    if (type == 1) {
        // A parent's subjects come from the child; the teacher's class list is never needed
        // (and never answers for a parent).
        Request::send(
            owner, Request::make(6, 12, {{QStringLiteral("student_id"), id.uidChild}}),
            [block](const Reply& reply) {
                if (!block) {
                    return;
                }
                const QVariant context = reply.context();
                if (!reply.reply || context.typeId() != QMetaType::QVariantMap) {
                    block(false, {});
                    return;
                }
                // Subjects are told apart by name, and the first entry with a name gives the id: 4
                // "Maths" followed by 9 "Maths" leaves only 4. Entries without a name also fall
                // together into one.
                QSet<QString> seen;
                Models models;
                for (const QVariant& v :
                     context.toMap().value(QStringLiteral("teacherGetStudyResult")).toList()) {
                    QVariantMap e = v.toMap();
                    const QString name = e.value(QStringLiteral("name")).toString();
                    if (seen.contains(name)) {
                        continue;
                    }
                    seen.insert(name);
                    e.insert(QStringLiteral("subjectID"), e.value(QStringLiteral("id")));
                    e.insert(QStringLiteral("subjectName"), name);
                    models.append(
                        std::make_shared<HomeworkRowModel>(HomeworkRowModel::fromDictionary(e)));
                }
                block(true, models);
                // The cache is filled after the block has returned, so a call made from inside the
                // block does not yet find these subjects there.
                SubjectCache::shareInstance().setQuanxia_subject(modelsAsList(models));
            });
        return;
    }
    if (type != 0) {
        if (block) {
            block(false, {});
        }
        return;
    }
    // A null guard can mean that there never was an owner or that the owner has been destroyed.
    // owned records which it was, so a call made without an owner goes on and one whose owner has
    // gone stops.
    QPointer<QObject> guard(owner);
    const bool owned = owner != nullptr;
    // The teacher's way takes three steps, each needing the one before: the class list gives class
    // ids, the classes give subject ids, and the school's subject list gives those ids their
    // names.
    ComposeClassChooserScreen::networkBlackDatasource(
        owner, [guard, owned, block, id](const QVariantList& groups) {
            if (owned && !guard) {
                return;
            }
            QStringList ids;
            for (const QVariant& g : groups) {
                for (const QVariant& c : g.toMap().value(QStringLiteral("group")).toList()) {
                    ids << c.toMap().value(QStringLiteral("class_id")).toString();
                }
            }
            // The ids are joined with commas and the whole is wrapped in commas as well, so each
            // id has one on both sides: classes 12 and 15 go out as ",12,15,". The identity is the
            // one captured when the call began.
            const QVariantMap context{{QStringLiteral("uid"), id.uid},
                                      {QStringLiteral("school_id"), id.schoolId},
                                      {QStringLiteral("classids"),
                                       QStringLiteral(",%1,").arg(ids.join(QLatin1Char(',')))}};
            Request::send(guard, Request::make(5, 8, context), [guard, block](const Reply& reply) {
                if (!block) {
                    return;
                }
                const QVariant context = reply.context();
                if (!reply.reply || context.typeId() != QMetaType::QVariantList) {
                    block(false, {});
                    return;
                }
                // Several classes may share a subject, so the ids are gathered without repeats, in
                // order of first appearance. "1,3," and "3,5" give 1, 3, 5; skipping empty parts
                // keeps a trailing comma from adding an empty id.
                QStringList collected;
                for (const QVariant& e : context.toList()) {
                    for (const QString& part : e.toMap()
                                                   .value(QStringLiteral("study_ids"))
                                                   .toString()
                                                   .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                        if (!collected.contains(part)) {
                            collected << part;
                        }
                    }
                }
                // The classes give only ids. The names come from the school's list, which also
                // decides the final order of the rows.
                netWorkWithSchoolSubject(guard, [block, collected](bool ok, const QVariantList& s) {
                    if (!ok) {
                        return;
                    }
                    const Models models = subjectsFrom(s, collected);
                    block(true, models);
                    SubjectCache::shareInstance().setQuanxia_subject(modelsAsList(models));
                });
            });
        });
}

// Loads subjects from a request of its own and neither reads nor fills SubjectCache. The context
// must be a list; an empty one is a success without rows, anything else a failure.
void HomeworkRequests::homework_networkWithGroup(QObject* owner, ModelsBlock block)
{
    const Identity id = identity();
    Request::send(
        owner,
        Request::make(
            7, 4, {{QStringLiteral("uid"), id.uid}, {QStringLiteral("school_id"), id.schoolId}}),
        [block](const Reply& reply) {
            if (!block) {
                return;
            }
            if (reply.context().typeId() != QMetaType::QVariantList) {
                block(false, {});
                return;
            }
            block(true, modelsOf(reply.context().toList(), [](QVariantMap& e) {
                      e.insert(QStringLiteral("subjectID"), e.value(QStringLiteral("id")));
                      e.insert(QStringLiteral("subjectName"), e.value(QStringLiteral("name")));
                  }));
        });
}

void HomeworkRequests::homework_network_subjectWithClassIDs(QObject* owner, const QString& classIds,
                                                            ModelsBlock block,
                                                            ComposeRequests::SchoolSubjects kept)
{
    // Without a block nobody would receive the subjects, so nothing is sent.
    if (!block) {
        return;
    }
    // The compose screen's rule and loader: both publishers offer the same subjects, and a
    // failed step answers a failure.
    ComposeRequests::homework_network_subjectWithClassIDs(
        owner, classIds,
        [block](bool ok, const SubjectEntries& entries) {
            // The entries are converted whatever ok says, and ok is passed on unchanged, so the
            // block has to look at ok and not at whether the list is empty. Only the id and the
            // name of each row are filled.
            Models models;
            for (const SubjectEntry& entry : entries) {
                auto model = std::make_shared<HomeworkRowModel>();
                model->subjectID = entry.subjectID;
                model->subjectName = entry.subjectName;
                models.append(model);
            }
            block(ok, models);
        },
        kept);
}

// Answers with the school's subjects as the service sent them, not as row models; subjectsFrom
// reads study_id and study_name from these entries. A cached list is answered before the method
// returns.
void HomeworkRequests::netWorkWithSchoolSubject(
    QObject* owner, std::function<void(bool ok, const QVariantList&)> block)
{
    block = Request::tie(owner, std::move(block));
    if (const auto cached = SubjectCache::shareInstance().all_subject()) {
        if (block) {
            block(true, *cached);
        }
        return;
    }
    const Identity id = identity();
    Request::send(
        owner,
        Request::make(
            3, 18, {{QStringLiteral("uid"), id.uid}, {QStringLiteral("school_id"), id.schoolId}}),
        [block](const Reply& reply) {
            // A reply that is not a list leaves the cache as it was, so the next call asks the
            // service again instead of finding a failure stored.
            if (reply.context().typeId() != QMetaType::QVariantList) {
                if (block) {
                    block(false, {});
                }
                return;
            }
            // Stored before the block runs, and also when there is no block, so a call from inside
            // the block already finds the list.
            SubjectCache::shareInstance().setAll_subject(reply.context().toList());
            if (block) {
                block(true, reply.context().toList());
            }
        });
}

// Builds everything that is sent for a new or a changed homework, without sending it. For a new
// one the result differs from call to call because of its random tempid, and also through the time
// when plan_time is null. To send the same homework again, keep the map and pass it to
// publishContextWith.
QVariantMap HomeworkRequests::publishContext(bool modify, const QString& homeworkID,
                                             const QString& context, const QString& classids,
                                             const QString& subjectIDs, bool isMes,
                                             const QString& plan_time, const QString& imageString)
{
    const Identity id = identity();
    // Counts the pictures named in the comma-separated text. Empty parts do not count, so
    // "a.jpg,,b.jpg," gives 2 and an empty text gives 0, where the bare number of parts would give
    // 1.
    int pictures = 0;
    for (const QString& part : imageString.split(QLatin1Char(','))) {
        pictures += part.isEmpty() ? 0 : 1;
    }
    QString subjects = subjectIDs;
    // Only commas at the end are cut: "3,5,," becomes "3,5". The class ids are passed on as they
    // were given.
    while (subjects.endsWith(QLatin1Char(','))) {
        subjects.chop(1);
    }
    // A null plan_time stands for "now" and is replaced by the current time here, so the context
    // always holds the time that was sent. The test is for null, so an empty string that is not
    // null is sent unchanged.
    QVariantMap c{
        {QStringLiteral("context"), context},
        {QStringLiteral("uid_send"), id.uid},
        {QStringLiteral("school_id"), id.schoolId},
        {QStringLiteral("class_ids"), classids},
        {QStringLiteral("study_ids"), subjects},
        {QStringLiteral("mes"), isMes ? 1 : 0},
        {QStringLiteral("plan_time"),
         plan_time.isNull() ? Tools::formatDateToNSStringFromNSDate(Clock::now()) : plan_time},
        {QStringLiteral("pic_mes"), pictures},
        {QStringLiteral("mes_pic"),
         imageString.isNull() ? QString(QLatin1String("")) : imageString},
        {QStringLiteral("source"), 1}};
    // A change names the homework by its id and gives the user type as send_type. A new homework
    // has no id yet; it carries a tempid and gives the same type as user_type.
    if (modify) {
        c.insert(QStringLiteral("id"), homeworkID);
        c.insert(QStringLiteral("send_type"), id.userType);
    } else {
        // The remainder lies between 0 and 99998, so the tempid lies between 100000 and 199998 and
        // has six digits.
        c.insert(QStringLiteral("tempid"),
                 int(QRandomGenerator::global()->generate() % 99999) + 100000);
        c.insert(QStringLiteral("audit_mes"), 1);
        c.insert(QStringLiteral("user_type"), id.userType);
    }
    return c;
}

namespace
{
// What a homework (as sent, or as read) is made of that the service keeps and a read gives back.
QVariantMap heldFields(const QVariantMap& homework)
{
    // Both heldOf and recordOf start from this map, so a field added or renamed here changes both
    // prints. It has to be a field that stands under the same key in a sent context and in a
    // homework read back. Ids and pictures pass through PostPrint first, not as raw text.
    return {{QStringLiteral("text"), homework.value(QStringLiteral("context")).toString()},
            {QStringLiteral("classes"),
             PostPrint::ids(homework.value(QStringLiteral("class_ids")).toString())},
            {QStringLiteral("subjects"),
             PostPrint::ids(homework.value(QStringLiteral("study_ids")).toString())},
            {QStringLiteral("pictures"),
             PostPrint::pictures(homework.value(QStringLiteral("mes_pic")).toString())}};
}
} // namespace

// Prints a homework as the service gave it back. One without text gives an empty string instead of
// a print of blank fields, which callers can tell from a real print.
QString HomeworkRequests::heldOf(const QVariantMap& homework)
{
    if (homework.value(QStringLiteral("context")).toString().isEmpty()) {
        return {};
    }
    return PostPrint::of(heldFields(homework));
}

// Prints a homework as it is sent: the shared fields plus the planned time and the message flag,
// which heldOf does not include. As in heldOf, a context without text gives an empty string.
QString HomeworkRequests::recordOf(const QVariantMap& context, RecordSearch::Planned planned)
{
    if (context.value(QStringLiteral("context")).toString().isEmpty()) {
        return {};
    }
    // The class ids are replaced in a copy, so only the print sees them and the context keeps what
    // it had. If no grades are stored for the teacher, the original text is printed.
    QVariantMap homework = context;
    if (ClassIdText::namesNoClass(context.value(QStringLiteral("class_ids")).toString())) {
        // "全部年级" goes out as the teacher's classes by id.
        if (const auto grades =
                TeacherSharedSelections::shareInstance().TPermissionGradeOriginal()) {
            homework.insert(QStringLiteral("class_ids"),
                            AllClassesText::namesAndIds(*grades).second);
        }
    }
    QVariantMap record = heldFields(homework);
    const QString minute = PostPrint::minute(context.value(QStringLiteral("plan_time")).toString());
    // The planned time goes into the print only as far as the user chose it. A chosen minute
    // counts whole. For a chosen day the first ten characters remain, so "2024-03-05 08:30" counts
    // as "2024-03-05". For "now" it is left out, since plan_time then holds the moment of the
    // press and a second press would print differently.
    switch (planned) {
    case RecordSearch::Planned::Chosen:
        record.insert(QStringLiteral("planned"), minute);
        break;
    case RecordSearch::Planned::DayChosen:
        record.insert(QStringLiteral("planned"), minute.left(10));
        break;
    case RecordSearch::Planned::Now:
        break;
    }
    record.insert(QStringLiteral("sms"), context.value(QStringLiteral("mes")).toInt());
    return PostPrint::of(record);
}

// Reads a homework back and answers with its print. No value means that it could not be read or
// does not exist; an empty string means that it was read but has no text. The request has no owner
// and shows neither indicator nor alert. answer is called without a check, so it must be callable.
void HomeworkRequests::readHeld(const QString& homeworkID,
                                std::function<void(const std::optional<QString>& held)> answer)
{
    RequestOptions quietly;
    quietly.useIndicator = false;
    quietly.useErrorAlertView = false;
    const QVariantMap c{{QStringLiteral("mes_send_id"), homeworkID},
                        {QStringLiteral("for_modify"), 1},
                        {QStringLiteral("school_id"), identity().schoolId}};
    Request::send(nullptr, Request::make(5, 7, c), quietly, [answer](const Reply& reply) {
        const QVariantMap context = reply.context().toMap();
        // A bare two-key context is the service's "no such homework": nothing it holds to show.
        if (!reply.reply || reply.failed() || context.size() == 2 ||
            !context.contains(QStringLiteral("homeworkGetDetailByIDEntityResult"))) {
            answer(std::nullopt);
            return;
        }
        answer(heldOf(context.value(QStringLiteral("homeworkGetDetailByIDEntityResult")).toMap()));
    });
}

// Builds the context and sends it in one go. Calling it again for a new homework draws another
// tempid, so the second request is not a copy of the first.
void HomeworkRequests::homework_netWorkWithPublishHomeworkBy_isModifyHomework(
    QObject* owner, bool modify, const QString& homeworkID, const QString& context,
    const QString& classids, const QString& subjectIDs, bool isMes, const QString& plan_time,
    const QString& imageString, WriteBlock block)
{
    publishContextWith(owner, modify,
                       publishContext(modify, homeworkID, context, classids, subjectIDs, isMes,
                                      plan_time, imageString),
                       std::move(block));
}

// Looks for a homework by what was sent, for use when its id is not known. The class text is first
// turned into ids, then the day's list is searched. foundId is told the id of a match.
void HomeworkRequests::findPublished(QObject* owner, const QString& text, const QString& classIds,
                                     const QString& subjectIds, const QString& planTime,
                                     RecordSearch::Planned planned, const QDateTime& since,
                                     std::function<void(WriteFlow::Found found)> answer,
                                     std::function<void(const QString& id)> foundId)
{
    // "全部年级" went out as the teacher's classes by id: the homework is looked for under them.
    // The write flow answers its look-up once, whichever of the two ends comes.
    QPointer<QObject> guard(owner);
    AllClassesText::explicitIds(
        classIds,
        [guard, text, subjectIds, planTime, planned, since, answer, foundId](const QString& ids) {
            // If the owner has gone by the time the ids arrive, the search is not started.
            if (guard) {
                findPublishedIn(guard, text, ids, subjectIds, planTime, planned, since, answer,
                                foundId);
            }
        },
        [answer](const Error&) {
            // Without class ids no list was looked at, so the outcome is unknown and must not be
            // reported as "not found".
            if (answer) {
                answer(WriteFlow::Found::Unknown);
            }
        });
}

// Decides whether a listed row is the homework that was sent. Text, planned time, classes and
// subjects must all agree, and the text must be equal character for character. How closely the
// time has to agree depends on planned.
bool HomeworkRequests::isPublished(const HomeworkRowModel& row, const QString& text,
                                   const QString& classIds, const QString& subjectIds,
                                   const QString& planTime, RecordSearch::Planned planned,
                                   const QDateTime& since)
{
    // classIDs is filled by the renaming in the teacher's list; class_ids serves for a row that
    // has only the service's own key.
    const QString rowClasses = row.classIDs.isEmpty() ? row.class_ids : row.classIDs;
    // A list that leaves a row's subjects out is matched on the rest.
    const bool subjectsMatch =
        row.study_ids.isEmpty() || ClassIdText::sameIds(row.study_ids, subjectIds);
    return row.context == text &&
           RecordSearch::samePlanned(row.plan_time, planTime, planned, since) &&
           ClassIdText::sameIds(rowClasses, classIds) && subjectsMatch;
}

// Goes through the day's list page by page until a row matches, a page fails or the list ends.
// Classes here must already be ids, as findPublished makes them.
void HomeworkRequests::findPublishedIn(QObject* owner, const QString& text, const QString& classIds,
                                       const QString& subjectIds, const QString& planTime,
                                       RecordSearch::Planned planned, const QDateTime& since,
                                       std::function<void(WriteFlow::Found found)> answer,
                                       std::function<void(const QString& id)> foundId)
{
    // The list is asked for one day: the planned one, or for a homework planned "now" the day
    // its first press went out.
    const QString day = planned == RecordSearch::Planned::Now
                            ? Tools::formatDateToNSString(since.isValid() ? since : Clock::now())
                            : RecordSearch::minuteOf(planTime).left(10);
    // The cursor is the page number and starts at 1, as homework_network_listWithPageindex counts
    // them.
    RecordSearch::run(
        1,
        [owner = QPointer<QObject>(owner), text, classIds, subjectIds, planTime, planned, since,
         foundId, day](const QVariant& cursor, RecordSearch::PageAnswer page) {
            if (!owner) {
                return;
            }
            const int index = cursor.toInt();
            // The list is narrowed by day only. Classes and subjects are left empty here and
            // compared row by row in isPublished, which also accepts a row that comes without its
            // subjects.
            homework_network_listWithPageindex(
                owner, index, QString(), day, QString(),
                [text, classIds, subjectIds, planTime, planned, since, foundId, index,
                 page](bool ok, const Models& rows) {
                    if (!ok) {
                        // A page that could not be read may have held the homework, so the search
                        // ends as unknown instead of going on to the next page.
                        page({WriteFlow::Found::Unknown, std::nullopt});
                        return;
                    }
                    for (const auto& row : rows) {
                        if (row && isPublished(*row, text, classIds, subjectIds, planTime, planned,
                                               since)) {
                            // The id is handed over before the page is answered. findMade depends
                            // on this order: it reads the stored id when the final answer comes.
                            if (foundId) {
                                foundId(row->homework_id);
                            }
                            page({WriteFlow::Found::Yes, std::nullopt});
                            return;
                        }
                    }
                    // Fewer rows than kPageSize mean the last page, and the search ends with "no".
                    // A full page asks for index + 1 even if nothing is left; when the rows fill
                    // the pages exactly, the empty page that follows ends the search.
                    page({WriteFlow::Found::No, rows.size() < kPageSize
                                                    ? std::nullopt
                                                    : std::optional<QVariant>(index + 1)});
                });
        },
        std::move(answer));
}

// Recovers the id of a homework that has just been published. It needs the context that
// publishContextWith puts into the result of a new homework; a failed write, or a change, which
// carries none, answers an empty id at once. found is called without a check and must be callable.
void HomeworkRequests::findMade(QObject* owner, const WriteResult& made, const QDateTime& since,
                                std::function<void(const QString& id)> found)
{
    const QVariantMap sent = made.value.toMap();
    if (!made.isDone() || sent.isEmpty()) {
        found(QString());
        return;
    }
    // What it sent is known to the minute: its plan time is the one it planned, "now" or not;
    // its classes went by id.
    auto id = std::make_shared<QString>();
    // The two callbacks are separate objects, so they share the id through the pointer: the second
    // writes it, the first passes it on when the search ends. The outcome itself is dropped, so an
    // empty id may mean "not found" as well as "could not look".
    findPublished(
        owner, sent.value(QStringLiteral("context")).toString(),
        sent.value(QStringLiteral("class_ids")).toString(),
        sent.value(QStringLiteral("study_ids")).toString(),
        sent.value(QStringLiteral("plan_time")).toString(), RecordSearch::Planned::Chosen, since,
        [id, found](WriteFlow::Found) { found(*id); },
        [id](const QString& foundId) { *id = foundId; });
}

// Sends a ready-made context unchanged. Sending the same map again repeats its tempid and planned
// time, which building a new one would not do. The lambda keeps its own copy of the context,
// because the reply comes after the caller's map may be gone.
void HomeworkRequests::publishContextWith(QObject* owner, bool modify, const QVariantMap& context,
                                          WriteBlock block)
{
    Request::send(owner, Request::make(5, modify ? 4 : 5, context),
                  [block = std::move(block), modify, context](const Reply& reply) {
                      const WriteResult result =
                          WriteResult::judge(reply, [modify, context](const QVariant& answer) {
                              // A "res" below 1 is the service refusing the homework.
                              const QVariant res = answer.toMap().value(QStringLiteral("res"));
                              if (res.isValid() && res.toInt() >= 1) {
                                  // The service answers no id: a new homework carries what it
                                  // sent, by which it is found among the day's.
                                  return WriteResult::done(modify ? QStringLiteral("作业修改成功")
                                                                  : QStringLiteral("作业布置成功"),
                                                           modify ? QVariant() : QVariant(context));
                              }
                              return WriteResult::refused(modify ? QStringLiteral("作业修改失败")
                                                                 : QStringLiteral("作业布置失败"));
                          });
                      if (block) {
                          block(result);
                      }
                  });
}

// Loads a homework for editing. The result keeps the reply's error, and its value is set only when
// the service returned a homework. A missing homework adds no error of its own, so the caller has
// to check the value and not the error alone.
void HomeworkRequests::homeworkForChange(QObject* owner, const QString& homeworkID,
                                         ResultBlock<HomeworkDetailsModel> block)
{
    const QVariantMap context{{QStringLiteral("id"), homeworkID},
                              {QStringLiteral("for_modify"), 1},
                              {QStringLiteral("school_id"), identity().schoolId}};
    Request::send(owner, Request::make(5, 7, context), [block](const Reply& reply) {
        if (!block) {
            return;
        }
        Result<HomeworkDetailsModel> result;
        result.error = reply.error;
        // A bare two-key context is the service's "no such homework".
        if (reply.reply && reply.reply->contains(QStringLiteral("context")) &&
            reply.context().toMap().size() != 2) {
            result.value = HomeworkDetailsModel::fromDictionary(
                reply.context()
                    .toMap()
                    .value(QStringLiteral("homeworkGetDetailByIDEntityResult"))
                    .toMap());
        }
        block(result);
    });
}

// Loads one homework as a list row instead of a details model. On failure the row is null, so ok
// must be checked before the pointer is used.
void HomeworkRequests::homework_networkWithHomeworkDetailsByHomeworkID(
    QObject* owner, const QString& homeworkID,
    std::function<void(bool ok, std::shared_ptr<HomeworkRowModel>)> block)
{
    const QVariantMap c{{QStringLiteral("mes_send_id"), homeworkID},
                        {QStringLiteral("for_modify"), 1},
                        {QStringLiteral("school_id"), identity().schoolId}};
    Request::send(owner, Request::make(5, 7, c), [block](const Reply& reply) {
        if (!block) {
            return;
        }
        if (!reply.reply || !reply.reply->contains(QStringLiteral("context")) ||
            reply.context().toMap().size() == 2) {
            block(false, nullptr);
            return;
        }
        QVariantMap e = reply.context()
                            .toMap()
                            .value(QStringLiteral("homeworkGetDetailByIDEntityResult"))
                            .toMap();
        // The detail gives its id as "id", while the row model reads homework_id, as in the
        // teacher's list.
        e.insert(QStringLiteral("homework_id"), e.value(QStringLiteral("id")));
        block(true, std::make_shared<HomeworkRowModel>(HomeworkRowModel::fromDictionary(e)));
    });
}

void HomeworkRequests::netWorkWithDate_Month(
    QObject* owner, const QDate& date, const QString& classIDs, const QString& study_ids,
    std::function<void(bool ok, const QStringList& days)> block)
{
    const Identity id = identity();
    // A teacher asks about the classes chosen on the screen; for other users the argument is
    // ignored and the class comes from the identity.
    const QVariant classId = userType() == 0 ? QVariant(classIdsOrEmpty(classIDs)) : id.classId;
    const QVariantMap c{{QStringLiteral("user_id"), id.uid},
                        {QStringLiteral("class_id"), classId},
                        {QStringLiteral("user_type"), id.userType},
                        {QStringLiteral("school_id"), id.schoolId},
                        {QStringLiteral("date"),
                         QStringLiteral("%1-1").arg(date.toString(QStringLiteral("yyyy-MM")))},
                        {QStringLiteral("study_ids"),
                         study_ids.size() > 1 ? study_ids : QString(QLatin1String(""))}};
    Request::send(owner, Request::make(5, 6, c), [block](const Reply& reply) {
        if (!reply.reply || !reply.reply->contains(QStringLiteral("context"))) {
            return;
        }
        const QVariantMap context = reply.context().toMap();
        if (!block) {
            return;
        }
        // A context with fewer than three keys holds no month to read and is reported as a
        // failure; a full one without homework days is a success with an empty list.
        if (context.size() < 3) {
            block(false, {});
            return;
        }
        // The month is taken from the service's answer, not from the date asked for. The first
        // seven characters of "2024-03-01" give "2024-03", and day 5 is padded so that the result
        // reads "2024-03-05".
        const QString month = context.value(QStringLiteral("date")).toString().left(7);
        QStringList days;
        for (const QVariant& v :
             context.value(QStringLiteral("homeworkParentGetMonthEntityResult")).toList()) {
            const uint day = v.toMap().value(QStringLiteral("day")).toUInt();
            days << QStringLiteral("%1-%2").arg(month, day < 10 ? QStringLiteral("0%1").arg(day)
                                                                : QString::number(day));
        }
        block(true, days);
    });
}

// Loads the details of a homework by the kind of id the user's list supplies. Exactly one of the
// two keys carries it and the other is 0: id 42 goes out as mes_send_id 42 and mes_get_id 0 for a
// teacher, and the other way round for a parent.
void HomeworkRequests::requestDetail(QObject* owner, int id, bool teacher,
                                     ResultBlock<HomeworkDetailsModel> block)
{
    // This local name hides the identity() function above for the rest of the method. Without a
    // signed-in user the school id is 0.
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{
        {QStringLiteral("mes_send_id"), teacher ? id : 0},
        {QStringLiteral("for_modify"), 1},
        {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)},
        {QStringLiteral("mes_get_id"), teacher ? 0 : id}};
    Request::send(
        owner, Request::make(5, 7, context), [block = std::move(block)](const Reply& reply) {
            if (!block) {
                return;
            }
            Result<HomeworkDetailsModel> result;
            result.error = reply.error;
            const QVariantMap answer = reply.context().toMap();
            // A context of two keys is the service's "no such homework".
            if (reply.reply && reply.reply->contains(QStringLiteral("context")) &&
                answer.size() != 2) {
                result.value = HomeworkDetailsModel::fromDictionary(
                    answer.value(QStringLiteral("homeworkGetDetailByIDEntityResult")).toMap());
            } else if (!reply.failed()) {
                // Only reached when the request itself did not fail, so the service's message
                // never replaces a transport error. If it gives no message, the error stays as the
                // reply left it.
                const QString refusal = answer.value(QStringLiteral("msg")).toString();
                if (!refusal.isEmpty()) {
                    result.error = Error{errorDomain(), Refused, refusal, QString()};
                }
            }
            block(result);
        });
}

// Loads a list from a context the caller has built. type must be the one the context was made for,
// as with listContext, because it picks the request and the reply key; any value other than 1 is
// treated as the teacher's.
void HomeworkRequests::requestHomeworkList(QObject* owner, int type, const QVariantMap& context,
                                           ResultBlock<QList<HomeworkModel>> block, bool quietly)
{
    RequestOptions options;
    options.useIndicator = !quietly;
    Request::send(
        owner, Request::make(5, type == 1 ? 1 : 2, context), options,
        [type, block = std::move(block)](const Reply& reply) {
            if (!block) {
                return;
            }
            Result<QList<HomeworkModel>> result;
            result.error = reply.error;
            const QVariantMap c = reply.context().toMap();
            const QString key = type == 1 ? QStringLiteral("homeworkParentGetEntityResult")
                                          : QStringLiteral("homeworkTeacherGetEntityResult");
            // When the key is missing the value stays unset, which lets the caller tell "no
            // answer" from a list without homework.
            if (reply.reply && c.contains(key)) {
                QList<HomeworkModel> models;
                for (const QVariant& v : c.value(key).toList()) {
                    QVariantMap e = v.toMap();
                    if (type != 1) {
                        e.insert(QStringLiteral("mes_send_id"), e.value(QStringLiteral("id")));
                    } else if (e.value(QStringLiteral("mes_send_id")).toString().isEmpty()) {
                        // A parent's row may come with only the id of the parent's copy, which
                        // is the one the detail is asked for by.
                        e.insert(QStringLiteral("mes_send_id"),
                                 e.value(QStringLiteral("mes_get_id")));
                    }
                    // The id was filled in above, so rows that had only the parent's copy id are
                    // compared too. Each row is checked against the last one kept, and the first
                    // of a run stays: ids 7, 7, 9, 7 give 7, 9, 7.
                    const HomeworkModel m = HomeworkModel::fromDictionary(e);
                    // The service may list one homework twice in a row for a parent; rows
                    // without any id are never taken for one another.
                    if (type == 1 && !m.mes_send_id.isEmpty() && !models.isEmpty() &&
                        models.last().mes_send_id == m.mes_send_id) {
                        continue;
                    }
                    models.append(m);
                }
                result.value = models;
            }
            block(result);
        });
}

// Asks for the days of a month that have homework, with a context built by the caller. The value
// stays unset when the context has two keys or fewer, so an empty list means that the month was
// read and has no such days.
void HomeworkRequests::requestHomeworkMonth(QObject* owner, const QVariantMap& context,
                                            ResultBlock<QStringList> block)
{
    Request::send(
        owner, Request::make(5, 6, context), [block = std::move(block)](const Reply& reply) {
            if (!block) {
                return;
            }
            Result<QStringList> result;
            result.error = reply.error;
            const QVariantMap c = reply.context().toMap();
            if (c.size() > 2) {
                // Uses the month the service answers for, and pads the day to two digits so that
                // the strings have the form yyyy-MM-dd.
                const QString month = c.value(QStringLiteral("date")).toString().left(7);
                QStringList days;
                for (const QVariant& v :
                     c.value(QStringLiteral("homeworkParentGetMonthEntityResult")).toList()) {
                    const uint day = v.toMap().value(QStringLiteral("day")).toUInt();
                    days.append(QStringLiteral("%1-%2").arg(
                        month, day < 10 ? QStringLiteral("0%1").arg(day) : QString::number(day)));
                }
                result.value = days;
            }
            block(result);
        });
}

// Deletes a homework and judges the answer by its "res": 1 means deleted, another value refused.
void HomeworkRequests::deleteHomework(QObject* owner, const QString& homeworkID, WriteBlock block)
{
    Request::send(owner, Request::make(5, 3, {{QStringLiteral("ids"), homeworkID}}),
                  [block = std::move(block)](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      block(WriteResult::judge(reply, [](const QVariant& answer) {
                          const QVariant res = answer.toMap().value(QStringLiteral("res"));
                          // Without a "res" the answer does not tell whether the homework is gone,
                          // so neither success nor refusal may be claimed.
                          if (!res.isValid()) {
                              return WriteResult::uncertain();
                          }
                          return res.toInt() == 1
                                     ? WriteResult::done(QStringLiteral("删除成功"))
                                     : WriteResult::refused(QStringLiteral("删除失败"));
                      }));
                  });
}
