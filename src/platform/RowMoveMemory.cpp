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

void RowMoveMemory::willMove(const std::function<ShownRows()>& shownNow)
{
    while (!m_pictures.empty() && !isRecent(m_pictures.front())) {
        m_pictures.pop_front();
    }
    m_pictures.push_back(Picture{shownNow(), m_clock()});
}

void RowMoveMemory::didMove()
{
    if (!m_pictures.empty()) {
        m_pictures.back().gaveWayAt = m_clock();
    }
}

bool RowMoveMemory::isInMoment() const
{
    return !m_pictures.empty() && isRecent(m_pictures.back());
}

bool RowMoveMemory::pressWasAimedElsewhere(const QPoint& point, const ShownRows& shownNow) const
{
    return std::any_of(m_pictures.begin(), m_pictures.end(), [&](const Picture& picture) {
        return isRecent(picture) && !picture.shown.holdsTheSameAt(point, shownNow);
    });
}
