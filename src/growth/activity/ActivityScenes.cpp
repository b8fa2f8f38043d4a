#include "growth/activity/ActivityScenes.h"

#include "growth/activity/ActivityDetailScreen.h"
#include "growth/activity/ActivityFormClassChooserScreen.h"
#include "growth/activity/ActivityListScreen.h"
#include "growth/activity/ActivityRequests.h"
#include "growth/activity/EditActivityScreen.h"
#include "growth/activity/PublishActivityScreen.h"
#include "messages/ComposeKinds.h"
#include "platform/Storyboard.h"

namespace
{
// The compose screen's activity mode sends through this feature's builder, without the
// request layer's failure alert: the compose screen tells every outcome itself.
void writeComposedActivity(QObject* owner, const ComposeDraft& draft, WriteBlock done)
{
    ActivityDraft activity;
    activity.title = draft.title;
    activity.context = draft.text;
    activity.classIds = draft.classIds;
    activity.sms = draft.sms;
    activity.pictureUrls = draft.pictures.urlText();
    activity.getterType = draft.getterType;
    activity.planTime = draft.planTime;
    // An activity for custom groups alone reaches them only through its group ids.
    activity.groupIds = draft.groupIds;
    // Every class of the teacher goes out as none named, for a change as for a new one.
    activity.allClassesChosen = draft.allClassesChosen;
    if (draft.modify) {
        ActivityRequests::change(owner, draft.id.toInt(), activity, std::move(done), false);
        return;
    }
    // The compose screen tells the list once the activity is or may be there, whether the
    // answer said so or the look-up after a lost answer found it.
    ActivityRequests::publish(owner, activity, std::move(done), false);
}

// The compose screen's edit of an activity starts from this feature's detail (9/2, as sent).
void loadComposedActivity(QObject* owner, const QString& id, ComposeKinds::Loaded loaded)
{
    ActivityRequests::requestDetail(
        owner, id.toInt(), 1, [loaded](const Result<ActivityDetail>& detail) {
            if (detail.failed() || !detail.value || !detail.value->model) {
                loaded(false, {});
                return;
            }
            const DetailActivityModel& m = *detail.value->model;
            loaded(true, {{QStringLiteral("obj_type"), m.obj_type()},
                          {QStringLiteral("class_ids"), m.class_ids()},
                          {QStringLiteral("class_names"), m.class_names()},
                          {QStringLiteral("plan_time"), m.plan_time()},
                          {QStringLiteral("group_ids"), m.group_ids()},
                          {QStringLiteral("title"), m.title()},
                          {QStringLiteral("context"), m.context()},
                          {QStringLiteral("mes"), m.mes()},
                          {QStringLiteral("mes_pic"), m.mes_pic()}});
        });
}
} // namespace

void registerActivityScenes()
{
    ComposeKinds::setWrite(QStringLiteral("activity"), &writeComposedActivity);
    ComposeKinds::setLoad(QStringLiteral("activity"), &loadComposedActivity);
    // A new activity is an own row of the list under its title, with its text and plan time.
    ComposeKinds::setFind(
        QStringLiteral("activity"),
        [](QObject* owner, const ComposeDraft& d, const QDateTime& since,
           std::function<void(WriteFlow::Found)> answer) {
            ActivityDraft activity;
            activity.title = d.title;
            activity.context = d.text;
            activity.planTime = d.planTime;
            ActivityRequests::findPublished(owner, activity,
                                            d.publishedNow ? RecordSearch::Planned::Now
                                                           : RecordSearch::Planned::Chosen,
                                            since, std::move(answer));
        },
        QStringLiteral("发送成功"));
    ComposeKinds::setMadeId(QStringLiteral("activity"),
                            [](QObject* owner, const WriteResult& made, const QDateTime& since,
                               std::function<void(const QString&)> found) {
                                ActivityRequests::findMade(owner, made, since, [found](int id) {
                                    found(id > 0 ? QString::number(id) : QString());
                                });
                            });
    const QString board = QStringLiteral("ActivityCenterSB");
    Storyboard::registerScene(board, QStringLiteral("ActivityCenterViewController"),
                              [] { return new ActivityListScreen; });
    Storyboard::registerScene(board, QStringLiteral("ActivityDetailViewController"),
                              [] { return new ActivityDetailScreen; });
    Storyboard::registerScene(board, QStringLiteral("PublishActivityViewController"),
                              [] { return new PublishActivityScreen; });
    Storyboard::registerScene(board, QStringLiteral("EditerActivityViewController"),
                              [] { return new EditActivityScreen; });
    Storyboard::registerScene(board, QStringLiteral("ActivityChooseGradeViewController"),
                              [] { return new ActivityFormClassChooserScreen; });
}
