#include "messages/ComposeScenes.h"

#include "messages/CGHomework_Subject_ViewController.h"
#include "messages/CGNotificationNetwork.h"
#include "messages/ComposeKinds.h"
#include "messages/NotificationPubishVC.h"
#include "messages/PublishHomeworkVC.h"
#include "messages/PublishViewController.h"
#include "platform/Storyboard.h"

namespace
{

// The notice kind is this folder's own; the activity kind is loaded and sent by the activity
// feature once it registers.
void registerComposeKinds()
{
    ComposeKinds::setLoad(QStringLiteral("notice"),
                          [](QObject* owner, const QString& id, ComposeKinds::Loaded loaded) {
                              CGNotificationNetwork::notification_networkWithEdit(
                                  owner, id, [loaded](bool ok, const NotificationDetailsModel& m) {
                                      if (!ok) {
                                          loaded(false, {});
                                          return;
                                      }
                                      loaded(true, {{QStringLiteral("obj_type"), m.obj_type},
                                                    {QStringLiteral("class_ids"), m.class_ids},
                                                    {QStringLiteral("group_ids"), m.group_ids},
                                                    {QStringLiteral("title"), m.title},
                                                    {QStringLiteral("context"), m.context},
                                                    {QStringLiteral("mes"), m.mes},
                                                    {QStringLiteral("mes_pic"), m.mes_pic}});
                                  });
                          });
    ComposeKinds::setWrite(
        QStringLiteral("notice"), [](QObject* owner, const ComposeDraft& d, WriteBlock done) {
            CGNotificationNetwork::notification_networkByPublishWith_isModifyNotification(
                owner, d.modify, d.modify ? d.id : QString(), d.text, d.classIds, d.groupIds, d.sms,
                d.planTime, d.pictures.urlText(), d.getterType != 0, d.title, std::move(done));
        });
}

} // namespace

void registerComposeScenes()
{
    registerComposeKinds();
    Storyboard::registerScene(PublishViewController::storyboardName(),
                              PublishViewController::identifier(),
                              [] { return new PublishViewController(); });
    Storyboard::registerScene(PublishHomeworkVC::storyboardName(), PublishHomeworkVC::identifier(),
                              [] { return new PublishHomeworkVC(); });
    Storyboard::registerScene(CGHomework_Subject_ViewController::storyboardName(),
                              CGHomework_Subject_ViewController::identifier(),
                              [] { return new CGHomework_Subject_ViewController(); });
    Storyboard::registerScene(NotificationPubishVC::storyboardName(),
                              NotificationPubishVC::identifier(),
                              [] { return new NotificationPubishVC(); });
}
