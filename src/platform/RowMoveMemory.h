#pragma once
// What a table showed before the program moved its rows (a reload, a refresh header shown or
// hidden, the offset set by code), and when each such picture gave way. For a short moment after
// a move a press may still be the tap the user aimed at what stood there before: when it meets
// something else now, it must not be taken for a tap on that.
#include "platform/ShownRows.h"

#include <QPoint>
#include <QtGlobal>
#include <deque>
#include <functional>
#include <optional>

class RowMoveMemory
{
public:
    // How long after a move a press counts as aimed before it. A tap already on its way when the
    // rows jump cannot be stopped: it takes about a quarter of a second to see the jump at all,
    // and a finger that has set off lands some hundreds of milliseconds later (taps seen landing
    // on the wrong row came 0.6 s after the move). Later than this the new rows have been seen
    // and a tap is aimed at them. A press held back costs one more tap; a longer moment would
    // leave the list deaf after every load.
    static constexpr qint64 kMomentMs = 700;
    // What stood for less than this was never aimed at: nobody reacts to a sight that quickly
    // (a refresh header that shows and goes again at once, say).
    static constexpr qint64 kGlanceMs = 150;

    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;

    RowMoveMemory();
    // Tests give a clock of their own.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    qint64 now() const { return m_clock(); }

    // The program is about to move the rows: what they show now gives way now. Several changes
    // made before the screen is drawn again are one move (the caller calls this once for them).
    void willMove(const std::function<ShownRows()>& shownNow);
    // The move is over (a glide may take a while): the moment starts now.
    void didMove();
    // The user moved the rows themselves (they scrolled or pulled them): what shows is what they
    // see, and nothing before it counts.
    void forget();

    bool isInMoment() const;
    // Whether a press at point, on the thing shown there now, may have been aimed at another
    // thing that stood there in a picture that gave way within the moment.
    bool pressWasAimedElsewhere(const QPoint& point, const ShownRows& shownNow) const;

private:
    struct Picture {
        ShownRows shown;
        qint64 shownSince = 0;
        qint64 gaveWayAt = 0;
    };
    bool isRecent(const Picture& picture) const;

    Clock m_clock;
    std::deque<Picture> m_pictures; // oldest first
    // Since when the rows show what they show now; long ago until the first move.
    std::optional<qint64> m_shownSince;
};
