#pragma once
// The records a running service keeps of what clients sent: only the latest ones, so that a
// sandbox running for a whole session holds a bounded amount of memory.
#include <QList>

namespace sandbox
{

// Enough for any one test or screen visit to look back over; older records are let go.
constexpr qsizetype kRecordWindow = 512;

template <typename Record> void appendToWindow(QList<Record>& records, Record record)
{
    if (records.size() >= kRecordWindow) {
        records.remove(0, records.size() - kRecordWindow + 1);
    }
    records.append(std::move(record));
}

} // namespace sandbox
