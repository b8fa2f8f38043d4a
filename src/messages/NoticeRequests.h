#pragma once
// Requests of the compose screen's notice mode: publish a notice (10/4), change one (10/5) and
// fetch one for editing (10/3). The identity's uid, school and user type come from the session.
#include "messages/NotificationDetailsModel.h"
#include "net/Reply.h"
#include "session/NotificationListModel.h"
#include "write/RecordSearch.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class NoticeRequests
{
public:
    using EditBlock = std::function<void(bool done, const NotificationDetailsModel& model)>;

    NoticeRequests() = delete;

    // Sends 10/5 for notificationID when isModify, else 10/4 (null texts for notificationID,
    // group_ids and imageString mean none), and judges the answer (publishContextWith).
    static void notification_networkByPublishWith_isModifyNotification(
        QObject* owner, bool isModify, const QString& notificationID, const QString& context,
        const QString& classids, const QString& group_ids, bool isMes, const QString& plan_time,
        const QString& imageString, bool isStudent, const QString& title, WriteBlock block,
        bool alertOnFailure = true);
    // Sends a publish context as 10/5 (isModify) or 10/4. A reply whose context is a text with
    // an integer value above 0 is done with "修改成功" (hasId) or "发布成功" (its value the
    // context sent, which findMade finds the notice by); any other reply is
    // refused without a message; no network is refused and a failed exchange uncertain. The
    // block runs once, later, while owner (if any) lives. alertOnFailure false: the request
    // layer shows no alert of its own when the exchange fails, for a caller that tells every
    // outcome itself.
    static void publishContextWith(QObject* owner, bool isModify, bool hasId,
                                   const QVariantMap& context, WriteBlock block,
                                   bool alertOnFailure = true);

    // Sends 10/3 for the notice; a dictionary context gives finish(true, model) with "notiID"
    // set to the reply's "id", anything else finish(false, empty model). A missing finish is
    // allowed.
    static void notification_networkWithEdit(QObject* owner, const QString& notiID,
                                             EditBlock finish);

    // The context of 10/4 (or 10/5 when isModify), as the two requests above send it.
    static QVariantMap publishContext(bool isModify, const QString& notificationID,
                                      const QString& context, const QString& classids,
                                      const QString& group_ids, bool isMes,
                                      const QString& plan_time, const QString& imageString,
                                      bool isStudent, const QString& title);

    // The notice screens' own requests; each block runs once, later, while owner lives.
    // A list page: 10/1 (types 1 to 3: all, read, unread), 10/9 (4: sent by me), 10/10 (5 and
    // 6: search among received or own notices). The list types' rows come only when the reply
    // is a list; a search's rows are its reply's "list", read with the list's keys. False,
    // and nothing sent, for a search without text. A list page loads without overlay: it waits
    // under its pull-to-refresh header, and the screen's tabs and "•••" take taps meanwhile. A
    // search waits under the overlay, unless it runs quietly (one the user did not ask for).
    static bool requestList(QObject* owner, int type, int endNotiID, const QString& searchString,
                            ResultBlock<QList<NotificationListModel>> block, bool quietly = false);
    // Whether the notices sent by me (10/9, newest first) hold one with this title, text and
    // publish time (as RecordSearch::samePlanned tells it, since the first send the press may
    // repeat): a publish whose answer was lost may have been stored. The list shows no text, so
    // a row with the title and time is opened (10/11) to read it: a notice written anew after a
    // lost answer keeps the title and time of the one sent before, and is not that one. Found,
    // id is the notice's.
    static void findOwnNotice(QObject* owner, const QString& title, const QString& text,
                              const QString& planTime, RecordSearch::Planned planned,
                              const QDateTime& since,
                              std::function<void(WriteFlow::Found found)> answer,
                              std::function<void(const QString& id)> foundId = {});
    // The id of the notice a publish (10/4) answered done made: made's value holds what it
    // sent, found among the teacher's own notices sent since; "" when it is not found.
    static void findMade(QObject* owner, const WriteResult& made, const QDateTime& since,
                         std::function<void(const QString& id)> found);
    // The domain of the refusals the builder reports itself.
    static QString errorDomain() { return QStringLiteral("com.notification.request"); }
    enum ErrorCode { Refused = 1 };
    // A refusal the service explained (its text is the localized description), which the
    // request layer has not shown.
    static bool isRefusal(const std::optional<Error>& error)
    {
        return error && error->domain == errorDomain() && error->code == Refused;
    }
    // 10/11 for own notices (types 4 and 6), else 10/2: the notice when the reply is a
    // dictionary of one; a dictionary without a title but with a "msg" is a refusal. Quietly:
    // without the overlay, for a read that waits under another sign.
    static void requestDetail(QObject* owner, const QString& notiID, int type,
                              ResultBlock<NotificationDetailsModel> block, bool quietly = false);
    // 10/6 deletes an own notice, 10/7 a received one: "res" 1 done "删除成功", anything else
    // refused "删除失败，请重试".
    static void deleteNotice(QObject* owner, bool own, const QString& notiID, WriteBlock block);
    // 10/8: the names of who has (status 1) or has not (0) read the notice.
    static void requestReadStatus(QObject* owner, const QString& notiID, int status,
                                  ResultBlock<QStringList> block);

    // What a publish or change context (10/4, 10/5) asks the service to keep of a notice, in
    // the terms a read of it (10/3) gives back, so that one function reads both: its title and
    // text, classes and groups as sets, its SMS copy and its pictures by name. Its publish time
    // is left out: one the form filled in as "now" is the moment of each send, which a service
    // may keep as its own. Empty for a context without a title.
    static QString heldOf(const QVariantMap& notice);
    // What identifies the new notice a publish context makes, whichever screen builds it: what
    // it asks the service to keep, who of the classes it goes to, and its publish time to the
    // minute where the teacher chose one (chosen).
    static QString recordOf(const QVariantMap& context, bool timeChosen);
    // Reads one of the teacher's own notices (10/3) with no overlay and no alert, for no screen,
    // and answers it in heldOf's terms; nullopt when it could not be read.
    static void readHeld(const QString& notiID,
                         std::function<void(const std::optional<QString>& held)> answer);

    // How many non-empty parts the picture text has when split at ",".
    static int pictureCount(const QString& imageString);

    // True when a publish or change reply's context is a text whose leading integer is above 0.
    static bool isPublishDone(const QVariant& context);

private:
    static std::optional<QVariantMap> listRequest(int type, int endNotiID,
                                                  const QString& searchString);
    // Opens the own notices ids one after another until one holds text; unread: one before
    // could not be read.
    static void findWithText(const QPointer<QObject>& owner, QStringList ids, const QString& text,
                             bool unread,
                             std::function<void(WriteFlow::Found found, const QString& id)> answer);
};
