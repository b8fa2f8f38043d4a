#pragma once
// Helpers shared by the test programs: waiting on conditions while the event loop runs.
#include <atomic>
#include <functional>

class QString;
class QWidget;

namespace testsupport
{
// Runs the event loop until pred() holds or timeoutMs passes; returns pred()'s last value.
// The cap only ends a run where the event never comes: a shared machine under load can take
// many times as long as an idle one, so it is generous.
bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 15000);
// Holds the calling thread (a sandbox handler's worker) until flag is set or capMs passes: how a
// test keeps the service from answering until the client has reached the state it checks.
void holdUntil(const std::atomic<bool>& flag, int capMs = 20000);
// Runs the event loop for about ms milliseconds (for checking that something does NOT happen).
void processEventsFor(int ms);
// Saves the widget's picture as <name>.png in the folder LUMAPOST_GRAB_DIR names, so that a
// person can look at a screen as a test leaves it; does nothing when the variable is unset.
void saveGrab(QWidget* widget, const QString& name);
// The web engine's own library frees some objects with a size that AddressSanitizer reports as
// a new-delete-type mismatch (inside the engine, not in our code): under the sanitizers the
// engine runs only when that check is off (ASAN_OPTIONS=new_delete_type_mismatch=0).
bool webEngineCannotRunHere();
} // namespace testsupport
