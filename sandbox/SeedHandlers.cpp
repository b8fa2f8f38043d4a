#include "sandbox/SeedHandlers.h"

#include "sandbox/HandlerRegistry.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/AccountHandlers.h"
#include "sandbox/handlers/ActivityHandlers.h"
#include "sandbox/handlers/AttendanceHandlers.h"
#include "sandbox/handlers/AttendanceQueryHandlers.h"
#include "sandbox/handlers/ComposeHandlers.h"
#include "sandbox/handlers/ContactHandlers.h"
#include "sandbox/handlers/ConversationLog.h"
#include "sandbox/handlers/CrashReportHandlers.h"
#include "sandbox/handlers/DormitoryHandlers.h"
#include "sandbox/handlers/FenceHandlers.h"
#include "sandbox/handlers/FootprintHandlers.h"
#include "sandbox/handlers/GrowthHandlers.h"
#include "sandbox/handlers/HomeHandlers.h"
#include "sandbox/handlers/HomeworkHandlers.h"
#include "sandbox/handlers/IdentityHandlers.h"
#include "sandbox/handlers/LeaveHandlers.h"
#include "sandbox/handlers/LocationHandlers.h"
#include "sandbox/handlers/MessageHandlers.h"
#include "sandbox/handlers/NoticeHandlers.h"
#include "sandbox/handlers/SettingsHandlers.h"
#include "sandbox/handlers/StudyHandlers.h"
#include "sandbox/handlers/SummaryHandlers.h"
#include "sandbox/handlers/TerminalHandlers.h"
#include "sandbox/handlers/TerminalSettingsHandlers.h"
#include "sandbox/handlers/UnreadCounts.h"
#include "sandbox/handlers/VoiceHandlers.h"

#include <memory>

namespace sandbox
{

HandlerRegistry seedHandlerRegistry(std::shared_ptr<SandboxClock> clock, AvatarLookup avatars,
                                    AuthorizationLookup authorized)
{
    // One seed shared by every feature's handlers; it locks inside, since handlers run on the
    // server's threads and some of them change it (registration, password reset).
    const auto seed =
        std::make_shared<SeedData>(clock ? std::move(clock) : std::make_shared<SandboxClock>());
    // The message table notes each send; the conversation list reads the notes.
    const auto conversations = std::make_shared<ConversationLog>();
    // The home screens' unread counts; the features whose items are read count their own.
    const auto unread = std::make_shared<UnreadCounts>(SeedFiles::load(QStringLiteral("home")));
    // The conversation list names the terminals the terminal pairs hold.
    TerminalTables terminals = terminalTables(seed);
    HandlerRegistry registry;
    // The conversation list dates a terminal's row by the voice chat's latest message.
    VoiceTables voice = voiceTables(seed, terminals.bound, terminals.boundOf);
    registry.add(QStringLiteral("account"), accountHandlers(seed, avatars, std::move(authorized)));
    registry.add(QStringLiteral("activities"), activityHandlers(seed));
    registry.add(QStringLiteral("attendance"), attendanceHandlers(seed));
    registry.add(QStringLiteral("compose"), composeHandlers(seed));
    registry.add(QStringLiteral("crashReports"), crashReportHandlers());
    registry.add(QStringLiteral("attendanceQuery"), attendanceQueryHandlers(seed));
    registry.add(QStringLiteral("contacts"),
                 contactHandlers(seed, conversations, unread, terminals.heldBy, voice.lastVoiceOf));
    registry.add(QStringLiteral("dormitory"), dormitoryHandlers(seed));
    registry.add(QStringLiteral("fences"), fenceHandlers(seed));
    registry.add(QStringLiteral("footprints"), footprintHandlers(seed));
    registry.add(QStringLiteral("growth"), growthHandlers(seed, unread, avatars));
    registry.add(QStringLiteral("home"), homeHandlers(seed, unread, parentRightLookup()));
    registry.add(QStringLiteral("homework"), homeworkHandlers(seed, unread));
    registry.add(QStringLiteral("identity"), identityHandlers(seed));
    registry.add(QStringLiteral("messages"), messageHandlers(seed, conversations));
    registry.add(QStringLiteral("notices"), noticeHandlers(seed, unread));
    registry.add(QStringLiteral("leave"), leaveHandlers(seed));
    registry.add(QStringLiteral("location"), locationHandlers(seed));
    registry.add(QStringLiteral("settings"), settingsHandlers(seed));
    registry.add(QStringLiteral("summary"), summaryHandlers(seed));
    registry.add(QStringLiteral("study"), studyHandlers(seed, unread));
    registry.add(QStringLiteral("voice"), std::move(voice.handlers));
    registry.add(QStringLiteral("terminals"), std::move(terminals.handlers));
    registry.add(QStringLiteral("terminalSettings"), terminalSettingsHandlers(seed));
    return registry;
}

bool registerSeedHandlers(SandboxServer& server)
{
    // The handlers live in the server, so they may reach back into it.
    return seedHandlerRegistry(
               server.clock(), [&server](qint64 uid) { return server.avatarPath(uid); },
               [&server](qint64 uid) { return server.isAuthorized(uid); })
        .installInto(server);
}

} // namespace sandbox
