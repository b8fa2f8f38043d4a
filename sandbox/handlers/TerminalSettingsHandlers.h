#pragma once
// A terminal's settings on the service: its phone lists (7/5 to 7/8, saved with 7/14 to
// 7/17), hands-free (7/19) and list counts (7/49), silent periods (7/25, 7/26), alarms (7/21,
// 7/22), both lists' switches (7/34), drop-alert periods (7/54 to 7/57), partners (7/50, 7/53,
// 7/66), its own number (7/63), the bell (7/67, 7/58) and reminders (7/59 to 7/62). Every
// terminal starts from seed/terminal_settings.json on first use and keeps its own changes.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable terminalSettingsHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
