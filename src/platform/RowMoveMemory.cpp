/*
 * Keeps a queue of pictures of the rows, each with the time it appeared and gave way. willMove()
 * stores one, didMove() restarts its moment when the move ends, and a press is then compared with
 * the pictures still recent.
 */
#include "platform/RowMoveMemory.h"

#include <algorithm>
#include <chrono>

RowMoveMemory::RowMoveMemory()
    : m_clock([] {
          return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count());
      })
{
}

bool RowMoveMemory::isRecent(const Picture& picture) const
{
    return m_clock() - picture.gaveWayAt < kMomentMs;
}

void RowMoveMemory::forget()
{
    m_pictures.clear();
    m_shownSince = m_clock();
}

void RowMoveMemory::willMove(const std::function<ShownRows()>& shownNow)
{
    // Times only grow towards the back, so pruning can stop at the first recent picture.
    while (!m_pictures.empty() && !isRecent(m_pictures.front())) {
        m_pictures.pop_front();
    }
    const qint64 now = m_clock();
    // Before any move the start time is unknown: at 1000 it becomes 850, just long enough to count
    // as seen.
    m_pictures.push_back(Picture{shownNow(), m_shownSince.value_or(now - kGlanceMs), now});
    m_shownSince = now;
}

void RowMoveMemory::didMove()
{
    const qint64 now = m_clock();
    if (!m_pictures.empty()) {
        m_pictures.back().gaveWayAt = now;
    }
    m_shownSince = now;
}

bool RowMoveMemory::isInMoment() const
{
    return !m_pictures.empty() && isRecent(m_pictures.back());
}

bool RowMoveMemory::pressWasAimedElsewhere(const QPoint& point, const ShownRows& shownNow) const
{
    return std::any_of(m_pictures.begin(), m_pictures.end(), [&](const Picture& picture) {
        return isRecent(picture) && picture.gaveWayAt - picture.shownSince >= kGlanceMs &&
               !picture.shown.holdsTheSameAt(point, shownNow);
    });
}
