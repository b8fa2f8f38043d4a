#include "messages/ChatOutbox.h"

#include <algorithm>

ChatOutbox::ChatOutbox(ChatTimeline& timeline, QObject* parent)
    : QObject(parent), m_timeline(timeline)
{
}

quint64 ChatOutbox::post(MessageFrame frame, Send send)
{
    const quint64 localId = m_nextLocalId++;
    frame.setSendState(Sending);
    m_timeline.appendLocal(std::move(frame), localId);
    m_entries.push_back({localId, Sending, std::move(send)});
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

bool ChatOutbox::resend(quint64 localId)
{
    Entry* e = entry(localId);
    if (!e || e->state != Failed) {
        return false;
    }
    setState(localId, Sending);
    start(*e);
    return true;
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
    // A copy: the answer may remove the entry while the send is still on the stack.
    const Send send = e.send;
    send(this, [this, localId](const WriteResult& result) {
        if (!entry(localId)) {
            return;
        }
        if (result.outcome == WriteOutcome::Done) {
            setState(localId, Sent);
            m_entries.erase(
                std::remove_if(m_entries.begin(), m_entries.end(),
                               [localId](const Entry& x) { return x.localId == localId; }),
                m_entries.end());
        } else {
            setState(localId, Failed);
        }
        emit finished(localId, result);
    });
}
