#include "growth/activity/PublishActivityScreen.h"

#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "session/SelectionMarks.h"
#include "write/WriteFlow.h"

PublishActivityScreen::PublishActivityScreen(QWidget* parent) : ActivityFormScreen(parent) {}

void PublishActivityScreen::viewDidLoad()
{
    ActivityFormScreen::viewDidLoad();
    // Whatever became of a publish the service may or may not have taken, the list shows it.
    flow()->onUncertain([](const WriteResult&) {
        NotificationCenter::defaultCenter().postNotification(QStringLiteral("publishSuccess"));
    });
    // An activity sent twice is two: after a lost answer the list is asked first for this one.
    flow()->createsRecord(
        [this](std::function<void(WriteFlow::Found)> answer) {
            ActivityRequests::findPublished(this, draft({}), RecordSearch::Planned::Chosen,
                                            flow()->lookUpSince(), std::move(answer));
        },
        QStringLiteral("发送成功"));
    loadCustomGroups({});
}

void PublishActivityScreen::sendWrite(const ActivityDraft& draft, WriteBlock done)
{
    ActivityRequests::publish(this, draft, std::move(done));
}

void PublishActivityScreen::afterDone()
{
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("publishSuccess"));
    SelectionMarks::recoverInitialState();
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}
