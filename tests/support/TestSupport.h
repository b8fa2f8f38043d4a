#pragma once
// Helpers shared by the test programs: waiting on conditions while the event loop runs.
#include <functional>

namespace testsupport
{
// Runs the event loop until pred() holds or timeoutMs passes; returns pred()'s last value.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 5000);
// Runs the event loop for about ms milliseconds (for checking that something does NOT happen).
void processEventsFor(int ms);
} // namespace testsupport
