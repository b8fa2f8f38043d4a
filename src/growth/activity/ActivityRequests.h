#pragma once
// Builds, sends and judges the class-activity pairs: list pages (9/1), detail (9/2), comment
// pages (9/9), like count and state (9/11, 9/12) as typed results; delete (9/3, 9/4), like and
// unlike (9/10, 9/13), comment (9/8), publish (9/6) and change (9/7) as judged writes. Blocks
// run on the main thread at most once, and only while their owner lives.
#include "growth/activity/ActivityModels.h"
#include "net/Reply.h"
#include "write/RecordSearch.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QDateTime>
#include <QObject>
#include <functional>

// What the publish and edit screens send; the request context is made from it here.
struct ActivityDraft {
    QString title;
    QString context;
    // Class ids, each followed by ",".
    QString classIds;
    // The chosen classes go out as "" (every class). The compose screen says so, new or
    // changed, for exactly the teacher's classes; the activity edit form always names them.
    bool allClassesChosen = false;
    bool sms = false;
    // Picture addresses, each followed by ","; empty without pictures.
    QString pictureUrls;
    // Students 4, parents 2, teachers 1 added up; 0 when none is chosen.
    int getterType = 0;
    QString planTime;
    QString groupIds;
};

class ActivityRequests
{
public:
    static constexpr int kPageSize = 20;
    static constexpr int kCommentPageSize = 100;

    ActivityRequests() = delete;

    // The loads below wait under the progress overlay, or, quietly, under no sign of the request
    // layer's (a load the user did not ask for, shown by the list's own header).

    // 9/1: the rows after sortid (0: the first page) for the current identity.
    static void requestList(QObject* owner, int sortid, ResultBlock<QList<ActivityListModel>> block,
                            bool quietly = false);
    // 9/2 with "is_send"; no value when the reply holds no activity.
    static void requestDetail(QObject* owner, int mesId, int isSend,
                              ResultBlock<ActivityDetail> block);
    // 9/9: one page of 100 comments with the total.
    static void requestComments(QObject* owner, int mesId, int pageIndex,
                                ResultBlock<ActivityCommentPage> block, bool quietly = false);
    // 9/11: the number of likes.
    static void requestLikeCount(QObject* owner, int mesId, ResultBlock<int> block,
                                 bool quietly = false);
    // 9/12: whether the user likes the activity.
    static void requestLiked(QObject* owner, int mesId, ResultBlock<bool> block,
                             bool quietly = false);

    // 9/3 for a teacher's own row (its mes_send_id), 9/4 for a received one (its id).
    static void deleteRow(QObject* owner, const ActivityListModel& row, WriteBlock block);
    // 9/10 like, 9/13 unlike.
    static void like(QObject* owner, int mesId, bool on, WriteBlock block);
    // 9/8 with "par_id" 0.
    static void comment(QObject* owner, int mesId, const QString& text, WriteBlock block);
    // 9/6; done with what it sent (title, context, plan_time), by which findMade finds it.
    // alertOnFailure false (publish and change): the request layer shows no alert of its own when
    // the exchange fails, for a caller that tells every outcome itself.
    static void publish(QObject* owner, const ActivityDraft& draft, WriteBlock block,
                        bool alertOnFailure = true);
    // Whether the service holds the draft's activity: an own row of the list (9/1) with its
    // title, published since the first send the press may repeat (WriteFlow::lookUpSince), whose
    // detail (9/2) has its text and plan time (as RecordSearch::samePlanned tells it). A publish
    // whose answer was lost may have been stored.
    static void findPublished(QObject* owner, const ActivityDraft& draft,
                              RecordSearch::Planned planned, const QDateTime& since,
                              std::function<void(WriteFlow::Found found)> answer,
                              std::function<void(int id)> foundId = {});
    // The id of the activity a publish (9/6) answered done made, found by what it sent among
    // the user's own published since; 0 when it is not found.
    static void findMade(QObject* owner, const WriteResult& made, const QDateTime& since,
                         std::function<void(int id)> found);
    // Whether the activity's comments (9/9) hold one of the user's with this text made since
    // sentAt: a comment whose answer was lost may have been stored.
    static void findComment(QObject* owner, int mesId, const QString& text, const QDateTime& sentAt,
                            std::function<void(WriteFlow::Found found)> answer);
    // 9/7 of activity mesId.
    static void change(QObject* owner, int mesId, const ActivityDraft& draft, WriteBlock block,
                       bool alertOnFailure = true);

    // Tells the press journal how the states these writes set are read back from the service:
    // an activity's change ("activity:<id>", 9/7, read by its detail 9/2) and the user's like of
    // it ("activity:<id>:like", 9/10 and 9/13, read by 9/12).
    static void addReadBacks();
    // What a change's context asks the activity to hold, and what a detail read shows it holds,
    // in one form: equal when the service holds that change. Empty when a change tells nothing
    // that can be compared (a planned time that cannot be read).
    static QString heldOfChange(const QVariantMap& context);
    static QString heldOfDetail(const DetailActivityModel& detail);

    // Whether class ids (each followed by ",") name exactly the teacher's classes, which a new
    // activity sends as "" (all).
    static bool namesAllTeacherClasses(const QString& classIds);

    // The request contexts, for the builder's own checks.
    static QVariantMap listContext(int sortid);
    static QVariantMap publishContext(const ActivityDraft& draft);
    static QVariantMap changeContext(int mesId, const ActivityDraft& draft);

    // A reply whose context is a bare number: done when isDone holds for it, refused with
    // failMessage for any other number, uncertain (with failMessage) when the context is no
    // number at all (a dictionary from a JSON null, a list) or nothing came back.
    static WriteResult judgeNumber(const Reply& reply, const std::function<bool(qlonglong)>& isDone,
                                   const QString& doneMessage, const QString& failMessage);
};
