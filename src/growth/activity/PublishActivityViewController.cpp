#include "growth/activity/PublishActivityViewController.h"

#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "session/JDTools.h"
#include "write/WriteFlow.h"

PublishActivityViewController::PublishActivityViewController(QWidget* parent)
    : ActivityFormViewController(parent)
{
}

void PublishActivityViewController::viewDidLoad()
{
    ActivityFormViewController::viewDidLoad();
    // Whatever became of a publish the service may or may not have taken, the list shows it.
    flow()->onUncertain([](const WriteResult&) {
        NotificationCenter::defaultCenter().postNotification(QStringLiteral("publishSuccess"));
    });
    loadCustomGroups({});
}

void PublishActivityViewController::sendWrite(const ActivityDraft& draft, WriteBlock done)
{
    ActivityConnector::publish(this, draft, std::move(done));
}

void PublishActivityViewController::afterDone()
{
    NotificationCenter::defaultCenter().postNotification(QStringLiteral("publishSuccess"));
    JDTools::recoverInitialState();
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}
