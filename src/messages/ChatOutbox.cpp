#include "messages/ChatOutbox.h"

#include "write/AnswerOnce.h"

#include <QPointer>

#include <algorithm>
#include <memory>

ChatOutbox::ChatOutbox(ChatTimeline& timeline, QObject* parent)
    : QObject(parent), m_timeline(timeline)
{
}

quint64 ChatOutbox::post(MessageFrame frame, Send send, LookUp lookUp)
{
    const quint64 localId = m_nextLocalId++;
    frame.setSendState(Sending);
    m_timeline.appendLocal(std::move(frame), localId);
    m_entries.push_back(
        {localId, Sending, std::move(send), std::move(lookUp), false, {}, {}, false});
    start(m_entries.back());
    return localId;
}

ChatOutbox::Entry* ChatOutbox::entry(quint64 localId)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [localId](const Entry& e) { return e.localId == localId; });
    return it == m_entries.end() ? nullptr : &*it;
}

ChatOutbox::State ChatOutbox::state(quint64 localId) const
{
    for (const Entry& e : m_entries) {
        if (e.localId == localId) {
            return e.state;
        }
    }
    return Sent;
}

bool ChatOutbox::isUnsettled(quint64 localId) const
{
    for (const Entry& e : m_entries) {
        if (e.localId == localId) {
            return e.unsettled;
        }
    }
    return false;
}

bool ChatOutbox::found(quint64 localId)
{
    const Entry* e = entry(localId);
    if (!e || !e->unsettled) {
        return false;
    }
    // A look-up or question still open for the row finds it gone and does nothing.
    finish(localId, WriteResult::done());
    return true;
}

bool ChatOutbox::resend(quint64 localId)
{
    Entry* e = entry(localId);
    if (!e || e->state != Failed) {
        return false;
    }
    setState(localId, Sending);
    if (!e->unsettled) {
        start(*e);
        return true;
    }
    if (e->write.isOpen()) {
        // Asked now, the service could answer before it takes the message it still holds:
        // the row waits for the held send's own end.
        // Run only while the outbox lives.
        e->write.whenEnded(this, [this, localId] {
            if (Entry* held = entry(localId)) {
                held->confirmMiss = held->write.endedUnanswered();
                lookUp(localId, true);
            }
        });
        return true;
    }
    lookUp(localId, true);
    return true;
}

void ChatOutbox::lookUp(quint64 localId, bool sendIfMissing)
{
    Entry* e = entry(localId);
    if (!e) {
        return;
    }
    QPointer<ChatOutbox> self(this);
    if (!e->lookUp) {
        WriteFlow::askToSendAgain([self, localId, sendIfMissing](bool again) {
            if (self) {
                self->settle(localId, again ? WriteFlow::Found::No : WriteFlow::Found::Unknown,
                             sendIfMissing);
            }
        });
        return;
    }
    // A look-up whose request was dropped never answers: then it could not ask, and the row
    // gets its mark back.
    const LookUp ask = e->lookUp;
    ask(this, e->sentAt,
        answerOnce<WriteFlow::Found>(
            [self, localId, sendIfMissing](const WriteFlow::Found& found) {
                if (self) {
                    self->settle(localId, found, sendIfMissing);
                }
            },
            WriteFlow::Found::Unknown));
}

void ChatOutbox::sendEnded(quint64 localId)
{
    Entry* e = entry(localId);
    // Only a send that outlived its reply wait and still shows its mark: a tap waiting for it
    // asks for itself, and an answer in time said what it had to.
    if (!e || e->state != Failed || !e->unsettled || !e->lookUp || !e->write.wasKept()) {
        return;
    }
    e->confirmMiss = e->write.endedUnanswered();
    setState(localId, Sending);
    lookUp(localId, false);
}

void ChatOutbox::settle(quint64 localId, WriteFlow::Found found, bool sendIfMissing)
{
    Entry* e = entry(localId);
    if (!e || e->state != Sending) {
        return;
    }
    if (found == WriteFlow::Found::No && e->lookUp && std::exchange(e->confirmMiss, false)) {
        // The first answer after a silence: the service is asked once more before anything
        // goes (a user who said to send again has decided).
        lookUp(localId, sendIfMissing);
        return;
    }
    switch (found) {
    case WriteFlow::Found::Yes:
        finish(localId, WriteResult::done());
        break;
    case WriteFlow::Found::No:
        e->unsettled = false;
        if (sendIfMissing) {
            start(*e);
        } else {
            // Not stored: the mark stays, and a tap sends the message without asking.
            setState(localId, Failed);
        }
        break;
    case WriteFlow::Found::Unknown:
        // Nothing was sent: the row keeps its mark for another tap.
        setState(localId, Failed);
        break;
    }
}

void ChatOutbox::setState(quint64 localId, State state)
{
    if (Entry* e = entry(localId)) {
        e->state = state;
    }
    const int row = m_timeline.rowOfLocal(localId);
    if (row >= 0) {
        m_timeline.frame(row).setSendState(state);
        emit rowChanged(row);
    }
}

void ChatOutbox::start(Entry& e)
{
    const quint64 localId = e.localId;
    e.sentAt = QDateTime::currentDateTime();
    // A copy: the answer may remove the entry while the send is still on the stack.
    const Send send = e.send;
    // The answer may come twice: the time-out's, then the service's late one, which settles a
    // row still marked (a group send has no look-up to settle it otherwise).
    const WriteExchanges write = WriteExchanges::send(
        [&] {
            send(this, [this, localId](const WriteResult& result) {
                Entry* sent = entry(localId);
                if (!sent) {
                    return;
                }
                if (sent->state == Failed &&
                    (!sent->unsettled || result.outcome == WriteOutcome::Uncertain)) {
                    return; // a late answer says something only of a row left unsettled
                }
                sent->unsettled = result.outcome == WriteOutcome::Uncertain;
                sent->confirmMiss = sent->write.endedUnanswered();
                finish(localId, result);
            });
        },
        // The screen tells a failed send ("发送失败"): no alert of the request layer's besides.
        {true, true, {}, false});
    if (Entry* sent = entry(localId)) {
        sent->write = write;
        write.whenEnded(this, [this, localId] { sendEnded(localId); });
    }
}

void ChatOutbox::finish(quint64 localId, const WriteResult& result)
{
    if (result.outcome == WriteOutcome::Done) {
        setState(localId, Sent);
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [localId](const Entry& x) { return x.localId == localId; }),
                        m_entries.end());
    } else {
        setState(localId, Failed);
    }
    emit finished(localId, result);
}
