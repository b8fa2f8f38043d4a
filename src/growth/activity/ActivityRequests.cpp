/*
 * Builds the requests of the activity service, sends them and turns the replies into typed
 * results. Reads answer with a value or a failure, and writes with a judged outcome: done, refused
 * or uncertain. The identity helpers fill in who is asking at the moment a request is built. For
 * writes whose outcome must be looked up, the find functions page through the service's lists for
 * the matching record. The read-backs at the end reduce a sent change and the service's current
 * state to texts of one form that can be compared.
 */
#include "growth/activity/ActivityRequests.h"

#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/ClassIdText.h"
#include "session/ReplyValue.h"
#include "session/TeacherSharedSelections.h"
#include "session/UserIdentity.h"
#include "write/ReadBacks.h"
#include "write/RecordSearch.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <memory>

namespace
{

// May be null, so the helpers below each give a substitute: an empty uid, user type -1, school 0
// and child 0.
std::shared_ptr<UserIdentity> identity()
{
    return BaseUser::shareInstance().userIdentity();
}

QVariant uid()
{
    const auto user = identity();
    return user ? QVariant(user->uid()) : QVariant(QString());
}

int userType()
{
    const auto user = identity();
    return user ? user->user_type().toInt() : -1;
}

QVariant schoolId()
{
    const auto user = identity();
    return user ? user->school_id() : QVariant(0);
}

// A parent's child; 0 for every other identity.
QVariant childOfParent()
{
    const auto user = identity();
    return user && userType() == 1 ? user->uid_child() : QVariant(0);
}

// The reply's "context" as a dictionary; none when the exchange failed or it is not one.
std::optional<QVariantMap> contextMap(const Reply& reply)
{
    const QVariant context = reply.context();
    if (reply.failed() || context.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    return context.toMap();
}

// A quiet load differs only in running without the indicator; its error handling stays at the
// defaults.
RequestOptions loadOptions(bool quietly)
{
    RequestOptions options;
    options.useIndicator = !quietly;
    return options;
}

// Whether a like state reply (9/12) says the user likes the activity; none when none came. A
// bare number; anything else (a dictionary from a JSON null) is not a like.
std::optional<bool> likedIn(const Reply& reply)
{
    // Only a failed exchange or an absent reply gives none. A reply that did arrive gives a
    // definite answer: 1 or "1" is true, and 0 or a dictionary is false.
    if (reply.failed() || !reply.reply) {
        return std::nullopt;
    }
    const QVariant context = reply.context();
    const bool isText = context.typeId() == QMetaType::QString || ReplyValue::isNumber(context);
    return isText && ReplyValue::numberFrom(context).toLongLong() == 1;
}

// The error is passed on as the reply has it. It may be unset when the exchange worked but the
// context had the wrong shape, so a caller has to test the value too, not the error alone.
template <class T> Result<T> failure(const Reply& reply)
{
    return {std::nullopt, reply.error};
}

// The common path of the writes: the reply goes through judge and the block gets the resulting
// WriteResult. Without a block the request is still sent, but its reply is not judged.
void sendWrite(QObject* owner, const QVariantMap& request,
               std::function<WriteResult(const Reply&)> judge, WriteBlock block,
               bool alertOnFailure = true)
{
    RequestOptions options;
    options.useErrorAlertView = alertOnFailure;
    Request::send(owner, request, options, [judge = std::move(judge), block](const Reply& reply) {
        if (block) {
            block(judge(reply));
        }
    });
}

} // namespace

QVariantMap ActivityRequests::listContext(int sortid)
{
    // The sortid is the paging cursor: 0 asks for the first page, and the sortid of the last row
    // held asks for the page after it.
    return {{QStringLiteral("type"), userType()},           {QStringLiteral("uid"), uid()},
            {QStringLiteral("uid_child"), childOfParent()}, {QStringLiteral("pagesize"), kPageSize},
            {QStringLiteral("school_id"), schoolId()},      {QStringLiteral("sortid"), sortid}};
}

void ActivityRequests::requestList(QObject* owner, int sortid,
                                   ResultBlock<QList<ActivityListModel>> block, bool quietly)
{
    Request::send(owner, Request::make(9, 1, listContext(sortid)), loadOptions(quietly),
                  [block](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      const QVariant context = reply.context();
                      if (reply.failed() || !reply.reply ||
                          context.typeId() != QMetaType::QVariantList) {
                          // A reply without a list says nothing about the rows: not an empty page.
                          block(failure<QList<ActivityListModel>>(reply));
                          return;
                      }
                      QList<ActivityListModel> rows;
                      for (const QVariant& entry : context.toList()) {
                          rows.append(ActivityListModel::fromDictionary(entry.toMap()));
                      }
                      // An empty list from the service arrives here as a successful page of no
                      // rows, which a caller can tell from the failure above.
                      block({rows, std::nullopt});
                  });
}

void ActivityRequests::requestDetail(QObject* owner, int mesId, int isSend,
                                     ResultBlock<ActivityDetail> block)
{
    const QVariantMap context{{QStringLiteral("id"), mesId},
                              {QStringLiteral("is_send"), isSend},
                              {QStringLiteral("school_id"), schoolId()}};
    Request::send(owner, Request::make(9, 2, context), [block](const Reply& reply) {
        if (!block) {
            return;
        }
        const auto map = contextMap(reply);
        // An empty dictionary counts as a failure here, since a detail made of defaults would look
        // like a real activity with id 0.
        if (!map || map->isEmpty()) {
            block(failure<ActivityDetail>(reply));
            return;
        }
        block({ActivityDetail::fromDictionary(*map), std::nullopt});
    });
}

void ActivityRequests::requestComments(QObject* owner, int mesId, int pageIndex,
                                       ResultBlock<ActivityCommentPage> block, bool quietly)
{
    const QVariantMap context{{QStringLiteral("mes_send_id"), mesId},
                              {QStringLiteral("page_size"), kCommentPageSize},
                              {QStringLiteral("page_index"), pageIndex}};
    Request::send(
        owner, Request::make(9, 9, context), loadOptions(quietly), [block](const Reply& reply) {
            if (!block) {
                return;
            }
            const auto map = contextMap(reply);
            // Unlike the detail, an empty dictionary passes: it becomes a page without comments.
            // Only a failed exchange or a context that is not a dictionary is reported as a
            // failure.
            if (!map) {
                block(failure<ActivityCommentPage>(reply));
                return;
            }
            ActivityCommentPage page;
            page.count = ReplyValue::int32From(map->value(QStringLiteral("count")));
            for (const QVariant& entry : map->value(QStringLiteral("commentsSelResult")).toList()) {
                page.comments.append(ActivityCommentModel::fromDictionary(entry.toMap()));
            }
            block({page, std::nullopt});
        });
}

void ActivityRequests::requestLikeCount(QObject* owner, int mesId, ResultBlock<int> block,
                                        bool quietly)
{
    Request::send(
        owner, Request::make(9, 11, {{QStringLiteral("mes_send_id"), mesId}}), loadOptions(quietly),
        [block](const Reply& reply) {
            if (!block) {
                return;
            }
            const auto map = contextMap(reply);
            // The count comes inside a dictionary, while the like state of 9/12 comes as a bare
            // number; that is why the two reads unpack their replies differently.
            if (!map) {
                block(failure<int>(reply));
                return;
            }
            block({ReplyValue::int32From(map->value(QStringLiteral("amazing_num"))), std::nullopt});
        });
}

void ActivityRequests::requestLiked(QObject* owner, int mesId, ResultBlock<bool> block,
                                    bool quietly)
{
    const QVariantMap context{{QStringLiteral("mes_send_id"), mesId},
                              {QStringLiteral("uid"), uid()}};
    Request::send(owner, Request::make(9, 12, context), loadOptions(quietly),
                  [block](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      const std::optional<bool> liked = likedIn(reply);
                      if (!liked) {
                          block(failure<bool>(reply));
                          return;
                      }
                      block({*liked, std::nullopt});
                  });
}

// Judges a reply whose context is a bare number, as a number or as text. The caller's isDone
// decides which codes mean success, because the commands disagree: 0 is success for a like or a
// comment but a refusal for publishing. Done results carry the code as their value.
WriteResult ActivityRequests::judgeNumber(const Reply& reply,
                                          const std::function<bool(qlonglong)>& isDone,
                                          const QString& doneMessage, const QString& failMessage)
{
    if (reply.failed()) {
        // The shared judgement of a failed exchange: refused without network, else uncertain.
        return WriteResult::judge(reply, [](const QVariant&) { return WriteResult::uncertain(); });
    }
    const QVariant context = reply.context();
    const bool numeric = context.typeId() == QMetaType::QString || ReplyValue::isNumber(context);
    bool ok = false;
    // Text is trimmed and must parse as a whole number: " 0 " gives 0, while an empty text or
    // "abc" leaves ok false. Without ok, such a reply would be taken for code 0, which some
    // commands count as success.
    const qlonglong code = numeric ? context.toString().trimmed().toLongLong(&ok) : 0;
    if (!reply.reply || !ok) {
        // A reply that cannot be read does not show whether the write took effect, so it is
        // uncertain rather than refused.
        return WriteResult::uncertain(failMessage);
    }
    if (isDone(code)) {
        return WriteResult::done(doneMessage, code);
    }
    return WriteResult::refused(failMessage);
}

void ActivityRequests::deleteRow(QObject* owner, const ActivityListModel& row, WriteBlock block)
{
    // Picks both the command and the id it needs. A teacher's own row with mes_send_id 12 and id 0
    // goes as 9/3 with ids 12; a received row with id 34 goes as 9/4 with ids 34. The two must
    // change together, since they name different records.
    const bool own = userType() == 0 && row.isOwn();
    const QVariantMap context{{QStringLiteral("uid"), uid()},
                              {QStringLiteral("ids"), own ? row.mes_send_id : row.id}};
    sendWrite(
        owner, Request::make(9, own ? 3 : 4, context),
        [](const Reply& reply) {
            return WriteResult::judgeRes(reply, QStringLiteral("删除成功"),
                                         QStringLiteral("删除失败"));
        },
        std::move(block));
}

// Sets or takes back a like with two different commands, 9/10 and 9/13. They also name the
// activity by different keys, mes_send_id and mes_id, so the contexts cannot be shared. The date
// sent with a like is the device's local time.
void ActivityRequests::like(QObject* owner, int mesId, bool on, WriteBlock block)
{
    QVariantMap request;
    if (on) {
        request = Request::make(
            9, 10,
            {{QStringLiteral("mes_send_id"), mesId},
             {QStringLiteral("uid"), uid()},
             {QStringLiteral("user_type"), userType()},
             {QStringLiteral("uid_child"), childOfParent()},
             {QStringLiteral("amazing_date"),
              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    } else {
        request = Request::make(
            9, 13, {{QStringLiteral("mes_id"), mesId}, {QStringLiteral("uid"), uid()}});
    }
    const QString fail =
        on ? QStringLiteral("点赞失败请重试") : QStringLiteral("取消点赞失败请重试");
    // Both directions succeed with code 0 and have an empty success message; only the failure text
    // depends on the direction, so it is chosen beforehand and captured.
    sendWrite(
        owner, request,
        [fail](const Reply& reply) {
            return judgeNumber(
                reply, [](qlonglong code) { return code == 0; }, QString(), fail);
        },
        std::move(block));
}

void ActivityRequests::comment(QObject* owner, int mesId, const QString& text, WriteBlock block)
{
    const QVariantMap context{{QStringLiteral("mes_send_id"), mesId},
                              {QStringLiteral("comment"), text},
                              {QStringLiteral("uid"), uid()},
                              {QStringLiteral("user_type"), userType()},
                              {QStringLiteral("uid_child"), childOfParent()},
                              {QStringLiteral("par_id"), 0}};
    // Code 0 means the comment was taken, the opposite of publish and change, where 0 is the
    // refusal.
    sendWrite(
        owner, Request::make(9, 8, context),
        [](const Reply& reply) {
            return judgeNumber(
                reply, [](qlonglong code) { return code == 0; }, QStringLiteral("评论成功"),
                QStringLiteral("评论失败"));
        },
        std::move(block));
}

bool ActivityRequests::namesAllTeacherClasses(const QString& classIds)
{
    QStringList teacher;
    const auto classes = TeacherSharedSelections::shareInstance().persionInGrade();
    // The teacher's classes are optional; when there are none yet, the comparison runs against an
    // empty list.
    for (const auto& c : classes.value_or(TeacherSharedSelections::ClassList())) {
        teacher.append(c->class_id());
    }
    // The same set of classes as the teacher's, not merely as many.
    return ClassIdText::coversAll(ClassIdText::ids(classIds), teacher);
}

// The body shared by publishing and changing, and the form that heldOfChange reads back by the
// same keys. A key renamed here must be renamed there as well.
QVariantMap ActivityRequests::publishContext(const ActivityDraft& draft)
{
    const auto user = identity();
    const bool pictures = !draft.pictureUrls.isEmpty();
    // Several draft values are normalised on the way. When all classes are chosen, ids is sent
    // empty whatever classIds holds. A getterType of 0 is sent as -1, and other sums unchanged.
    // has_pic and original_pic_str both follow from whether there are picture addresses, so they
    // cannot contradict each other.
    return {{QStringLiteral("title"), draft.title},
            {QStringLiteral("context"), draft.context},
            {QStringLiteral("uid"), uid()},
            {QStringLiteral("school_id"), schoolId()},
            {QStringLiteral("ids"), draft.allClassesChosen ? QString() : draft.classIds},
            {QStringLiteral("list_type"), 2},
            {QStringLiteral("mes"), draft.sms ? 1 : 0},
            {QStringLiteral("has_pic"), pictures ? 1 : 0},
            {QStringLiteral("original_pic_str"), pictures ? draft.pictureUrls : QString()},
            {QStringLiteral("getter_type"), draft.getterType == 0 ? -1 : draft.getterType},
            {QStringLiteral("plan_time"), draft.planTime},
            {QStringLiteral("group_ids"), draft.groupIds.isEmpty() ? QString() : draft.groupIds}};
}

QVariantMap ActivityRequests::changeContext(int mesId, const ActivityDraft& draft)
{
    // A change sends the whole activity again, not just the edited fields, and adds only the id. A
    // draft that lacks a field therefore sends it empty.
    QVariantMap context = publishContext(draft);
    context.insert(QStringLiteral("id"), mesId);
    return context;
}

void ActivityRequests::publish(QObject* owner, const ActivityDraft& draft, WriteBlock block,
                               bool alertOnFailure)
{
    sendWrite(
        owner, Request::make(9, 6, publishContext(draft)),
        [draft](const Reply& reply) {
            // Any code except 0 counts as published. With alertOnFailure false, the request's own
            // error alert is turned off and the caller has only the result to go by.
            WriteResult result = judgeNumber(
                reply, [](qlonglong code) { return code != 0; }, QStringLiteral("发送成功"),
                QStringLiteral("发送失败"));
            // This replaces the numeric code that judgeNumber stored. findMade reads the same
            // three keys, and takes a result without them as one it cannot search for.
            if (result.isDone()) {
                // The service's number tells only that it took the activity: what was sent is
                // how it is found again (findMade).
                result.value = QVariantMap{{QStringLiteral("title"), draft.title},
                                           {QStringLiteral("context"), draft.context},
                                           {QStringLiteral("plan_time"), draft.planTime}};
            }
            return result;
        },
        std::move(block), alertOnFailure);
}

void ActivityRequests::change(QObject* owner, int mesId, const ActivityDraft& draft,
                              WriteBlock block, bool alertOnFailure)
{
    sendWrite(
        owner, Request::make(9, 7, changeContext(mesId, draft)),
        [](const Reply& reply) {
            // Judged like publishing, but the value stays the plain code, so findMade given this
            // result answers 0.
            return judgeNumber(
                reply, [](qlonglong code) { return code != 0; }, QStringLiteral("修改成功"),
                QStringLiteral("修改失败"));
        },
        std::move(block), alertOnFailure);
}

namespace
{
// Asks the details of the candidate rows one after another: the first whose text and plan time
// are the draft's is the record.
void confirmByDetail(QPointer<QObject> owner, QList<int> candidates, const QString& text,
                     const QString& planTime, RecordSearch::Planned planned, const QDateTime& since,
                     std::function<void(WriteFlow::Found, int id)> answer)
{
    // With the owner gone the chain ends without an answer, so nothing is called back into a
    // screen that no longer exists.
    if (!owner) {
        return;
    }
    // Reached when each candidate's detail was read and none matched, or when the page had no
    // candidates at all: a definite No.
    if (candidates.isEmpty()) {
        answer(WriteFlow::Found::No, 0);
        return;
    }
    // The list is this call's own copy. Taking the first id off before the lambda captures it
    // leaves the next call one candidate fewer, so the recursion ends: 7, 9 becomes 9, then empty.
    const int id = candidates.takeFirst();
    ActivityRequests::requestDetail(
        owner, id, 1,
        [owner, id, candidates, text, planTime, planned, since,
         answer](const Result<ActivityDetail>& detail) {
            // A candidate that could not be read may be the very record, so the answer is Unknown.
            // Going on to a No could make a published activity pass for one that never arrived.
            if (detail.failed() || !detail.value || !detail.value->model) {
                answer(WriteFlow::Found::Unknown, 0);
                return;
            }
            const DetailActivityModel& m = *detail.value->model;
            // Title and publish time already matched in the list. The text and plan time, which
            // the list rows lack, separate two activities of the same title.
            if (m.context() == text &&
                RecordSearch::samePlanned(m.plan_time(), planTime, planned, since)) {
                answer(WriteFlow::Found::Yes, id);
                return;
            }
            confirmByDetail(owner, candidates, text, planTime, planned, since, answer);
        });
}
} // namespace

// Looks for a published activity page by page. The list narrows the rows to candidates, and
// confirmByDetail then reads their details one at a time. The caller gets the outcome through
// answer and, for a match, the id through foundId.
void ActivityRequests::findPublished(QObject* owner, const ActivityDraft& draft,
                                     RecordSearch::Planned planned, const QDateTime& sentAt,
                                     std::function<void(WriteFlow::Found found)> answer,
                                     std::function<void(int id)> foundId)
{
    // The search starts at sortid 0, the first page, and each later cursor is the sortid that the
    // page before it handed on.
    RecordSearch::run(
        0,
        [owner = QPointer<QObject>(owner), draft, planned, sentAt,
         foundId](const QVariant& cursor, RecordSearch::PageAnswer page) {
            if (!owner) {
                return;
            }
            requestList(
                owner, cursor.toInt(),
                [owner, draft, planned, sentAt, foundId,
                 page](const Result<QList<ActivityListModel>>& rows) {
                    if (!rows.value) {
                        page({WriteFlow::Found::Unknown, std::nullopt});
                        return;
                    }
                    // The list shows title and publish time; an own row of this title published
                    // since the write is looked at closely.
                    QList<int> candidates;
                    for (const ActivityListModel& row : *rows.value) {
                        if (row.isOwn() && row.title == draft.title &&
                            RecordSearch::isSince(row.mes_date, sentAt)) {
                            candidates.append(row.mes_send_id);
                        }
                    }
                    // A page shorter than kPageSize is the last one. The size test comes first, so
                    // last() is only called on a full page, never on an empty list.
                    const std::optional<QVariant> next =
                        rows.value->size() < kPageSize
                            ? std::nullopt
                            : std::optional<QVariant>(rows.value->last().sortid);
                    confirmByDetail(
                        owner, candidates, draft.context, draft.planTime, planned, sentAt,
                        [page, next, foundId](WriteFlow::Found found, int id) {
                            // The id is reported before the page is answered. findMade depends on
                            // this order: its answer callback reads the id that foundId has
                            // stored.
                            if (found == WriteFlow::Found::Yes && foundId) {
                                foundId(id);
                            }
                            // Only a No carries the next cursor. A match needs no further page,
                            // and after an Unknown the later pages could not turn the result into
                            // a sure No.
                            page({found, found == WriteFlow::Found::No ? next : std::nullopt});
                        });
                });
        },
        std::move(answer));
}

// Finds the id of an activity just published, from what publish stored in its result. The answer
// is 0 when the result is not done or holds no such data, and also when the search ends with No or
// Unknown, so 0 does not prove that the activity is missing.
void ActivityRequests::findMade(QObject* owner, const WriteResult& made, const QDateTime& since,
                                std::function<void(int id)> found)
{
    const QVariantMap sent = made.value.toMap();
    if (!made.isDone() || sent.isEmpty()) {
        found(0);
        return;
    }
    ActivityDraft draft;
    draft.title = sent.value(QStringLiteral("title")).toString();
    draft.context = sent.value(QStringLiteral("context")).toString();
    draft.planTime = sent.value(QStringLiteral("plan_time")).toString();
    // Its plan time is known as it was sent, "now" or not.
    auto id = std::make_shared<int>(0);
    // The two callbacks share the id through the pointer, which keeps it alive after this function
    // has returned. It stays 0 unless a match stores its id before the final answer.
    findPublished(
        owner, draft, RecordSearch::Planned::Chosen, since,
        [id, found](WriteFlow::Found) { found(*id); }, [id](int foundId) { *id = foundId; });
}

void ActivityRequests::findComment(QObject* owner, int mesId, const QString& text,
                                   const QDateTime& sentAt,
                                   std::function<void(WriteFlow::Found found)> answer)
{
    // Read once, before the search, so that each page is compared with the user who started it
    // even if the identity changes while pages are loading.
    const int me = uid().toInt();
    // Here the cursor is a page index counted from 0, unlike the activity list, whose cursor is a
    // sortid.
    RecordSearch::run(
        0,
        [owner = QPointer<QObject>(owner), mesId, text, sentAt, me](const QVariant& cursor,
                                                                    RecordSearch::PageAnswer page) {
            if (!owner) {
                return;
            }
            const int index = cursor.toInt();
            requestComments(
                owner, mesId, index,
                [text, sentAt, me, index, page](const Result<ActivityCommentPage>& comments) {
                    // An unread page may hold the comment, so the search cannot say No.
                    if (!comments.value) {
                        page({WriteFlow::Found::Unknown, std::nullopt});
                        return;
                    }
                    for (const ActivityCommentModel& c : comments.value->comments) {
                        // The writer and the text alone would also match an earlier comment with
                        // the same words; the time test leaves those out.
                        if (c.uid == me && c.comment == text &&
                            RecordSearch::isSince(c.comment_date, sentAt)) {
                            page({WriteFlow::Found::Yes, std::nullopt});
                            return;
                        }
                    }
                    // A full page without a match hands on the next index, such as 1 after page 0;
                    // a short page was the last and ends the search with No.
                    page({WriteFlow::Found::No, comments.value->comments.size() < kCommentPageSize
                                                    ? std::nullopt
                                                    : std::optional<QVariant>(index + 1)});
                });
        },
        std::move(answer));
}

namespace
{
// The parts of a list written "a,b,c," in one order, each once: the service keeps a set.
QString sortedParts(const QString& list)
{
    // " b,a,b," becomes "a,b". The order is that of text, so "10" comes before "9"; that does no
    // harm, because both sides of a comparison are sorted the same way.
    QStringList parts;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty() && !parts.contains(trimmed)) {
            parts.append(trimmed);
        }
    }
    std::sort(parts.begin(), parts.end());
    return parts.join(QLatin1Char(','));
}

// The pictures by their file names, in order: the detail may give an address the service made
// from the one sent (another host, a path of its own), never another file.
QString pictureNames(const QString& addresses)
{
    // "up/a.jpg,cdn/b.jpg," becomes "a.jpg,b.jpg", and a name without a slash stays whole. Unlike
    // sortedParts, order and repeats are kept, so rearranged pictures count as a difference.
    QStringList names;
    for (const QString& address : addresses.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = address.trimmed();
        if (!trimmed.isEmpty()) {
            names.append(trimmed.section(QLatin1Char('/'), -1));
        }
    }
    return names.join(QLatin1Char(','));
}

// Who sees the activity in the detail's numbering ("obj_type") from the form's sum of students
// 4, parents 2 and teachers 1 ("getter_type"); -1 for custom groups alone.
int audienceOfGetter(int getter)
{
    static const QHash<int, int> kAudience = {{7, 0}, {1, 1}, {2, 2}, {4, 3},
                                              {3, 4}, {5, 5}, {6, 6}};
    // For example 5, students and teachers, stays 5, while 3, parents and teachers, becomes 4. The
    // -1 that publishContext sends for a getterType of 0 is not in the table and comes out as -1
    // again.
    return kAudience.value(getter, -1);
}

// Writes an activity's state as one compact JSON text. A sent change and a detail read later both
// pass through here, so equal states give equal texts. Whatever form the two sources write
// differently has to be evened out here or by the callers, or an unchanged activity would look
// changed.
QString heldText(const QString& title, const QString& text, const QString& planned,
                 const QString& classIds, const QString& groupIds, int audience, int sms,
                 const QString& pictures)
{
    const QJsonObject held{
        {QStringLiteral("title"), title},
        {QStringLiteral("context"), text},
        {QStringLiteral("plan"), planned},
        // An activity for every class of the teacher names none.
        {QStringLiteral("classes"), sortedParts(classIds)},
        {QStringLiteral("groups"), sortedParts(groupIds)},
        {QStringLiteral("audience"), audience},
        {QStringLiteral("sms"), sms != 0},
        {QStringLiteral("pictures"), pictureNames(pictures)},
    };
    return QString::fromUtf8(QJsonDocument(held).toJson(QJsonDocument::Compact));
}

// The request for command2 among those of one press, the last of them; none when it holds none.
std::optional<QVariantMap> lastRequest(const QList<QVariantMap>& requests, int command2)
{
    // Walks backwards, so when one press sent the command twice, the later request decides what
    // the service should now hold.
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        if (it->value(QStringLiteral("command")).toInt() == 9 &&
            it->value(QStringLiteral("command2")).toInt() == command2) {
            return it->value(QStringLiteral("context")).toMap();
        }
    }
    return std::nullopt;
}

QString likeText(bool liked)
{
    return liked ? QStringLiteral("liked") : QStringLiteral("not liked");
}

// Reads for the journal go with no overlay and no alert: no screen asked for them.
RequestOptions unseen()
{
    RequestOptions options;
    options.useIndicator = false;
    options.useErrorAlertView = false;
    return options;
}
} // namespace

// What the service should hold after a change, taken from the request's context. An empty text
// means there is nothing to compare with, the same answer the read-back gives when a press held no
// change.
QString ActivityRequests::heldOfChange(const QVariantMap& context)
{
    const QString planned =
        RecordSearch::minuteOf(context.value(QStringLiteral("plan_time")).toString());
    // A time to the minute, written as yyyy-MM-dd HH:mm, is 16 characters long. Without one in the
    // request, the plan time the service will report cannot be foretold, so no expectation is
    // made.
    if (planned.size() != 16) {
        return {};
    }
    return heldText(context.value(QStringLiteral("title")).toString(),
                    context.value(QStringLiteral("context")).toString(), planned,
                    context.value(QStringLiteral("ids")).toString(),
                    context.value(QStringLiteral("group_ids")).toString(),
                    audienceOfGetter(context.value(QStringLiteral("getter_type")).toInt()),
                    context.value(QStringLiteral("mes")).toInt(),
                    context.value(QStringLiteral("original_pic_str")).toString());
}

QString ActivityRequests::heldOfDetail(const DetailActivityModel& detail)
{
    // The detail already gives the audience in obj_type numbering, so it goes in directly, while
    // the request's getter_type has to be converted first.
    return heldText(detail.title(), detail.context(), RecordSearch::minuteOf(detail.plan_time()),
                    detail.class_ids(), detail.group_ids(), detail.obj_type(), detail.mes(),
                    detail.mes_pic());
}

// Registers two subjects. Each has one function that derives the expected text from the requests
// sent and one that reads the present text from the service; the two must be built by the same
// helper to be comparable.
void ActivityRequests::addReadBacks()
{
    ReadBacks::add(
        {QStringLiteral("activity:*"),
         [](const QStringList&, const QList<QVariantMap>& requests) {
             // Only the 9/7 request counts here; a press that held just a deletion or a like
             // yields an empty text.
             const std::optional<QVariantMap> change = lastRequest(requests, 7);
             return change ? heldOfChange(*change) : QString();
         },
         [](const QStringList& parts, std::function<void(const std::optional<QString>&)> answer) {
             const QVariantMap context{{QStringLiteral("id"), parts.value(1).toInt()},
                                       {QStringLiteral("is_send"), 1},
                                       {QStringLiteral("school_id"), schoolId()}};
             // There is no owner, since the read does not belong to a screen, and the unseen
             // options keep it from showing an indicator or an alert.
             Request::send(nullptr, Request::make(9, 2, context), unseen(),
                           [answer](const Reply& reply) {
                               const auto map = contextMap(reply);
                               // None says that the state could not be read, which is different
                               // from a text that does not match.
                               if (!map || map->isEmpty()) {
                                   answer(std::nullopt);
                                   return;
                               }
                               answer(heldOfDetail(*DetailActivityModel::fromDictionary(*map)));
                           });
         }});
    ReadBacks::add(
        {QStringLiteral("activity:*:like"),
         [](const QStringList&, const QList<QVariantMap>& requests) {
             // The last of the two commands decides: a like followed by its removal leaves 13, so
             // the expected text is "not liked". A 0 means that neither was sent.
             const int last = ReadBacks::lastOf(requests, 9, {10, 13});
             return last == 0 ? QString() : likeText(last == 10);
         },
         [](const QStringList& parts, std::function<void(const std::optional<QString>&)> answer) {
             const QVariantMap context{{QStringLiteral("mes_send_id"), parts.value(1).toInt()},
                                       {QStringLiteral("uid"), uid()}};
             Request::send(
                 nullptr, Request::make(9, 12, context), unseen(), [answer](const Reply& reply) {
                     const std::optional<bool> liked = likedIn(reply);
                     // Uses likedIn just as requestLiked does, so the read-back and the screen
                     // agree on which replies mean a like; a failed read stays none and is not
                     // taken for "not liked".
                     answer(liked ? std::optional<QString>(likeText(*liked)) : std::nullopt);
                 });
         }});
}
