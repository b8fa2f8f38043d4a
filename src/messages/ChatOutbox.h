#pragma once
// Messages sent from this device until the service has judged them. Each is a row of the
// timeline: on its way, then either done (the screen says what replaces the row) or failed with
// the failed mark, until the user taps the mark, which sends that row again and only that row.
// Writes are never retried by themselves. A send whose answer did not come in its wait stays on
// its way while the service may still answer it (its exchange outlives the reply wait): its late
// answer settles it, and when the exchange ends without one, the service is asked whether it
// holds the message (a group send, which has nothing to ask, gets its mark, and its tap asks the
// user). A row whose outcome stayed unknown is not sent again before the service was asked, or
// the user said to send again. The messages of one chat go in the order they were sent: each
// waits for the still open exchange of the one before it. A chat lets several messages be on
// their way at once, each judged on its own; the forms' WriteFlow, with one write and one draft,
// does not fit that, so the chat's sends go through this queue instead.
//
// A message that waits for its turn is noted in the journal too, with what it says: a text still
// waiting as the program ends shows on its way in its chat after the restart and goes in its
// turn, after the last run's sends to the chat that may still land; it never went, so nothing
// of it can be stored already. A send is remembered over a restart with a print of what it
// says (PressJournal). After a
// restart nothing waits for the last run's sends: another message goes at once. The same message
// sent again (typed again, as it was not shown yet) may be the last run's, which the service may
// still take: its row stands for that send, on its way, and is looked for at once, again now and
// then while that send may land, and once more when it no longer can; it goes only after that
// confirmed miss. Found, or shown by a page of the conversation, it ends as sent.
//
// The queue of a chat outlives the chat screen: a message sent and left by back goes on, and
// the chat opened again shows it on its way, or with its mark, until it is settled.
#include "messages/ChatTimeline.h"
#include "messages/MessageDetailModel.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <functional>
#include <vector>

class MessageFrame;

class ChatOutbox : public QObject
{
    Q_OBJECT
public:
    enum State { Sent = 0, Sending = 1, Failed = 2 };
    // Sends one message and answers its judged result, then its late answer where the first
    // left it open; replies are tied to owner.
    using Send = std::function<void(QObject* owner, WriteBlock done)>;
    // Whether the service holds the message sent at sentAt (for a row that stands for the last
    // run's send, when that one went); answers once while owner lives.
    using LookUp = std::function<void(QObject* owner, const QDateTime& sentAt,
                                      std::function<void(WriteFlow::Found found)> answer)>;

    // What a row carries: its text, or its picture's address (the text then null); and the
    // newest message of the conversation shown when it was sent: its copy is newer than that.
    struct Message {
        QString text;
        QString picture;
        QString bound;
    };
    // How far a copy's time on the service's clock may lie before the moment this device sent
    // it, for clocks that disagree.
    static constexpr int kClockSlackSecs = 600;
    // A row of the queue, as a chat shows it.
    struct Pending {
        quint64 localId = 0;
        Message message;
        State state = Sending;
        bool unsettled = false;
        // It has gone out at least once (else it waits for the message before it, or stands for
        // the last run's send of it).
        bool wentOut = false;
        // It stands for a send of the same message that the last run left open.
        bool forLastRun = false;
    };

    // A queue of its own for this timeline (its parent ties it to a screen): it keeps no order
    // with other senders and is nobody else's.
    explicit ChatOutbox(ChatTimeline& timeline, QObject* parent = nullptr);
    ~ChatOutbox() override;

    // The queue of the chat that writes to subject (WriteSubject::of("chat", ...)), made when
    // there is none. It is kept while a chat shows it or a message of it is unsettled.
    static ChatOutbox* of(const QString& subject);
    QString subject() const { return m_subject; }

    // Shows the queue's rows below the timeline's rows and follows them there until detach.
    void attach(ChatTimeline& timeline);
    // The timeline's chat has gone: rows on their way go on without it.
    void detach(ChatTimeline& timeline);

    // Appends frame as a row on its way and sends it once the messages before it ended.
    // Answers the row's local id. lookUp finds the message after a lost answer; without one
    // the user is asked.
    quint64 post(MessageFrame frame, Message message, Send send, LookUp lookUp = {});
    // The texts the last run sent to this chat whose answer may still come, and that no row
    // shows yet: after a restart they show again (showLastRunSend), on their way.
    QStringList lastRunTextsNotShown() const;
    // A row on its way for the last run's send of message: looked for now and then while that
    // send may land, it ends as sent when found; not found once it can no longer land, it gets
    // its mark, and only the user's tap sends it. Without a look-up (a group send) it stays on
    // its way until that send can no longer land, and then keeps the mark as of unknown
    // outcome (finished uncertain): its tap asks before it sends again.
    quint64 showLastRunSend(MessageFrame frame, Message message, Send send, LookUp lookUp);
    // A text the last run's user pressed that was still waiting for its turn as that run
    // ended, and that no row shows yet: pressed, the press in the journal it goes as.
    struct WaitingText {
        QString text;
        quint64 pressed = 0;
    };
    QList<WaitingText> lastRunWaitingNotShown() const;
    // A row on its way for such a text: it goes in its turn, once the last run's sends to the
    // chat can no longer land after it.
    quint64 resumeWaiting(MessageFrame frame, Message message, Send send, LookUp lookUp,
                          quint64 pressed);
    // The user's tap on a failed row's mark. False when the row is not a failed one of ours.
    // A row whose outcome is unknown is looked up (or asked about) first: found, it ends as sent.
    // On a row that shows the last run's send again, the user's press: it goes if that send
    // did not land.
    bool resend(quint64 localId);
    State state(quint64 localId) const;
    // Whether the row's last send got no answer and nothing has settled it since: the message
    // may be stored. True while it waits for its late answer or is looked up too.
    bool isUnsettled(quint64 localId) const;
    // The service was seen holding the row's message (a page of the conversation brought its
    // copy): the row ends as sent, as when a look-up finds it. Only for a row that went out and
    // is not known to have failed.
    bool found(quint64 localId);
    // The rows not sent yet, oldest first.
    std::vector<Pending> pending() const;
    // The service shows an own message of this content (its text, or its picture), dated at
    // by its clock: a send of it that the last run left open, and that went not long before,
    // has landed; a row that stands for it ends as sent. True when there was one.
    bool lastRunShown(const Message& content, const QDateTime& at);
    // What a message says, as its send is remembered over a restart.
    static QString printOf(const Message& message);
    int count() const { return int(m_entries.size()); }

signals:
    // The row's frame shows its new state.
    void rowChanged(int row);
    // The row's message goes out now.
    void sending(quint64 localId);
    // Its answer did not come in its wait: the row stays on its way while the service may still
    // answer; it ends (finished) with the late answer or once the service was asked.
    void leftOpen(quint64 localId);
    // The row is the same message as a send the last run left open, which may still land: it
    // stays on its way, looked for, until that send's outcome is known.
    void waitsForLastRun(quint64 localId);
    // A send ended: done (a done row stays until the screen settles it in the timeline),
    // refused (the service refused it, or does not hold it after all: the row has its mark), or
    // uncertain (what became of it could not be learnt: the row has its mark, and a tap asks).
    void finished(quint64 localId, const WriteResult& result);

private:
    struct Entry {
        quint64 localId = 0;
        State state = Sending;
        Message message;
        // The row as it was first shown, for a chat that shows the queue again.
        MessageDetailModel shown;
        Send send;
        LookUp lookUp;
        bool unsettled = false;
        bool wentOut = false;
        bool lookingUp = false;
        QDateTime sentAt;
        // The last send's exchange, which may outlive its answer.
        WriteExchanges write;
        // A look-up's miss is asked once more before anything goes again.
        bool confirmMiss = false;
        // Counts the row's sends: an answer of an earlier one says nothing any more.
        quint64 attempt = 0;
        // Whether the last run's open sends were asked for one of the same message.
        bool lastRunChecked = false;
        // The last run's open sends of the same message, which the row stands for.
        WriteExchanges lastRun;
        // Set while the row waits to be looked for again (its timer's mark).
        quint64 awaiting = 0;
        // It shows a send of the last run again, which the user did not press in this run.
        bool restored = false;
        // Such a row whose text the user typed again: it goes if that send did not land.
        bool typedAgain = false;
        // While it waits for its turn: what stands for it among the chat's open writes, so that
        // a row after it waits for it too, and its press in the journal (kept over a quit).
        std::shared_ptr<OpenExchange> placeholder;
        quint64 pressed = 0;
        // Pressed in the last run, it waited for its turn as that run ended: it goes after the
        // last run's sends that may still land.
        bool resumed = false;
    };

    explicit ChatOutbox(QString subject);
    quint64 add(MessageFrame frame, Message message, Send send, LookUp lookUp, bool restored,
                quint64 pressed = 0);
    Entry* entry(quint64 localId);
    const Entry* entry(quint64 localId) const;
    // Sends the row once the exchanges of the chat's earlier messages have ended.
    void start(Entry& row);
    // The row waits for its turn: it stands among the chat's open writes, and in the journal.
    void noteWaiting(Entry& row);
    void sendNow(Entry& entry);
    void answered(quint64 localId, quint64 attempt, const WriteResult& result);
    void answeredLate(quint64 localId, quint64 attempt, const WriteResult& result);
    // The send's exchange has ended.
    void sendEnded(quint64 localId, quint64 attempt);
    // After an exchange that ended without an answer: the service is asked, where it can be.
    void settleUnanswered(Entry& entry);
    void setState(quint64 localId, State state);
    // Asks the service whether it holds the row's message (or, without a look-up, the user
    // whether to send again); sendIfMissing: the user's tap, which sends it when it is not held.
    void lookUp(quint64 localId, bool sendIfMissing);
    void settle(quint64 localId, WriteFlow::Found found, bool sendIfMissing);
    void finish(quint64 localId, const WriteResult& result);
    // The row is the same message as a send of the last run's that may still land: it stands
    // for it and is looked for now.
    void standForLastRun(Entry& entry);
    // A miss while that send may still land: looked for again a while later.
    void awaitLastRun(quint64 localId);
    // That send has ended: landed (it was found or shown), or it can no longer land.
    void lastRunEnded(quint64 localId);
    // A kept queue that no chat shows and that holds nothing goes.
    void releaseIfIdle();

    // The timeline that shows the queue, the last of those attached.
    ChatTimeline* m_timeline = nullptr;
    QList<ChatTimeline*> m_attached;
    QString m_subject;
    // Kept for its subject, beyond the chats that show it.
    bool m_kept = false;
    std::vector<Entry> m_entries;
    quint64 m_nextLocalId = 1;
    quint64 m_awaitSerial = 0;
};
