/*
 * Keeps m_frames and m_local as parallel vectors: an insert, append or erase has to touch both at
 * the same index, or rows would take each other's state. Pages go through unseen, which filters
 * them and records their ids, then through insert at the top or just under the last stored row.
 * Rows sent from here join at the bottom until removeLocal erases them or keepLocal turns their
 * tag to 0.
 */
#include "messages/ChatTimeline.h"

#include <algorithm>
#include <iterator>

std::vector<ChatTimeline::Stored> ChatTimeline::unseen(std::vector<Stored> page)
{
    std::vector<Stored> fresh;
    fresh.reserve(page.size());
    for (Stored& row : page) {
        // Rows without an id cannot be matched; they are taken as they come.
        if (!row.id.isEmpty()) {
            // An id is recorded as soon as its row is accepted, so ids a, b, a within one page
            // come out as a, b.
            if (m_ids.contains(row.id)) {
                continue;
            }
            m_ids.insert(row.id);
        }
        fresh.push_back(std::move(row));
    }
    return fresh;
}

void ChatTimeline::insert(size_t at, std::vector<Stored> rows)
{
    std::vector<MessageFrame> frames;
    frames.reserve(rows.size());
    for (Stored& row : rows) {
        frames.push_back(std::move(row.frame));
    }
    m_frames.insert(m_frames.begin() + std::ptrdiff_t(at), std::make_move_iterator(frames.begin()),
                    std::make_move_iterator(frames.end()));
    m_local.insert(m_local.begin() + std::ptrdiff_t(at), frames.size(), 0);
}

int ChatTimeline::prependOlder(std::vector<Stored> page)
{
    std::vector<Stored> fresh = unseen(std::move(page));
    const int added = int(fresh.size());
    insert(0, std::move(fresh));
    return added;
}

int ChatTimeline::mergeNewer(std::vector<Stored> page)
{
    std::vector<Stored> fresh = unseen(std::move(page));
    const int added = int(fresh.size());
    // With tags 0, 0, 7 the last stored row is 1 and the page goes in at 2, above local row 7.
    // With no stored row, -1 + 1 puts it at the top.
    insert(size_t(lastStoredRow() + 1), std::move(fresh));
    return added;
}

void ChatTimeline::appendLocal(MessageFrame frame, quint64 localId)
{
    m_frames.push_back(std::move(frame));
    m_local.push_back(localId);
}

int ChatTimeline::rowOfLocal(quint64 localId) const
{
    // 0 tags stored rows, so a search for it would let removeLocal erase one of them.
    if (localId == 0) {
        return -1;
    }
    // Rows on their way sit at the bottom.
    for (int i = size() - 1; i >= 0; --i) {
        if (m_local[size_t(i)] == localId) {
            return i;
        }
    }
    return -1;
}

quint64 ChatTimeline::localIdOfRow(int row) const
{
    return row >= 0 && row < size() ? m_local[size_t(row)] : 0;
}

void ChatTimeline::removeLocal(quint64 localId)
{
    const int row = rowOfLocal(localId);
    if (row < 0) {
        return;
    }
    m_frames.erase(m_frames.begin() + row);
    m_local.erase(m_local.begin() + row);
}

void ChatTimeline::keepLocal(quint64 localId)
{
    const int row = rowOfLocal(localId);
    if (row < 0) {
        return;
    }
    // Rows below it are still on their way, so it becomes the last stored row where it is.
    m_local[size_t(row)] = 0;
}

int ChatTimeline::lastStoredRow() const
{
    for (int i = size() - 1; i >= 0; --i) {
        if (m_local[size_t(i)] == 0) {
            return i;
        }
    }
    return -1;
}

void ChatTimeline::clear()
{
    m_frames.clear();
    m_local.clear();
    // Ids left behind would make unseen drop the same messages when they are loaded again.
    m_ids.clear();
}
