/*
 * Ties pairs of storyboard and scene name to factories for the terminal screens, so an opener
 * needs the two strings and not the screen's class. Registering builds no screen; a factory makes
 * a fresh one, without a parent, when it is called. The registration therefore has to run before
 * the first of these scenes is opened by name.
 */
#include "terminal/TerminalScenes.h"

#include "platform/Storyboard.h"
#include "terminal/binding/ManualTerminalEntryScreen.h"
#include "terminal/binding/NoTerminalScreen.h"
#include "terminal/binding/TerminalScannerScreen.h"
#include "terminal/classlist/PhoneListTerminalsScreen.h"
#include "terminal/list/MyTerminalsScreen.h"
#include "terminal/net/TerminalRequests.h"
#include "terminal/older/StudentCardPagesScreen.h"
#include "terminal/people/AddCaredChildScreen.h"
#include "terminal/people/CaredChildrenScreen.h"
#include "terminal/people/ChildProfileScreen.h"
#include "terminal/settings/SettingsScenes.h"
#include "terminal/voice/TerminalVoiceChatScreen.h"

void registerTerminalScenes()
{
    const QString setting = QStringLiteral("Setting");
    const QString main = QStringLiteral("Main");
    Storyboard::registerScene(setting, QStringLiteral("CGSetting_TerminalVC"),
                              [] { return new MyTerminalsScreen; });
    // ManualTerminalEntryScreen names this same pair in its goBindingTerminal segue, so a change
    // of either string has to be made there as well.
    Storyboard::registerScene(setting, QStringLiteral("CGSetting_MyAttentionPeopleVC"),
                              [] { return new CaredChildrenScreen; });
    Storyboard::registerScene(setting, QStringLiteral("CGSetting_addAttentionPeopleVC"),
                              [] { return new AddCaredChildScreen; });
    Storyboard::registerScene(setting, QStringLiteral("StudentMaterialVC"),
                              [] { return new ChildProfileScreen; });
    // Easy to mix up: this name opens the manual entry of a terminal, while the list of terminals
    // is CGSetting_TerminalVC above.
    Storyboard::registerScene(setting, QStringLiteral("MyTerminalVC"),
                              [] { return new ManualTerminalEntryScreen; });
    Storyboard::registerScene(setting, QStringLiteral("MyTerminalMain"),
                              [] { return new StudentCardPagesScreen; });
    Storyboard::registerScene(main, QStringLiteral("CGAddTerminalViewController"),
                              [] { return new TerminalScannerScreen; });
    Storyboard::registerScene(main, QStringLiteral("CGNotHaveTerminalViewController"),
                              [] { return new NoTerminalScreen; });
    Storyboard::registerScene(main, QStringLiteral("CGMainTerminalListViewController"),
                              [] { return new PhoneListTerminalsScreen; });

    // Voice chat with a terminal: opened by the map, the footprints, the conversation list and
    // push message type 17, with "imei" and "titleName" set, or the push payload as userinfo.
    Storyboard::registerScene(TerminalVoiceChatScreen::kStoryboard,
                              TerminalVoiceChatScreen::kIdentifier,
                              [] { return new TerminalVoiceChatScreen; });
    // The settings scenes and the read-backs have their own functions; calling them here lets one
    // call to registerTerminalScenes set up the whole feature.
    registerTerminalSettingsScenes();
    addTerminalPeopleReadBacks();
}
