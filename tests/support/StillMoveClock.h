#pragma once
// A list's moment after its rows moved, run on the test's clock: it stands still until the test
// lets a moment pass, so that whether a tap comes within it does not hang on the machine's speed.
#include "platform/RowMoveMemory.h"
#include "platform/TableView.h"

#include <chrono>
#include <memory>

namespace testsupport
{

class StillMoveClock
{
public:
    // Starts past the moments of the loads so far.
    explicit StillMoveClock(TableView* table)
    {
        *m_now = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
                     .count();
        passMoment();
        table->setMoveClock([now = m_now] { return *now; });
    }
    // The moment after the last move is over.
    void passMoment() { *m_now += 10 * RowMoveMemory::kMomentMs; }

private:
    std::shared_ptr<qint64> m_now = std::make_shared<qint64>(0);
};

} // namespace testsupport
