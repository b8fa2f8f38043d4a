#include "growth/activity/PublishActivityScreen.h"

#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "session/SelectionMarks.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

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
    // Written on after a lost answer that then lands, the form becomes the editor of the
    // activity the earlier press made: its next press changes it.
    flow()->whenMadeUnderChange(WriteFlow::MadeUnderChange::Editor,
                                [this](const WriteResult& made, std::function<void(bool)> done) {
                                    ActivityRequests::findMade(this, made, flow()->lookUpSince(),
                                                               [this, done](int id) {
                                                                   m_madeId = id;
                                                                   done(id > 0);
                                                               });
                                });
    // Its change goes after the earlier writes to that activity.
    flow()->writesTo([this] {
        return m_madeId > 0
                   ? WriteSubject::of(QStringLiteral("activity"), QString::number(m_madeId))
                   : QString();
    });
    loadCustomGroups({});
}

void PublishActivityScreen::sendWrite(const ActivityDraft& draft, WriteBlock done)
{
    if (m_madeId > 0) {
        ActivityRequests::change(this, m_madeId, draft, std::move(done));
        return;
    }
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
