#pragma once
// A like the user turns on and off with one button (an activity's, a growth record's). A press
// asks for the opposite of what the button shows at that moment, and the write carries that
// wish: a like and an unlike of one thing go in the order pressed (writesTo), and each answer,
// also a late one, sets the state it asked for (never flips it again). A press made while an
// earlier like or unlike of the same thing may still land (its exchange is open, or its answer
// never came) waits for it, then asks the service what it holds: a wish already met is shown
// and not sent again (the service would refuse a like of a liked thing), any other goes.
#include "write/WriteFlow.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class LikeToggle : public QObject
{
    Q_OBJECT
public:
    // Sends the like (on) or the unlike and answers the builder's judged result.
    using Send = std::function<void(bool on, WriteBlock done)>;
    // Asks the service whether the user likes the thing now; answers nothing when it could not
    // be asked (the request layer has said so).
    using Read = std::function<void(std::function<void(std::optional<bool> liked)> answer)>;
    // The state the service holds now: the button and the count follow it. Called again with a
    // state already shown, it changes nothing.
    using Apply = std::function<void(bool liked)>;

    // parent: the screen (or the operation) that owns the toggle and ties its answers.
    LikeToggle(QObject* parent, std::function<QString()> subject, Send send, Read read,
               Apply apply);

    // The write flow, for the screen's checks, notices and binding.
    WriteFlow& flow() { return *m_flow; }
    // A press on a button that shows `shown`. False when it was ignored (a like on its way).
    bool press(bool shown);
    // A press is on its way: sent, waiting for an earlier write, or asking the service.
    bool isBusy() const { return m_flow->isInFlight() || m_reading; }
    // The screen that pressed has gone: a like on its way still lands, but its answer is
    // dropped and nothing is told; a press still asking the service, or waiting to, sends
    // nothing.
    void abandon();

signals:
    // A press that asked the service ended without sending: its wish was met (liked is the
    // state it holds), or the service could not be asked (none).
    void endedWithoutSending(std::optional<bool> liked);

private:
    void readThenSend(bool wanted);

    WriteFlow* m_flow;
    std::function<QString()> m_subject;
    Read m_read;
    Apply m_apply;
    bool m_wanted = false;
    bool m_reading = false;
};
