#include "messages/MessagesScenes.h"

#include "messages/CGParentsContactsMultipleChooseViewController.h"
#include "messages/InternalMessageListViewController.h"
#include "messages/ParentsContactsViewController.h"
#include "messages/SearchContactsViewController.h"
#include "messages/TeacherContactsMutipleChooseViewController.h"
#include "messages/TeacherContactsViewController.h"
#include "platform/Storyboard.h"

void registerMessagesScenes()
{
    Storyboard::registerScene(TeacherContactsViewController::kStoryboard,
                              TeacherContactsViewController::kIdentifier,
                              [] { return new TeacherContactsViewController; });
    Storyboard::registerScene(ParentsContactsViewController::kStoryboard,
                              ParentsContactsViewController::kIdentifier,
                              [] { return new ParentsContactsViewController; });
    Storyboard::registerScene(SearchContactsViewController::kStoryboard,
                              SearchContactsViewController::kIdentifier,
                              [] { return new SearchContactsViewController; });
    Storyboard::registerScene(TeacherContactsMutipleChooseViewController::kStoryboard,
                              TeacherContactsMutipleChooseViewController::kIdentifier,
                              [] { return new TeacherContactsMutipleChooseViewController; });
    Storyboard::registerScene(CGParentsContactsMultipleChooseViewController::kStoryboard,
                              CGParentsContactsMultipleChooseViewController::kIdentifier,
                              [] { return new CGParentsContactsMultipleChooseViewController; });
    Storyboard::registerScene(InternalMessageListViewController::kStoryboard,
                              InternalMessageListViewController::kIdentifier,
                              [] { return new InternalMessageListViewController; });
}
