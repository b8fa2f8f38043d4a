/*
 * Builds the requests about growth records, sends them and turns the replies into models or judged
 * write results. Reads pass through sendRead, which answers once, with a parsed value or without
 * one; writes pass through sendWrite, whose judge decides between done, refused and uncertain, and
 * which may answer a second time when a reply comes late. Two searches built on the reads tell
 * whether a text already sent has landed, and the read-back registered at the end answers the same
 * question for a like. The user's own fields are taken from the session when a request is built.
 */
#include "growth/record/GrowthRecordRequests.h"

#include "common/Tools.h"
#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "write/AnswerOnce.h"
#include "write/ReadBacks.h"
#include "write/RecordSearch.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

namespace
{

// May be null, so the helpers below test it before reading from it.
std::shared_ptr<UserIdentity> identity()
{
    return BaseUser::shareInstance().userIdentity();
}

QString uidText()
{
    const std::shared_ptr<UserIdentity> me = identity();
    return me ? me->uid() : QString();
}

// Takes the getter as a member pointer so that one null test serves every field; without an
// identity the request carries 0 instead of an invalid variant.
QVariant field(QVariant (UserIdentity::*get)() const)
{
    const std::shared_ptr<UserIdentity> me = identity();
    return me ? (me.get()->*get)() : QVariant(0);
}

void sendWrite(int command2, const QVariantMap& context,
               std::function<WriteResult(const Reply&)> judge, WriteBlock done)
{
    // Answered as uncertain when the request layer drops the reply block unrun (a back button
    // cancels every queued request); a write whose answer came after its reply wait is
    // answered again with it.
    auto answer =
        answerThenLate<WriteResult>(done, done, [done] { done(WriteResult::uncertain()); });
    // The request has no owner, so a write does not depend on the screen that began it. A caller
    // that wants the answer only while something lives ties its block beforehand, as
    // GrowthRecordOperation::toggleLike does.
    Request::send(nullptr, Request::make(18, command2, context),
                  [answer, judge = std::move(judge)](const Reply& reply) { answer(judge(reply)); });
}

// Quietly: without the progress overlay, for a load the screen shows under its own sign.
template <class T>
void sendRead(QObject* owner, int command, int command2, const QVariantMap& context,
              std::function<std::optional<T>(const QVariant& context)> parse, ResultBlock<T> block,
              bool quietly = false)
{
    // Answered once while the owner lives: by the reply, or with a "cancelled" error when the
    // request layer drops the reply block unrun, so a screen waiting on it (a refresh control,
    // a pending class) is not left waiting for ever.
    Result<T> cancelled;
    cancelled.error =
        Error{QStringLiteral("com.growth.cancelled"), -999, QStringLiteral("cancelled"), QString()};
    // The block is tied to owner before it is wrapped, so the reply and the "cancelled" answer are
    // both withheld once owner has gone.
    auto answer = answerOnce<Result<T>>(Request::tie(owner, std::move(block)), cancelled);
    RequestOptions options;
    options.useIndicator = !quietly;
    Request::send(nullptr, Request::make(command, command2, context), options,
                  [parse = std::move(parse), answer](const Reply& reply) {
                      Result<T> result;
                      result.error = reply.error;
                      // A reply that arrives but that parse rejects leaves value unset and error
                      // as the reply had it. Callers therefore test value, not error, to learn
                      // whether there is anything to show.
                      if (!reply.failed()) {
                          result.value = parse(reply.context());
                      }
                      answer(result);
                  });
}

QString now(bool withoutSeconds)
{
    // This is the local clock of the machine, not the service's time.
    const QDateTime date = QDateTime::currentDateTime();
    return withoutSeconds ? Tools::formatLongDateWithoutSToNSString(date)
                          : Tools::formatDateToNSStringFromNSDate(date);
}

const QString kLikeRefused = QStringLiteral("亲，出错了");
const QString kNetworkError = QStringLiteral("网络错误");

} // namespace

// The query's type decides whose records are asked for. For a user "42", type 1 sends uid_send 42
// with an empty uid_childs, which asks for the user's own records; type 0 sends uid_send 0 and the
// child ids given in the query; other types send uid_send 0 and the user's own uid_child. Only
// type 3 sets uid_send_type to 0, the rest send -1.
void GrowthRecordRequests::list(QObject* owner, const ListQuery& query,
                                ResultBlock<QList<GrowthRecordModel>> block, bool quietly)
{
    const QString uid = uidText();
    const QString child = field(&UserIdentity::uid_child).toString();
    QVariantMap context{{"uid", uid},
                        {"uid_send", query.type == 1 ? QVariant(uid.toLongLong()) : QVariant(0)},
                        {"uid_send_type", query.type == 3 ? 0 : -1},
                        {"school_id", field(&UserIdentity::school_id)},
                        {"identity_type", field(&UserIdentity::user_type)},
                        {"pageIndex", query.pageIndex},
                        {"pageSize", query.pageSize}};
    switch (query.type) {
    case 0:
        // A null string is replaced by an empty one, so the key carries a text in either case.
        context.insert("uid_childs",
                       query.teacherChildIDs.isNull() ? QStringLiteral("") : query.teacherChildIDs);
        break;
    case 1:
        context.insert("uid_childs", QStringLiteral(""));
        break;
    default:
        context.insert("uid_childs", child);
        break;
    }
    sendRead<QList<GrowthRecordModel>>(
        owner, 18, 5, context,
        [](const QVariant& c) -> std::optional<QList<GrowthRecordModel>> {
            const QVariant rows = c.toMap().value(QStringLiteral("growUpSelResult"));
            // A reply without the list is not an empty page. It leaves value unset, which
            // findOwnRecord reads as Unknown, while an empty list is a valid page with no records
            // and ends its search.
            if (rows.typeId() != QMetaType::QVariantList) {
                return std::nullopt;
            }
            QList<GrowthRecordModel> records;
            for (const QVariant& row : rows.toList()) {
                records.append(GrowthRecordModel::fromReply(row.toMap()));
            }
            return records;
        },
        std::move(block), quietly);
}

void GrowthRecordRequests::unreadCount(QObject* owner, ResultBlock<GrowthUnreadModel> block,
                                       bool quietly)
{
    sendRead<GrowthUnreadModel>(
        owner, 18, 11, {{"uid", uidText()}},
        [](const QVariant& c) -> std::optional<GrowthUnreadModel> {
            if (c.typeId() != QMetaType::QVariantMap) {
                return std::nullopt;
            }
            return GrowthUnreadModel::fromDictionary(c.toMap());
        },
        std::move(block), quietly);
}

namespace
{
// The "id" key is what marks a reply as a record. A context that is not a map converts to an empty
// one and fails the same test. Both record() and the like's read-back rely on this.
std::optional<GrowthRecordModel> recordIn(const QVariant& context)
{
    const QVariantMap map = context.toMap();
    if (!map.contains(QStringLiteral("id"))) {
        return std::nullopt;
    }
    return GrowthRecordModel::fromReply(map);
}

// The id goes out as a number, and text that is not a number becomes 0.
QVariantMap recordContext(const QString& id)
{
    return {{"id", id.toLongLong()}, {"uid", uidText()}};
}

// Both halves of the like's read-back name the state through this function, so the expected and
// the found text agree letter for letter.
QString likeText(bool liked)
{
    return liked ? QStringLiteral("liked") : QStringLiteral("not liked");
}
} // namespace

void GrowthRecordRequests::record(QObject* owner, const QString& id,
                                  ResultBlock<GrowthRecordModel> block, bool quietly)
{
    sendRead<GrowthRecordModel>(owner, 18, 10, recordContext(id), &recordIn, std::move(block),
                                quietly);
}

void GrowthRecordRequests::comments(QObject* owner, const QString& id,
                                    ResultBlock<QList<GrowthCommentModel>> block, bool quietly)
{
    sendRead<QList<GrowthCommentModel>>(
        owner, 18, 2, {{"id", id}},
        [](const QVariant& c) -> std::optional<QList<GrowthCommentModel>> {
            // Here the context itself is the list, not a map holding one as in list().
            if (c.typeId() != QMetaType::QVariantList) {
                return std::nullopt;
            }
            QList<GrowthCommentModel> list;
            for (const QVariant& row : c.toList()) {
                list.append(GrowthCommentModel::fromReply(row.toMap()));
            }
            return list;
        },
        std::move(block), quietly);
}

void GrowthRecordRequests::unreadList(QObject* owner, ResultBlock<QList<GrowthUnreadModel>> block,
                                      bool quietly)
{
    // Everything is asked for in one request, from index 0 with a page_count of 1000; no further
    // page follows.
    sendRead<QList<GrowthUnreadModel>>(
        owner, 18, 12, {{"uid", uidText()}, {"read_type", 1}, {"index", 0}, {"page_count", 1000}},
        [](const QVariant& c) -> std::optional<QList<GrowthUnreadModel>> {
            const QVariant rows = c.toMap().value(QStringLiteral("GrowUpNoreadListResult"));
            if (rows.typeId() != QMetaType::QVariantList) {
                return std::nullopt;
            }
            QList<GrowthUnreadModel> list;
            for (const QVariant& row : rows.toList()) {
                list.append(GrowthUnreadModel::fromListEntry(row.toMap()));
            }
            return list;
        },
        std::move(block), quietly);
}

void GrowthRecordRequests::markRead(QObject* owner, const QString& noReadId,
                                    ResultBlock<bool> block)
{
    sendRead<bool>(
        owner, 18, 13, {{"id", noReadId}},
        [](const QVariant& c) -> std::optional<bool> {
            // A missing or different "res" gives a value of false, not an unset value, so a caller
            // must look at the value itself and not only at its presence.
            return c.toMap().value(QStringLiteral("res")).toInt() == 1;
        },
        std::move(block));
}

void GrowthRecordRequests::students(QObject* owner, const QString& classId,
                                    ResultBlock<QList<ClassStudentModel>> block)
{
    // This is the one exchange here under command 16; the others go under 18.
    sendRead<QList<ClassStudentModel>>(
        owner, 16, 5,
        {{"school_id", field(&UserIdentity::school_id)}, {"uid", uidText()}, {"class_id", classId}},
        [](const QVariant& c) -> std::optional<QList<ClassStudentModel>> {
            if (c.typeId() != QMetaType::QVariantList) {
                return std::nullopt;
            }
            QList<ClassStudentModel> list;
            for (const QVariant& row : c.toList()) {
                list.append(ClassStudentModel::fromDictionary(row.toMap()));
            }
            return list;
        },
        std::move(block));
}

// Searches the user's own records page by page, starting at page 0, for one with this text
// published since sentAt. Each page reports what it found and the cursor of the next page, or none
// when the search is over.
void GrowthRecordRequests::findOwnRecord(QObject* owner, const QString& text,
                                         const QDateTime& sentAt,
                                         std::function<void(WriteFlow::Found found)> answer)
{
    RecordSearch::run(
        0,
        [owner = QPointer<QObject>(owner), text, sentAt](const QVariant& cursor,
                                                         RecordSearch::PageAnswer page) {
            // With owner gone no further page is asked for. Passing the null pointer on to list()
            // would instead leave the answer tied to nothing.
            if (!owner) {
                return;
            }
            ListQuery query;
            query.type = 1;
            query.pageIndex = cursor.toInt();
            list(owner, query,
                 [text, sentAt, query, page](const Result<QList<GrowthRecordModel>>& records) {
                     // A failed page must not count as No: the record may be on it, and taking it
                     // as absent could lead to publishing it twice.
                     if (!records.value) {
                         page({WriteFlow::Found::Unknown, std::nullopt});
                         return;
                     }
                     for (const GrowthRecordModel& record : *records.value) {
                         // The time test keeps an older record with the same text from passing as
                         // this one. The publisher needs no test, since type 1 asks for the user's
                         // own records only.
                         if (record.context() == text &&
                             RecordSearch::isSince(record.create_time(), sentAt)) {
                             page({WriteFlow::Found::Yes, std::nullopt});
                             return;
                         }
                     }
                     // A short page is the last. With a pageSize of 10, a page of 10 leads on to
                     // the next index and a page of 4 ends the search; if the last page is exactly
                     // full, one more request returns an empty page and ends it.
                     page({WriteFlow::Found::No,
                           records.value->size() < query.pageSize
                               ? std::nullopt
                               : std::optional<QVariant>(query.pageIndex + 1)});
                 });
        },
        std::move(answer));
}

void GrowthRecordRequests::findComment(QObject* owner, const QString& recordId, const QString& text,
                                       const QDateTime& sentAt,
                                       std::function<void(WriteFlow::Found found)> answer)
{
    // Read before the request goes out, so the comments are compared with the user who asked even
    // if the session changes meanwhile.
    const QString me = uidText();
    comments(owner, recordId,
             [text, sentAt, me, answer](const Result<QList<GrowthCommentModel>>& list) {
                 if (!list.value) {
                     answer(WriteFlow::Found::Unknown);
                     return;
                 }
                 for (const GrowthCommentModel& c : *list.value) {
                     // All three must agree: another user's equal text, or the same user's earlier
                     // one, is not the comment just sent. One request is enough, as comments()
                     // does not page.
                     if (c.comment_uid() == me && c.comment() == text &&
                         RecordSearch::isSince(c.comment_time(), sentAt)) {
                         answer(WriteFlow::Found::Yes);
                         return;
                     }
                 }
                 answer(WriteFlow::Found::No);
             });
}

// Judges a write whose reply is a number given as text. "0" or " 0 " is done, "5" is refused with
// refusedMessage, and "abc" or an empty text is uncertain. A number that does not come as text is
// uncertain too, because only a clear answer may settle whether the write took effect.
WriteResult GrowthRecordRequests::judgeNumberText(const Reply& reply, const QString& refusedMessage,
                                                  const QString& nullMessage)
{
    if (reply.error) {
        // Surely not sent: nothing changed. Otherwise it went out and no answer came.
        return WriteResult::nothingSent(*reply.error) ? WriteResult::refused()
                                                      : WriteResult::uncertain();
    }
    const QVariant context = reply.context();
    if (context.typeId() == QMetaType::QString) {
        bool isNumber = false;
        const qlonglong code = context.toString().trimmed().toLongLong(&isNumber);
        // A failed conversion also returns 0, the code for success, so the flag has to be tested
        // before the code.
        if (!isNumber) {
            return WriteResult::uncertain();
        }
        return code == 0 ? WriteResult::done(QString()) : WriteResult::refused(refusedMessage);
    }
    // An empty map is a refusal only for callers that supply nullMessage: like, unlike and
    // deleteComment. For comment, deleteRecord and publish it falls through to uncertain.
    if (context.typeId() == QMetaType::QVariantMap && context.toMap().isEmpty() &&
        !nullMessage.isEmpty()) {
        return WriteResult::refused(nullMessage);
    }
    return WriteResult::uncertain();
}

void GrowthRecordRequests::like(const QString& recordId, WriteBlock done)
{
    // The numbers 7 here and 9 in unlike() are repeated in addReadBacks(), which tells a like from
    // its withdrawal by them; change them together.
    sendWrite(
        7, {{"grow_up_id", recordId}, {"amazing_uid", uidText()}, {"amazing_time", now(true)}},
        [](const Reply& r) { return judgeNumberText(r, kLikeRefused, kNetworkError); },
        std::move(done));
}

void GrowthRecordRequests::unlike(const QString& recordId, WriteBlock done)
{
    // The service names the record "growup_id" here, unlike every other pair.
    sendWrite(
        9, {{"growup_id", recordId}, {"uid", uidText()}},
        [](const Reply& r) { return judgeNumberText(r, kLikeRefused, kNetworkError); },
        std::move(done));
}

void GrowthRecordRequests::comment(const QString& recordId, const QString& text, WriteBlock done)
{
    // The name is a text field, so without an identity it is sent empty, not as the 0 that field()
    // would give.
    const std::shared_ptr<UserIdentity> me = identity();
    sendWrite(
        1,
        {{"grow_up_id", recordId},
         {"comment", text},
         {"comment_uid", uidText()},
         {"comment_name", me ? me->real_name() : QString()},
         {"school_id", field(&UserIdentity::school_id)},
         {"user_type", field(&UserIdentity::user_type)},
         {"comment_time", now(false)}},
        [](const Reply& r) {
            return judgeNumberText(r, QStringLiteral("评论发布失败"), QString());
        },
        std::move(done));
}

void GrowthRecordRequests::deleteRecord(const QString& recordId, WriteBlock done)
{
    // A refusal carries no message here, so the caller learns only the outcome.
    sendWrite(
        6, {{"id", recordId}},
        [](const Reply& r) { return judgeNumberText(r, QString(), QString()); }, std::move(done));
}

void GrowthRecordRequests::deleteComment(const QString& commentId, WriteBlock done)
{
    sendWrite(
        3, {{"id", commentId.toLongLong()}},
        [](const Reply& r) {
            WriteResult result = judgeNumberText(r, QStringLiteral("删除失败"), kNetworkError);
            // judgeNumberText gives a done result no text, so the success message is added
            // afterwards, and only to that outcome; refused and uncertain results keep what they
            // have.
            if (result.outcome == WriteOutcome::Done) {
                result.message = QStringLiteral("删除成功");
            }
            return result;
        },
        std::move(done));
}

// The context goes out as the caller built it: unlike in the other writes that name the user, no
// uid or time is filled in here.
void GrowthRecordRequests::publish(const QVariantMap& context, WriteBlock done)
{
    sendWrite(
        4, context,
        [](const Reply& r) {
            WriteResult result = judgeNumberText(r, QString(), QString());
            if (result.outcome == WriteOutcome::Done) {
                result.message = QStringLiteral("发布成功");
            }
            return result;
        },
        std::move(done));
}

// Registers how to settle a like whose answer was lost. The first function derives the state the
// sent requests should have led to, the second asks the service for the state it holds. The
// pattern has to fit the subjects GrowthRecordOperation::likeSubject() builds, where part 1 is the
// record id, as "12" in "growth:12:like".
void GrowthRecordRequests::addReadBacks()
{
    ReadBacks::add(
        {QStringLiteral("growth:*:like"),
         [](const QStringList&, const QList<QVariantMap>& requests) {
             // Only the last of the two writes counts: a 7 followed by a 9 should end as "not
             // liked". When neither is among the requests, the empty text names no expected state.
             const int last = ReadBacks::lastOf(requests, 18, {7, 9});
             return last == 0 ? QString() : likeText(last == 7);
         },
         [](const QStringList& parts, std::function<void(const std::optional<QString>&)> answer) {
             // No screen asked: no overlay, no alert.
             RequestOptions unseen;
             unseen.useIndicator = false;
             unseen.useErrorAlertView = false;
             Request::send(nullptr, Request::make(18, 10, recordContext(parts.value(1))), unseen,
                           [answer](const Reply& reply) {
                               // A failed reply or one without a record answers with nothing
                               // instead of "not liked", so a lost read is not mistaken for a
                               // withdrawn like.
                               const std::optional<GrowthRecordModel> record =
                                   reply.failed() ? std::nullopt : recordIn(reply.context());
                               answer(record ? std::optional<QString>(likeText(record->isLiked()))
                                             : std::nullopt);
                           });
         }});
}
