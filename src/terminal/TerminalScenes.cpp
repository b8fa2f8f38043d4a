#include "terminal/TerminalScenes.h"

#include "platform/Storyboard.h"
#include "terminal/binding/CGAddTerminalViewController.h"
#include "terminal/binding/CGNotHaveTerminalViewController.h"
#include "terminal/binding/MyTerminalVC.h"
#include "terminal/classlist/CGMainTerminalListViewController.h"
#include "terminal/list/CGSetting_TerminalVC.h"
#include "terminal/older/MyTerminalMain.h"
#include "terminal/people/CGSetting_MyAttentionPeopleVC.h"
#include "terminal/people/CGSetting_addAttentionPeopleVC.h"
#include "terminal/people/StudentMaterialVC.h"
#include "terminal/settings/SettingsScenes.h"
#include "terminal/voice/CGChatWithTerminalViewController.h"

void registerTerminalScenes()
{
    const QString setting = QStringLiteral("Setting");
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(setting, QStringLiteral("CGSetting_TerminalVC"),
                              [] { return new CGSetting_TerminalVC; });
    Storyboard::registerScene(setting, QStringLiteral("CGSetting_MyAttentionPeopleVC"),
                              [] { return new CGSetting_MyAttentionPeopleVC; });
    Storyboard::registerScene(setting, QStringLiteral("CGSetting_addAttentionPeopleVC"),
                              [] { return new CGSetting_addAttentionPeopleVC; });
    Storyboard::registerScene(setting, QStringLiteral("StudentMaterialVC"),
                              [] { return new StudentMaterialVC; });
    Storyboard::registerScene(setting, QStringLiteral("MyTerminalVC"),
                              [] { return new MyTerminalVC; });
    Storyboard::registerScene(setting, QStringLiteral("MyTerminalMain"),
                              [] { return new MyTerminalMain; });
    Storyboard::registerScene(main, QStringLiteral("CGAddTerminalViewController"),
                              [] { return new CGAddTerminalViewController; });
    Storyboard::registerScene(main, QStringLiteral("CGNotHaveTerminalViewController"),
                              [] { return new CGNotHaveTerminalViewController; });
    Storyboard::registerScene(main, QStringLiteral("CGMainTerminalListViewController"),
                              [] { return new CGMainTerminalListViewController; });

    // Voice chat with a terminal: opened by the map, the footprints, the conversation list and
    // push message type 17, with "imei" and "titleName" set, or the push payload as userinfo.
    Storyboard::registerScene(CGChatWithTerminalViewController::kStoryboard,
                              CGChatWithTerminalViewController::kIdentifier,
                              [] { return new CGChatWithTerminalViewController; });
    registerTerminalSettingsScenes();
}
