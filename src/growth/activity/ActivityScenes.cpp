#include "growth/activity/ActivityScenes.h"

#include "growth/activity/ActivityCenterViewController.h"
#include "growth/activity/ActivityChooseGradeViewController.h"
#include "growth/activity/ActivityConnector.h"
#include "growth/activity/ActivityDetailViewController.h"
#include "growth/activity/EditerActivityViewController.h"
#include "growth/activity/PublishActivityViewController.h"
#include "messages/ComposeKinds.h"
#include "platform/Storyboard.h"

namespace
{
// The compose screen's activity mode sends through this feature's builder.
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
    if (draft.modify) {
        ActivityConnector::change(owner, draft.id.toInt(), activity, std::move(done));
    } else {
        ActivityConnector::publish(owner, activity, std::move(done));
    }
}
} // namespace

void registerActivityScenes()
{
    ComposeKinds::setWrite(QStringLiteral("activity"), &writeComposedActivity);
    const QString board = QStringLiteral("ActivityCenterSB");
    Storyboard::registerScene(board, QStringLiteral("ActivityCenterViewController"),
                              [] { return new ActivityCenterViewController; });
    Storyboard::registerScene(board, QStringLiteral("ActivityDetailViewController"),
                              [] { return new ActivityDetailViewController; });
    Storyboard::registerScene(board, QStringLiteral("PublishActivityViewController"),
                              [] { return new PublishActivityViewController; });
    Storyboard::registerScene(board, QStringLiteral("EditerActivityViewController"),
                              [] { return new EditerActivityViewController; });
    Storyboard::registerScene(board, QStringLiteral("ActivityChooseGradeViewController"),
                              [] { return new ActivityChooseGradeViewController; });
}
