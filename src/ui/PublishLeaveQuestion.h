#pragma once
// What a publishing screen asks before back leaves it. A post never sent is simply not
// published; one whose last send went out and got no answer may already be on the service, and
// the teacher leaving it is told so rather than that it was not published. A press that waits
// for an earlier write is spoken of too: whether leaving drops it or lets it go on. The question
// follows what it speaks of: once that changes (the late answer came, the press went), it says
// what holds now, and goes when leaving would lose nothing, leaving the screen as it is.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class AlertView;
class WriteFlow;

class PublishLeaveQuestion : public QObject
{
    Q_OBJECT
public:
    // What becomes of a press that waits for an earlier write when its screen is left.
    enum class WaitingPress { None, GoesOn, Dropped };
    // What leaving would leave behind.
    struct Stake {
        // The form holds what was never sent.
        bool unpublished = false;
        // The last send went out and got no answer: it may have been taken.
        bool mayBeOnService = false;
        WaitingPress press = WaitingPress::None;
        // Both at once: the worse press.
        Stake& operator|=(const Stake& other);
    };
    // What leaving flow's screen would leave behind of its writes: a last send of unknown
    // outcome (a deletion leaves nothing: the row is there or not), and a press that waits.
    static Stake stakeOf(const WriteFlow* flow);
    // The question for stake; empty where leaving loses nothing and risks nothing (a press that
    // goes on as pressed is spoken of only beside something else to ask).
    static QString message(const Stake& stake);

    // Asks about screen what stake answers now (the question goes with the screen); leave runs
    // on "退出" while the screen is still there. Nothing is asked, and nullptr comes back, when
    // the stake holds nothing to ask. While the question shows, review() reads the stake again.
    static PublishLeaveQuestion* ask(QObject* screen, std::function<Stake()> stake,
                                     std::function<void()> leave);
    // A form that always asks before it leaves (what it holds is not published otherwise):
    // mayBeOnService tells whether its last send may have been taken; flow's waiting press is
    // spoken of as above, and the question follows flow.
    static PublishLeaveQuestion* askAboutForm(QObject* screen, WriteFlow* flow,
                                              std::function<bool()> mayBeOnService,
                                              std::function<void()> leave);

    // Reads the stake again on every change of flow's state while the question shows.
    PublishLeaveQuestion* follow(WriteFlow* flow);
    // Reads the stake again (once, after the events now queued): the question goes where there
    // is nothing left to ask, and says what holds where that changed.
    void review();

private:
    PublishLeaveQuestion(QObject* screen, std::function<Stake()> stake,
                         std::function<void()> leave);
    void show();
    void reviewNow();

    std::function<Stake()> m_stake;
    std::function<void()> m_leave;
    QString m_text;
    QPointer<AlertView> m_view;
    bool m_located = false;
    bool m_reviewQueued = false;
};
