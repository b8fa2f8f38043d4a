/*
 * Builds the numbered requests for notices, sends them and turns the replies into models or write
 * results. Request contexts are filled from the session's identity, read anew for each request,
 * and replies are checked by type before their fields are used, because the service may answer
 * with a text, a list or a dictionary. Publishing judges a bare count and, for a new notice, hands
 * back the context it sent. The search for an own notice builds on the rest: it walks the sent
 * list page by page, picks rows by title and time, then opens them one by one to compare the text.
 */
#include "messages/NoticeRequests.h"

#include "messages/MessagesLog.h"
#include "messages/PostPrint.h"
#include "net/Request.h"
#include "net/ResultRequest.h"
#include "session/BaseUser.h"
#include "write/RecordSearch.h"

#include <QPointer>
#include <memory>

namespace
{
// Turns an invalid variant, such as the school id when nobody is logged in, into a valid one
// holding nullptr, so the key goes out with an explicit null.
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}

// Qt tells a null string from an empty one; this makes sure a missing text is sent as "".
QString orEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

QVariantMap NoticeRequests::publishContext(bool isModify, const QString& notificationID,
                                           const QString& context, const QString& classids,
                                           const QString& group_ids, bool isMes,
                                           const QString& plan_time, const QString& imageString,
                                           bool isStudent, const QString& title)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    // Without an identity, uid_send is an invalid variant while school_id and send_type are
    // explicit nulls. The picture count is derived from the same text that goes out as mes_pic, so
    // the two agree.
    QVariantMap c{
        {QStringLiteral("context"), orEmpty(context)},
        {QStringLiteral("uid_send"), identity ? QVariant(identity->uid()) : QVariant()},
        {QStringLiteral("grade_ids"), QStringLiteral("")},
        {QStringLiteral("class_ids"), orEmpty(classids)},
        {QStringLiteral("school_id"), orNull(identity ? identity->school_id() : QVariant())},
        {QStringLiteral("string_sender"), isStudent ? QStringLiteral("genearch") : QString("")},
        {QStringLiteral("group_ids"), orEmpty(group_ids)},
        {QStringLiteral("mes"), isMes ? 1 : 0},
        {QStringLiteral("send_type"), orNull(identity ? identity->user_type() : QVariant())},
        {QStringLiteral("title"), orEmpty(title)},
        {QStringLiteral("pic_mes"), pictureCount(imageString)},
        {QStringLiteral("mes_pic"), orEmpty(imageString)},
        {QStringLiteral("plan_time"), orEmpty(plan_time)},
    };
    // A change names the notice it applies to, and a new notice carries a source instead; the two
    // keys do not occur together.
    if (isModify) {
        c.insert(QStringLiteral("id"), orEmpty(notificationID));
    } else {
        c.insert(QStringLiteral("source"), 1);
    }
    return c;
}

namespace
{
// What a notice (as sent, or as read) is made of that the service keeps and a read gives back.
QVariantMap heldFields(const QVariantMap& notice)
{
    // Reads the wire names and stores them under names of its own, such as "context" as "text" and
    // "mes" as "sms". A missing key becomes an empty text or 0 through QVariant's conversions.
    // heldOf and recordOf both print this map, so a change here alters both results.
    return {{QStringLiteral("title"), notice.value(QStringLiteral("title")).toString()},
            {QStringLiteral("text"), notice.value(QStringLiteral("context")).toString()},
            {QStringLiteral("classes"),
             PostPrint::ids(notice.value(QStringLiteral("class_ids")).toString())},
            {QStringLiteral("groups"),
             PostPrint::ids(notice.value(QStringLiteral("group_ids")).toString())},
            {QStringLiteral("sms"), notice.value(QStringLiteral("mes")).toInt()},
            {QStringLiteral("pictures"),
             PostPrint::pictures(notice.value(QStringLiteral("mes_pic")).toString())}};
}
} // namespace

QString NoticeRequests::heldOf(const QVariantMap& notice)
{
    if (notice.value(QStringLiteral("title")).toString().isEmpty()) {
        return {};
    }
    return PostPrint::of(heldFields(notice));
}

QString NoticeRequests::recordOf(const QVariantMap& context, bool timeChosen)
{
    if (context.value(QStringLiteral("title")).toString().isEmpty()) {
        return {};
    }
    QVariantMap record = heldFields(context);
    // Added only here and not in heldFields: publishContext sets string_sender to "genearch" when
    // isStudent is true and to "" otherwise.
    record.insert(QStringLiteral("recipients"),
                  PostPrint::ids(context.value(QStringLiteral("string_sender")).toString()));
    // Without a chosen time the key is left out altogether, so the same notice sent at 10:01 and
    // again at 10:05 gives the same record.
    if (timeChosen) {
        record.insert(QStringLiteral("planned"),
                      PostPrint::minute(context.value(QStringLiteral("plan_time")).toString()));
    }
    return PostPrint::of(record);
}

void NoticeRequests::readHeld(const QString& notiID,
                              std::function<void(const std::optional<QString>& held)> answer)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    RequestOptions quietly;
    quietly.useIndicator = false;
    quietly.useErrorAlertView = false;
    // No owner is passed, so the answer does not depend on a screen staying open.
    Request::send(nullptr,
                  Request::make(10, 3,
                                {{QStringLiteral("id"), orEmpty(notiID)},
                                 {QStringLiteral("school_id"),
                                  orNull(identity ? identity->school_id() : QVariant())}}),
                  quietly, [answer](const Reply& reply) {
                      // toMap gives an empty map for a context that is not a dictionary, which
                      // then fails the title check below.
                      const QVariantMap notice = reply.context().toMap();
                      // A reply without a title is the service's "no such notice".
                      if (reply.failed() || !notice.contains(QStringLiteral("title"))) {
                          answer(std::nullopt);
                          return;
                      }
                      // A notice whose title is present but empty was still read: it answers an
                      // empty text, not nullopt.
                      answer(heldOf(notice));
                  });
}

int NoticeRequests::pictureCount(const QString& imageString)
{
    // Empty parts are skipped, so "a.jpg,,b.jpg" counts 2 and an empty text counts 0.
    return int(imageString.split(QLatin1Char(','), Qt::SkipEmptyParts).size());
}

bool NoticeRequests::isPublishDone(const QVariant& context)
{
    // The type is checked first because a QVariant would also convert a number or a boolean to
    // text; a count sent as a JSON number is not accepted as done.
    if (context.typeId() != QMetaType::QString) {
        return false;
    }
    // The service answers with a count as bare text; read its leading integer as the old
    // clients did, so "3 rows" still counts as done.
    const QString text = context.toString().trimmed();
    // Walks over one optional sign and the digits after it; end stops at the first other
    // character. For "3 rows" it stops at 1 and "3" is parsed.
    qsizetype end = 0;
    if (end < text.size() &&
        (text.at(end) == QLatin1Char('-') || text.at(end) == QLatin1Char('+'))) {
        ++end;
    }
    while (end < text.size() && text.at(end).isDigit()) {
        ++end;
    }
    bool ok = false;
    const qint64 value = text.left(end).toLongLong(&ok);
    // A text without leading digits, or a number too large for 64 bits, leaves ok false. "-1" and
    // "0" parse but are not above 0, so they are not done either.
    return ok && value > 0;
}

void NoticeRequests::notification_networkByPublishWith_isModifyNotification(
    QObject* owner, bool isModify, const QString& notificationID, const QString& context,
    const QString& classids, const QString& group_ids, bool isMes, const QString& plan_time,
    const QString& imageString, bool isStudent, const QString& title, WriteBlock block,
    bool alertOnFailure)
{
    // Whether there is an id is told from notificationID being null, apart from isModify, and it
    // decides the success message and the result's value. An empty but non-null id counts as one.
    publishContextWith(owner, isModify, !notificationID.isNull(),
                       publishContext(isModify, notificationID, context, classids, group_ids, isMes,
                                      plan_time, imageString, isStudent, title),
                       std::move(block), alertOnFailure);
}

void NoticeRequests::publishContextWith(QObject* owner, bool isModify, bool hasId,
                                        const QVariantMap& context, WriteBlock block,
                                        bool alertOnFailure)
{
    RequestOptions options;
    options.useErrorAlertView = alertOnFailure;
    // The context is copied into the callback because the reply comes after this call has
    // returned, and a new notice's result needs it.
    Request::send(owner, Request::make(10, isModify ? 5 : 4, context), options,
                  [hasId, context, block = std::move(block)](const Reply& reply) {
                      const WriteResult result =
                          WriteResult::judge(reply, [hasId, context](const QVariant& answer) {
                              if (!isPublishDone(answer)) {
                                  LPLOG(lcMessages) << "通知发布失败: " << answer.toString();
                                  return WriteResult::refused();
                              }
                              // The service answers no id: a new notice carries what it sent,
                              // by which it is found among the teacher's own.
                              return WriteResult::done(hasId ? QStringLiteral("修改成功")
                                                             : QStringLiteral("发布成功"),
                                                       hasId ? QVariant() : QVariant(context));
                          });
                      // The reply is judged even without a block, so a rejected publish still
                      // reaches the log.
                      if (block) {
                          block(result);
                      }
                  });
}

void NoticeRequests::notification_networkWithEdit(QObject* owner, const QString& notiID,
                                                  EditBlock finish)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap c{
        {QStringLiteral("id"), orEmpty(notiID)},
        {QStringLiteral("school_id"), orNull(identity ? identity->school_id() : QVariant())}};
    Request::send(owner, Request::make(10, 3, c), [finish = std::move(finish)](const Reply& reply) {
        if (!finish) {
            return;
        }
        const QVariant context = reply.context();
        // Anything but a dictionary, a failed exchange included, ends as not done with an empty
        // model, so the caller is answered either way.
        if (context.typeId() != QMetaType::QVariantMap) {
            finish(false, NotificationDetailsModel());
            return;
        }
        QVariantMap copy = context.toMap();
        // The model is read from a dictionary with "notiID"; the service's "id" is copied and
        // stays in place beside it.
        copy.insert(QStringLiteral("notiID"), copy.value(QStringLiteral("id")));
        finish(true, NotificationDetailsModel::fromDictionary(copy));
    });
}

std::optional<QVariantMap> NoticeRequests::listRequest(int type, int endNotiID,
                                                       const QString& searchString)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    const QVariant uid = identity ? QVariant(identity->uid()) : QVariant();
    const QVariant school = orNull(identity ? identity->school_id() : QVariant());
    const QVariant userType = orNull(identity ? identity->user_type() : QVariant());
    // Without an identity the kind is -1, which is neither of the values tested below: a list page
    // then sends 0 for uid_child, a search an explicit null.
    const int kind = identity ? identity->user_type().toInt() : -1;
    const QVariant child = orNull(identity ? identity->uid_child() : QVariant());
    constexpr int kPageSize = 10;
    // These three types share one request and differ in status: type 1 (all) sends 2, type 2
    // (read) sends 1 and type 3 (unread) sends 0. Paging goes by sortid, where the caller passes
    // the last row it has, or 0 to start.
    if (type >= 1 && type <= 3) {
        // Only parents name their child here; the search below names it for everyone but
        // teachers.
        return Request::make(10, 1,
                             {{QStringLiteral("uid"), uid},
                              {QStringLiteral("school_id"), school},
                              {QStringLiteral("pagesize"), kPageSize},
                              {QStringLiteral("sortid"), endNotiID},
                              {QStringLiteral("type"), userType},
                              {QStringLiteral("uid_child"), kind == 1 ? child : QVariant(0)},
                              {QStringLiteral("status"), type == 1 ? 2 : (type == 2 ? 1 : 0)}});
    }
    // The sent list takes neither user type, child nor status.
    if (type == 4) {
        return Request::make(10, 9,
                             {{QStringLiteral("uid"), uid},
                              {QStringLiteral("school_id"), school},
                              {QStringLiteral("pagesize"), kPageSize},
                              {QStringLiteral("sortid"), endNotiID}});
    }
    // Only a null text stops a search; an empty but non-null one is sent. Types other than 1 to 4
    // all get this far, and only type 5 sends mes_type 1.
    if (searchString.isNull()) {
        return std::nullopt;
    }
    return Request::make(10, 10,
                         {{QStringLiteral("uid"), uid},
                          {QStringLiteral("school_id"), school},
                          {QStringLiteral("title"), searchString},
                          {QStringLiteral("mes_type"), type == 5 ? 1 : 0},
                          {QStringLiteral("user_type"), userType},
                          {QStringLiteral("uid_child"), kind != 0 ? child : QVariant(0)}});
}

bool NoticeRequests::requestList(QObject* owner, int type, int endNotiID,
                                 const QString& searchString,
                                 ResultBlock<QList<NotificationListModel>> block, bool quietly)
{
    // Checked before anything is sent: on false the block does not run, so the caller must not
    // wait for it.
    const std::optional<QVariantMap> request = listRequest(type, endNotiID, searchString);
    if (!request) {
        return false;
    }
    // A list page waits under its pull-to-refresh header; a search has none and waits under the
    // overlay.
    RequestOptions options;
    options.useIndicator = type > 4 && !quietly;
    Request::send(owner, *request, options, [type, block = std::move(block)](const Reply& reply) {
        if (!block) {
            return;
        }
        Result<QList<NotificationListModel>> result;
        // The error is passed along as it came, and value stays unset unless rows could be read.
        // Callers tell a failed page from an empty one by that.
        result.error = reply.error;
        const QVariant context = reply.context();
        if (type <= 4) {
            if (context.typeId() == QMetaType::QVariantList) {
                QList<NotificationListModel> rows;
                for (const QVariant& element : context.toList()) {
                    QVariantMap row = element.toMap();
                    // take removes "id" as it reads it, so the row holds the value under "notiID"
                    // alone.
                    row.insert(QStringLiteral("notiID"), row.take(QStringLiteral("id")));
                    rows.append(NotificationListModel::fromDictionary(row));
                }
                result.value = rows;
            }
        } else if (reply.reply) {
            // A search row has a single send_time; which date field of the model it fills depends
            // on whose notices were searched. Type 6, the own notices, fills plan_time, as the
            // sent list does.
            const QString dateKey =
                type == 6 ? QStringLiteral("plan_time") : QStringLiteral("get_date");
            QList<NotificationListModel> rows;
            for (const QVariant& element : context.toMap().value(QStringLiteral("list")).toList()) {
                // The search answers with other key names than the lists, so each row is renamed
                // first and both can go through the same fromDictionary.
                QVariantMap row = element.toMap();
                row.insert(QStringLiteral("notiID"), row.take(QStringLiteral("id")));
                row.insert(QStringLiteral("message_type_name"), row.take(QStringLiteral("title")));
                row.insert(QStringLiteral("hasimage"), row.take(QStringLiteral("pic_mes")));
                if (type == 6) {
                    row.insert(QStringLiteral("status_name"), row.take(QStringLiteral("status")));
                }
                row.insert(dateKey, row.take(QStringLiteral("send_time")));
                rows.append(NotificationListModel::fromDictionary(row));
            }
            // Unlike a list page, a search reply without a "list" gives an empty list of rows
            // here, not an unset value.
            result.value = rows;
        }
        block(result);
    });
    return true;
}

void NoticeRequests::findOwnNotice(QObject* owner, const QString& title, const QString& text,
                                   const QString& planTime, RecordSearch::Planned planned,
                                   const QDateTime& since,
                                   std::function<void(WriteFlow::Found found)> answer,
                                   std::function<void(const QString& id)> foundId)
{
    // The cursor is the sortid to continue below, and 0 asks for the newest page.
    RecordSearch::run(
        0,
        [owner = QPointer<QObject>(owner), title, text, planTime, planned, since,
         foundId](const QVariant& cursor, RecordSearch::PageAnswer page) {
            // Once the owner is gone the search just stops: no page is reported and the final
            // answer does not come.
            if (!owner) {
                return;
            }
            requestList(
                owner, 4, cursor.toInt(), {},
                [owner, title, text, planTime, planned, since, foundId,
                 page](const Result<QList<NotificationListModel>>& rows) {
                    // A page that could not be read may have held the notice, so the outcome is
                    // Unknown and no next cursor is given.
                    if (!rows.value) {
                        page({WriteFlow::Found::Unknown, std::nullopt});
                        return;
                    }
                    QStringList candidates;
                    // Title and time only narrow the rows down. Several may match, and the order
                    // of the list is kept, so the newest is opened first.
                    for (const NotificationListModel& row : *rows.value) {
                        if (row.message_type_name == title &&
                            RecordSearch::samePlanned(row.plan_time, planTime, planned, since)) {
                            candidates.append(row.notiID);
                        }
                    }
                    // A short page is the last; the next starts below the last row.
                    const bool last = rows.value->size() < 10 || rows.value->isEmpty();
                    // The 10 must equal the page size in listRequest. Ten rows ending in sortid
                    // 120 continue with 120, while seven rows end the search. If the page size
                    // grew alone, a short page would pass for a full one; if it shrank, the search
                    // would stop after the first page.
                    const std::optional<QVariant> next =
                        last ? std::nullopt
                             : std::optional<QVariant>(rows.value->last().sortid.toInt());
                    findWithText(
                        owner, candidates, text, false,
                        [page, next, foundId](WriteFlow::Found found, const QString& id) {
                            // The id is handed over before the page is reported, which findMade
                            // needs: its answer reads the id stored by this call.
                            if (found == WriteFlow::Found::Yes && foundId) {
                                foundId(id);
                            }
                            // Only a clear No moves on to the next page. Yes has its result, and
                            // Unknown must not be turned into No by later pages.
                            page({found, found == WriteFlow::Found::No ? next : std::nullopt});
                        });
                });
        },
        std::move(answer));
}

void NoticeRequests::findMade(QObject* owner, const WriteResult& made, const QDateTime& since,
                              std::function<void(const QString& id)> found)
{
    const QVariantMap sent = made.value.toMap();
    // A change that succeeded has no value, only a new notice does, so both a failed publish and a
    // change answer at once with an empty id.
    if (!made.isDone() || sent.isEmpty()) {
        found(QString());
        return;
    }
    // What it sent is known to the second: its publish time is the one it planned, "now" or not.
    auto id = std::make_shared<QString>();
    // The two callbacks share the id through this pointer: the second one stores it, the first one
    // delivers it. When nothing is found it is still empty, and Unknown is reported the same way
    // as No.
    findOwnNotice(
        owner, sent.value(QStringLiteral("title")).toString(),
        sent.value(QStringLiteral("context")).toString(),
        sent.value(QStringLiteral("plan_time")).toString(), RecordSearch::Planned::Chosen, since,
        [id, found](WriteFlow::Found) { found(*id); },
        [id](const QString& foundId) { *id = foundId; });
}

void NoticeRequests::findWithText(
    const QPointer<QObject>& owner, QStringList ids, const QString& text, bool unread,
    std::function<void(WriteFlow::Found found, const QString& id)> answer)
{
    if (!owner) {
        return;
    }
    if (ids.isEmpty()) {
        // A row that could not be read may be the one: not known then.
        answer(unread ? WriteFlow::Found::Unknown : WriteFlow::Found::No, QString());
        return;
    }
    // Takes one id off its own copy of the list and passes the remainder on, so the notices are
    // opened one after another and opening stops at the first match.
    const QString id = ids.takeFirst();
    requestDetail(
        owner, id, 4,
        [owner, id, ids, text, unread, answer](const Result<NotificationDetailsModel>& notice) {
            // The text must match exactly. A match counts even if an earlier candidate could not
            // be read.
            if (notice.value && notice.value->context == text) {
                answer(WriteFlow::Found::Yes, id);
                return;
            }
            // One the service says is not there (deleted since) is not the one either.
            const bool read = notice.value || isRefusal(notice.error);
            // With candidates 7 and 8, a network failure on 7 sets unread; if 8 then holds another
            // text, the list runs out and the answer is Unknown. Had the service refused 7 as
            // deleted, it would be No.
            findWithText(owner, ids, text, unread || !read, answer);
        },
        true);
}

void NoticeRequests::requestDetail(QObject* owner, const QString& notiID, int type,
                                   ResultBlock<NotificationDetailsModel> block, bool quietly)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap request = Request::make(
        10, type == 4 || type == 6 ? 11 : 2,
        {{QStringLiteral("id"), orEmpty(notiID)},
         {QStringLiteral("school_id"), orNull(identity ? identity->school_id() : QVariant())}});
    RequestOptions options;
    options.useIndicator = !quietly;
    Request::send(owner, request, options, [block = std::move(block)](const Reply& reply) {
        if (!block) {
            return;
        }
        Result<NotificationDetailsModel> result;
        result.error = reply.error;
        const QVariant context = reply.context();
        // For any other context the value stays unset and the exchange's own error, if there is
        // one, is what the caller gets.
        if (context.typeId() == QMetaType::QVariantMap) {
            const QVariantMap notice = context.toMap();
            // The service's word when it answers without a notice: a "msg" and no notice
            // fields (a notice since deleted, say).
            const QString refusal = notice.contains(QStringLiteral("title"))
                                        ? QString()
                                        : notice.value(QStringLiteral("msg")).toString();
            // Only a "msg" without a title is a refusal; a dictionary with neither still becomes a
            // model.
            if (refusal.isEmpty()) {
                result.value = NotificationDetailsModel::fromDictionary(notice);
            } else {
                // This domain and code are what isRefusal looks for, and findWithText relies on it
                // to tell a deleted notice from one it failed to read.
                result.error = Error{errorDomain(), Refused, refusal, QString()};
            }
        }
        block(result);
    });
}

void NoticeRequests::deleteNotice(QObject* owner, bool own, const QString& notiID, WriteBlock block)
{
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap request =
        Request::make(10, own ? 6 : 7,
                      {{QStringLiteral("uid"), identity ? QVariant(identity->uid()) : QVariant()},
                       {QStringLiteral("ids"), orEmpty(notiID)}});
    Request::send(owner, request, [block = std::move(block)](const Reply& reply) {
        if (!block) {
            return;
        }
        block(WriteResult::judge(reply, [](const QVariant& context) {
            // A context that is not a dictionary gives an invalid value and so a refusal.
            // Comparing as text accepts both the number 1 and the text "1".
            const QVariant res = context.toMap().value(QStringLiteral("res"));
            return res.isValid() && res.toString() == QLatin1String("1")
                       ? WriteResult::done(QStringLiteral("删除成功"))
                       : WriteResult::refused(QStringLiteral("删除失败，请重试"));
        }));
    });
}

void NoticeRequests::requestReadStatus(QObject* owner, const QString& notiID, int status,
                                       ResultBlock<QStringList> block)
{
    ResultRequest::send<QStringList>(
        owner,
        Request::make(10, 8, {{QStringLiteral("id"), notiID}, {QStringLiteral("status"), status}}),
        [](const QVariant& context) {
            QStringList names;
            // A reply without a "list" gives no names rather than an error at this step.
            for (const QVariant& entry : context.toMap().value(QStringLiteral("list")).toList()) {
                const QString name = entry.toMap().value(QStringLiteral("name")).toString();
                // Entries without a name are dropped, so the number of names can be smaller than
                // the number of entries sent.
                if (!name.isEmpty()) {
                    names << name;
                }
            }
            return names;
        },
        std::move(block));
}
