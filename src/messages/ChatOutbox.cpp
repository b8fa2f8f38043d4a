#include "messages/ChatOutbox.h"

#include <QCoreApplication>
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
    m_entries.push_back({localId, Sending, std::move(send), std::move(lookUp), false, {}});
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
    QPointer<ChatOutbox> self(this);
    if (e->lookUp) {
        // A look-up whose request was dropped never answers: then it could not ask, and the
        // row gets its mark back.
        struct Answer {
            QPointer<ChatOutbox> outbox;
            quint64 localId = 0;
            bool given = false;
            ~Answer()
            {
                // It may go on a worker: the answer is posted to the main thread.
                if (!given && QCoreApplication::instance()) {
                    QMetaObject::invokeMethod(
                        QCoreApplication::instance(),
                        [outbox = outbox, id = localId] {
                            if (outbox) {
                                outbox->settle(id, WriteFlow::Found::Unknown);
                            }
                        },
                        Qt::QueuedConnection);
                }
            }
        };
        auto answer = std::make_shared<Answer>();
        answer->outbox = self;
        answer->localId = localId;
        const LookUp lookUp = e->lookUp;
        lookUp(this, e->sentAt, [answer](WriteFlow::Found found) {
            if (answer->given) {
                return;
            }
            answer->given = true;
            if (answer->outbox) {
                answer->outbox->settle(answer->localId, found);
            }
        });
    } else {
        WriteFlow::askToSendAgain([self, localId](bool again) {
            if (self) {
                self->settle(localId, again ? WriteFlow::Found::No : WriteFlow::Found::Unknown);
            }
        });
    }
    return true;
}

void ChatOutbox::settle(quint64 localId, WriteFlow::Found found)
{
    Entry* e = entry(localId);
    if (!e || e->state != Sending) {
        return;
    }
    switch (found) {
    case WriteFlow::Found::Yes:
        finish(localId, WriteResult::done());
        break;
    case WriteFlow::Found::No:
        e->unsettled = false;
        start(*e);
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
    send(this, [this, localId](const WriteResult& result) {
        Entry* sent = entry(localId);
        if (!sent) {
            return;
        }
        sent->unsettled = result.outcome == WriteOutcome::Uncertain;
        finish(localId, result);
    });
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
