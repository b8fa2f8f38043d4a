#include "messages/ComposeScenes.h"

#include "messages/CGHomework_Subject_ViewController.h"
#include "messages/NotificationPubishVC.h"
#include "messages/PublishHomeworkVC.h"
#include "messages/PublishViewController.h"
#include "platform/Storyboard.h"

void registerComposeScenes()
{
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
