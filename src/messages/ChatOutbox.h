#pragma once
// Messages sent from this device until the service has judged them. Each is a row of the
// timeline: sending, then either done (the screen says what replaces the row) or failed with
// the failed mark, until the user taps the mark, which sends that row again and only that row.
// Writes are never retried by themselves, and a row whose answer was lost (the message may be
// stored) is not sent again before the service is asked whether it holds it, or, where it
// cannot be asked, the user has said to send again. While the service may still answer such a
// send (its exchange outlives the reply wait), a tap on the mark waits for that answer before it
// asks; and when that late answer comes, the service is asked by itself, so a stored message
// loses its mark. A chat lets several messages be on their way at
// once, each judged on its own; the forms' WriteFlow, with one write and one draft, does not
// fit that, so the chat's sends go through this queue instead.
#include "messages/ChatTimeline.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <vector>

class ChatOutbox : public QObject
{
    Q_OBJECT
public:
    enum State { Sent = 0, Sending = 1, Failed = 2 };
    // Sends one message and answers its judged result once; replies are tied to owner.
    using Send = std::function<void(QObject* owner, WriteBlock done)>;
    // Whether the service holds the message sent at sentAt; answers once while owner lives.
    using LookUp = std::function<void(QObject* owner, const QDateTime& sentAt,
                                      std::function<void(WriteFlow::Found found)> answer)>;

    // The queue's parent is the screen: replies after it is gone are dropped.
    ChatOutbox(ChatTimeline& timeline, QObject* parent = nullptr);

    // Appends frame as a row in the sending state and sends it. Answers the row's local id.
    // lookUp finds the message after a lost answer; without one the user is asked.
    quint64 post(MessageFrame frame, Send send, LookUp lookUp = {});
    // The user's tap on a failed row's mark. False when the row is not a failed one of ours.
    // A row whose answer was lost is looked up (or asked about) first: found, it ends as sent.
    bool resend(quint64 localId);
    State state(quint64 localId) const;
    // Whether the row's last send got no answer and nothing has settled it since: the message
    // may be stored. True while it is being looked up or asked about too.
    bool isUnsettled(quint64 localId) const;
    // The service was seen holding the row's message (a page of the conversation brought its
    // copy): the row ends as sent, as when a look-up finds it. Only for an unsettled row.
    bool found(quint64 localId);
    int count() const { return int(m_entries.size()); }

signals:
    // The row's frame shows its new state.
    void rowChanged(int row);
    // A send ended; a done row stays until the screen settles it in the timeline, a failed
    // one stays with its mark.
    void finished(quint64 localId, const WriteResult& result);

private:
    struct Entry {
        quint64 localId = 0;
        State state = Sending;
        Send send;
        LookUp lookUp;
        // The last send's answer was lost.
        bool unsettled = false;
        QDateTime sentAt;
        // The last send's exchange, which may outlive its answer.
        WriteExchanges write;
        // A look-up's miss is asked once more before the row goes again.
        bool confirmMiss = false;
    };
    Entry* entry(quint64 localId);
    void start(Entry& entry);
    void setState(quint64 localId, State state);
    // Asks the service whether it holds the row's message (or, without a look-up, the user
    // whether to send again); sendIfMissing: the user's tap, which sends it when it is not held.
    void lookUp(quint64 localId, bool sendIfMissing);
    // The last send's exchange has ended.
    void sendEnded(quint64 localId);
    void settle(quint64 localId, WriteFlow::Found found, bool sendIfMissing);
    void finish(quint64 localId, const WriteResult& result);

    ChatTimeline& m_timeline;
    std::vector<Entry> m_entries;
    quint64 m_nextLocalId = 1;
};
