#include "messages/ChatOutbox.h"

#include "messages/MessageFrame.h"
#include "net/Client.h"
#include "write/AnswerOnce.h"
#include "write/PressJournal.h"

#include <QCryptographicHash>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace
{
// The queues kept for their chats, by subject; main thread only.
QHash<QString, ChatOutbox*>& keptQueues()
{
    static QHash<QString, ChatOutbox*> queues;
    return queues;
}
} // namespace

ChatOutbox::ChatOutbox(ChatTimeline& timeline, QObject* parent)
    : QObject(parent), m_timeline(&timeline), m_attached{&timeline}
{
}

ChatOutbox::ChatOutbox(QString subject) : m_subject(std::move(subject)), m_kept(true) {}

ChatOutbox::~ChatOutbox()
{
    if (m_kept && keptQueues().value(m_subject) == this) {
        keptQueues().remove(m_subject);
    }
}

ChatOutbox* ChatOutbox::of(const QString& subject)
{
    ChatOutbox*& queue = keptQueues()[subject];
    if (!queue) {
        // No parent: it lives on when the chat that made it closes.
        queue = new ChatOutbox(subject);
    }
    return queue;
}

void ChatOutbox::attach(ChatTimeline& timeline)
{
    // A chat opened over another of the same conversation follows the queue until it closes.
    m_attached.removeAll(&timeline);
    m_attached.append(&timeline);
    m_timeline = &timeline;
    for (const Entry& e : m_entries) {
        MessageFrame frame;
        frame.setMessageDetail(e.shown);
        frame.setSendState(e.state);
        timeline.appendLocal(std::move(frame), e.localId);
    }
}

void ChatOutbox::detach(ChatTimeline& timeline)
{
    m_attached.removeAll(&timeline);
    m_timeline = m_attached.isEmpty() ? nullptr : m_attached.last();
    releaseIfIdle();
}

void ChatOutbox::releaseIfIdle()
{
    if (!m_kept || m_timeline || !m_entries.empty()) {
        return;
    }
    if (keptQueues().value(m_subject) == this) {
        keptQueues().remove(m_subject);
    }
    // Later: this may run inside one of its own answers.
    deleteLater();
}

quint64 ChatOutbox::post(MessageFrame frame, Message message, Send send, LookUp lookUp)
{
    return add(std::move(frame), std::move(message), std::move(send), std::move(lookUp), false);
}

quint64 ChatOutbox::showLastRunSend(MessageFrame frame, Message message, Send send, LookUp lookUp)
{
    return add(std::move(frame), std::move(message), std::move(send), std::move(lookUp), true);
}

QStringList ChatOutbox::lastRunTextsNotShown() const
{
    QStringList texts;
    if (m_subject.isEmpty()) {
        return texts;
    }
    for (const PressJournal::Entry& sent : PressJournal::shared().lastRunEntries(m_subject)) {
        const bool shown =
            std::any_of(m_entries.cbegin(), m_entries.cend(),
                        [&sent](const Entry& e) { return printOf(e.message) == sent.print; });
        if (!sent.shown.isEmpty() && !shown && printOf({sent.shown, {}, {}}) == sent.print &&
            !texts.contains(sent.shown)) {
            texts.append(sent.shown);
        }
    }
    return texts;
}

QList<ChatOutbox::WaitingText> ChatOutbox::lastRunWaitingNotShown() const
{
    QList<WaitingText> texts;
    if (m_subject.isEmpty()) {
        return texts;
    }
    for (const PressJournal::Entry& waiting : PressJournal::shared().lastRunWaiting(m_subject)) {
        const bool shown =
            std::any_of(m_entries.cbegin(), m_entries.cend(),
                        [&waiting](const Entry& e) { return e.pressed == waiting.order; });
        if (!shown && printOf({waiting.shown, {}, {}}) == waiting.print) {
            texts.append({waiting.shown, waiting.order});
        }
    }
    return texts;
}

quint64 ChatOutbox::resumeWaiting(MessageFrame frame, Message message, Send send, LookUp lookUp,
                                  quint64 pressed)
{
    return add(std::move(frame), std::move(message), std::move(send), std::move(lookUp), false,
               pressed);
}

quint64 ChatOutbox::add(MessageFrame frame, Message message, Send send, LookUp lookUp,
                        bool restored, quint64 pressed)
{
    const quint64 localId = m_nextLocalId++;
    frame.setSendState(Sending);
    Entry e;
    e.localId = localId;
    e.message = std::move(message);
    e.shown = frame.messageDetail().value_or(MessageDetailModel());
    e.send = std::move(send);
    e.lookUp = std::move(lookUp);
    e.restored = restored;
    e.pressed = pressed;
    e.resumed = pressed != 0;
    if (m_timeline) {
        m_timeline->appendLocal(std::move(frame), localId);
    }
    m_entries.push_back(std::move(e));
    start(m_entries.back());
    return localId;
}

ChatOutbox::Entry* ChatOutbox::entry(quint64 localId)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [localId](const Entry& e) { return e.localId == localId; });
    return it == m_entries.end() ? nullptr : &*it;
}

const ChatOutbox::Entry* ChatOutbox::entry(quint64 localId) const
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [localId](const Entry& e) { return e.localId == localId; });
    return it == m_entries.end() ? nullptr : &*it;
}

ChatOutbox::State ChatOutbox::state(quint64 localId) const
{
    const Entry* e = entry(localId);
    return e ? e->state : Sent;
}

bool ChatOutbox::isUnsettled(quint64 localId) const
{
    const Entry* e = entry(localId);
    return e && e->unsettled;
}

std::vector<ChatOutbox::Pending> ChatOutbox::pending() const
{
    std::vector<Pending> rows;
    rows.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        rows.push_back({e.localId, e.message, e.state, e.unsettled, e.wentOut,
                        !e.wentOut && !e.lastRun.isEmpty()});
    }
    return rows;
}

QString ChatOutbox::printOf(const Message& message)
{
    const QString said = message.picture.isNull() ? QStringLiteral("text\n") + message.text
                                                  : QStringLiteral("picture\n") + message.picture;
    return QString::fromLatin1(
        QCryptographicHash::hash(said.toUtf8(), QCryptographicHash::Sha1).toHex());
}

bool ChatOutbox::lastRunShown(const Message& content, const QDateTime& at)
{
    if (m_subject.isEmpty()) {
        return false;
    }
    const WriteExchanges lastRun = WriteExchanges::lastRunWith(m_subject, printOf(content));
    const qint64 sent = lastRun.firstSentAtMs();
    // An older message of the same words is no copy of that send.
    if (!lastRun.isOpen() ||
        (at.isValid() && sent > 0 &&
         at < QDateTime::fromMSecsSinceEpoch(sent).addSecs(-kClockSlackSecs))) {
        return false;
    }
    // A row that stands for it ends as sent as it ends (lastRunEnded).
    lastRun.settleLastRun({true, QString(), true});
    return true;
}

bool ChatOutbox::found(quint64 localId)
{
    const Entry* e = entry(localId);
    if (!e || (!e->wentOut && e->lastRun.isEmpty()) || (e->state == Failed && !e->unsettled)) {
        return false;
    }
    const WriteExchanges lastRun = e->lastRun;
    // An answer, look-up or question still open for the row finds it gone and does nothing.
    finish(localId, WriteResult::done());
    // The last run's send it stood for has landed.
    lastRun.settleLastRun({true, QString(), true});
    return true;
}

bool ChatOutbox::resend(quint64 localId)
{
    Entry* e = entry(localId);
    if (e && e->restored) {
        // The user asks for a row shown again after a restart (its text typed again, or its
        // mark tapped): it goes if the last run's send did not land.
        e->restored = false;
        e->typedAgain = true;
    }
    if (!e || e->state != Failed) {
        return false;
    }
    if (!e->unsettled) {
        start(*e);
        return true;
    }
    setState(localId, Sending);
    // The row's redraw may have run code of the screen's: the entry is looked up again.
    e = entry(localId);
    if (e && e->write.isOpen()) {
        // Asked now, the service could answer before it takes the message it still holds:
        // the row waits for the held send's own end.
        e->lookingUp = true;
        e->write.whenEnded(this, [this, localId] {
            if (Entry* held = entry(localId); held && held->lookingUp) {
                held->lookingUp = false;
                held->confirmMiss = held->write.endedUnanswered();
                lookUp(localId, true);
            }
        });
        return true;
    }
    lookUp(localId, true);
    return true;
}

void ChatOutbox::start(Entry& row)
{
    const quint64 localId = row.localId;
    const quint64 attempt = ++row.attempt;
    setState(localId, Sending);
    // The row's redraw may have run code of the screen's: the entry is looked up again.
    Entry* e = entry(localId);
    if (!e) {
        return;
    }
    if (!std::exchange(e->lastRunChecked, true) && !e->wentOut && !m_subject.isEmpty()) {
        // After a restart: the same message as a send the last run left open may be that one
        // (typed again, as it was not shown yet), which the service may still take.
        e->lastRun = WriteExchanges::lastRunWith(m_subject, printOf(e->message));
        if (e->lastRun.isOpen()) {
            standForLastRun(*e);
            return;
        }
        e->lastRun = WriteExchanges();
    }
    // Sent now, it could be stored before a message of the chat sent earlier that the service
    // still holds: the chat would read in another order than it was written. The rows that
    // wait for their turn stand among the open writes for the writers elsewhere; here the row
    // before it that waits goes first.
    WriteExchanges earlier =
        m_subject.isEmpty() ? WriteExchanges() : WriteExchanges::openTo(m_subject);
    std::shared_ptr<OpenExchange> before;
    for (const Entry& other : m_entries) {
        if (other.localId == localId) {
            break;
        }
        if (other.placeholder && other.placeholder->isOpen()) {
            before = other.placeholder;
        }
    }
    for (const Entry& other : m_entries) {
        if (other.placeholder) {
            earlier = earlier.without(other.placeholder);
        }
    }
    // Pressed before the restart, after a send of the last run that may still land.
    if (e->resumed && !m_subject.isEmpty()) {
        earlier.join(WriteExchanges::lastRunTo(m_subject));
    }
    if (before || earlier.isOpen()) {
        noteWaiting(*e);
        const auto again = [this, localId, attempt] {
            Entry* waiting = entry(localId);
            if (waiting && waiting->attempt == attempt && waiting->state == Sending &&
                !waiting->lookingUp) {
                // Once more through the check: a message that went in between goes first.
                start(*waiting);
            }
        };
        if (before) {
            before->whenEnded(this, [again](const OpenExchange&) { again(); });
        } else {
            earlier.whenEnded(this, again);
        }
        return;
    }
    sendNow(*e);
}

void ChatOutbox::noteWaiting(Entry& row)
{
    if (row.placeholder) {
        return;
    }
    row.placeholder = OpenExchange::placeholder();
    const QString print = printOf(row.message);
    row.placeholder->setPrint(print);
    // A row of the last run's waiting press goes as that press; only a text shows again after
    // a restart.
    if (!row.pressed && !m_subject.isEmpty()) {
        row.pressed = PressJournal::shared().noteWaiting(
            m_subject, PressJournal::Kind::Record, {}, row.placeholder, print,
            row.message.picture.isNull() ? row.message.text : QString());
    }
}

void ChatOutbox::standForLastRun(Entry& e)
{
    const quint64 localId = e.localId;
    // Looked for from when the last run sent it; its outcome is unknown until then.
    const qint64 sent = e.lastRun.firstSentAtMs();
    e.sentAt = sent > 0 ? QDateTime::fromMSecsSinceEpoch(sent)
                        : QDateTime::currentDateTime().addMSecs(-PressJournal::boundMs());
    e.unsettled = true;
    if (e.lookUp) {
        e.lastRun.whenEnded(this, [this, localId] { lastRunEnded(localId); });
        emit waitsForLastRun(localId);
    } else if (e.restored) {
        // A group send has nothing to look it up by: shown again, it stays on its way while
        // the last run's send may land, and what became of it is told once it can no longer.
        e.lastRun.whenEnded(this, [this, localId] { lastRunEnded(localId); });
        return;
    }
    // Without a look-up (a group send typed again), the user is asked now. A row shown again
    // after a restart is sent only at the user's tap.
    lookUp(localId, !e.restored);
}

void ChatOutbox::awaitLastRun(quint64 localId)
{
    Entry* e = entry(localId);
    if (!e) {
        return;
    }
    const quint64 mark = ++m_awaitSerial;
    e->awaiting = mark;
    // The service may take the last run's send any moment: it is asked again a while later,
    // and at once when that send can no longer land (lastRunEnded).
    QTimer::singleShot(WriteFlow::lastRunLookUpIntervalMs(), this, [this, localId, mark] {
        if (Entry* waiting = entry(localId); waiting && waiting->awaiting == mark) {
            waiting->awaiting = 0;
            lookUp(localId, !waiting->restored);
        }
    });
}

void ChatOutbox::lastRunEnded(quint64 localId)
{
    Entry* e = entry(localId);
    if (!e || e->wentOut) {
        return;
    }
    if (e->lastRun.answered()) {
        // Shown as landed: the row was that message.
        finish(localId, WriteResult::done());
        return;
    }
    if (!e->lookUp) {
        if (e->typedAgain) {
            // The user sent it again meanwhile: asked now whether to, as it may have landed.
            lookUp(localId, true);
            return;
        }
        // Nothing can tell whether it landed: not told failed, it keeps the mark of a send of
        // unknown outcome, whose tap asks before it sends again.
        setState(localId, Failed);
        emit finished(localId, WriteResult::uncertain());
        return;
    }
    // It can no longer land: a miss of the first look-up after that is asked once more before
    // the row goes.
    e->confirmMiss = true;
    if (std::exchange(e->awaiting, 0) != 0) {
        lookUp(localId, !e->restored);
    }
}

void ChatOutbox::sendNow(Entry& e)
{
    const quint64 localId = e.localId;
    const quint64 attempt = e.attempt;
    e.sentAt = QDateTime::currentDateTime();
    e.wentOut = true;
    e.unsettled = false;
    e.confirmMiss = false;
    e.lastRun = WriteExchanges();
    // It waited as this press, which it now is: its own exchanges stand for it from here.
    const std::shared_ptr<OpenExchange> stoodFor = std::exchange(e.placeholder, nullptr);
    const quint64 pressed = std::exchange(e.pressed, 0);
    // A copy: the answer may remove the entry while the send is still on the stack.
    const Send send = e.send;
    const QString print = printOf(e.message);
    // A text is remembered as the row shows it, to show it so again after a restart.
    const QString shown = e.message.picture.isNull() ? e.message.text : QString();
    emit sending(localId);
    QPointer<ChatOutbox> self(this);
    // The answer may come twice: the time-out's, then the service's late one.
    auto block = answerThenLate<WriteResult>(
        [self, localId, attempt](const WriteResult& result) {
            if (self) {
                self->answered(localId, attempt, result);
            }
        },
        [self, localId, attempt](const WriteResult& result) {
            if (self) {
                self->answeredLate(localId, attempt, result);
            }
        },
        // A request dropped unanswered may have reached the service.
        [self, localId, attempt] {
            if (self) {
                self->answered(localId, attempt, WriteResult::uncertain());
            }
        });
    // The chat tells every outcome itself: no alert of the request layer's besides.
    // Remembered with what it says, so that after a restart the same message is known for it.
    const WriteExchanges write = WriteExchanges::send(
        [&] { send(this, std::move(block)); },
        {true, true, m_subject, false, print, {}, shown, PressJournal::Kind::Record, pressed});
    if (Entry* sent = entry(localId); sent && sent->attempt == attempt) {
        sent->write = write;
        write.whenEnded(this, [this, localId, attempt] { sendEnded(localId, attempt); });
    }
    // The row after it that waited for it now waits for its send.
    if (stoodFor) {
        stoodFor->withdraw();
    }
}

void ChatOutbox::answered(quint64 localId, quint64 attempt, const WriteResult& result)
{
    Entry* e = entry(localId);
    if (!e || e->attempt != attempt || e->state != Sending || e->lookingUp) {
        return;
    }
    if (result.outcome != WriteOutcome::Uncertain) {
        finish(localId, result);
        return;
    }
    e->unsettled = true;
    const bool open = e->write.isOpen();
    emit leftOpen(localId);
    // Still open, the service may answer it yet: the row stays on its way until it does, or
    // until the exchange ends without an answer.
    if (!open) {
        if (Entry* ended = entry(localId);
            ended && ended->attempt == attempt && !ended->lookingUp) {
            settleUnanswered(*ended);
        }
    }
}

void ChatOutbox::answeredLate(quint64 localId, quint64 attempt, const WriteResult& result)
{
    Entry* e = entry(localId);
    // A late answer says something only of a row whose first answer left it open.
    if (!e || e->attempt != attempt || !e->unsettled || e->lookingUp ||
        result.outcome == WriteOutcome::Uncertain) {
        return;
    }
    e->unsettled = false;
    finish(localId, result);
}

void ChatOutbox::sendEnded(quint64 localId, quint64 attempt)
{
    Entry* e = entry(localId);
    // Only a send whose answer was lost and that nothing has settled since: an answer in time
    // said what it had to, and a late one came before the end.
    if (!e || e->attempt != attempt || e->state != Sending || !e->unsettled || e->lookingUp) {
        return;
    }
    settleUnanswered(*e);
}

void ChatOutbox::settleUnanswered(Entry& e)
{
    e.confirmMiss = e.write.endedUnanswered();
    if (e.lookUp) {
        lookUp(e.localId, false);
        return;
    }
    // Nothing to ask: the row gets its mark, and its tap asks the user.
    setState(e.localId, Failed);
    emit finished(e.localId, WriteResult::uncertain());
}

void ChatOutbox::lookUp(quint64 localId, bool sendIfMissing)
{
    Entry* e = entry(localId);
    if (!e) {
        return;
    }
    e->lookingUp = true;
    setState(localId, Sending);
    e = entry(localId);
    if (!e) {
        return;
    }
    QPointer<ChatOutbox> self(this);
    if (!e->lookUp) {
        WriteFlow::askToSendAgain([self, localId, sendIfMissing](bool again) {
            if (!self) {
                return;
            }
            if (again) {
                self->settle(localId, WriteFlow::Found::No, sendIfMissing);
                return;
            }
            // The user chose to send nothing: the mark stays, with nothing more to say.
            if (Entry* asked = self->entry(localId); asked && asked->lookingUp) {
                asked->lookingUp = false;
                self->setState(localId, Failed);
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

void ChatOutbox::settle(quint64 localId, WriteFlow::Found found, bool sendIfMissing)
{
    Entry* e = entry(localId);
    if (!e || !e->lookingUp) {
        return;
    }
    // A look-up asked before the user typed the text again answers the user's press too.
    sendIfMissing = sendIfMissing || e->typedAgain;
    e->lookingUp = false;
    if (found == WriteFlow::Found::No && e->lookUp && std::exchange(e->confirmMiss, false)) {
        // The first answer after a silence: the service is asked once more before anything
        // goes (a user who said to send again has decided).
        lookUp(localId, sendIfMissing);
        return;
    }
    // Standing for the last run's send, which may still land: not found, or not learnt, it
    // stays on its way and is asked again.
    if (found != WriteFlow::Found::Yes && e->lookUp && !e->wentOut && e->lastRun.isOpen()) {
        awaitLastRun(localId);
        return;
    }
    switch (found) {
    case WriteFlow::Found::Yes: {
        const WriteExchanges lastRun = e->lastRun;
        finish(localId, WriteResult::done());
        // The last run's send it stood for has landed.
        lastRun.settleLastRun({true, QString(), true});
        break;
    }
    case WriteFlow::Found::No:
        e->unsettled = false;
        if (sendIfMissing) {
            start(*e);
        } else {
            // Not stored: the mark stays, and a tap sends the message without asking.
            finish(localId, WriteResult::refused());
        }
        break;
    case WriteFlow::Found::Unknown:
        // Nothing was sent, and nothing learnt: the row keeps its mark, and its tap looks for
        // it again.
        setState(localId, Failed);
        emit finished(localId, WriteResult::uncertain());
        break;
    }
}

void ChatOutbox::setState(quint64 localId, State state)
{
    if (Entry* e = entry(localId)) {
        e->state = state;
    }
    const int row = m_timeline ? m_timeline->rowOfLocal(localId) : -1;
    if (row >= 0) {
        m_timeline->frame(row).setSendState(state);
        emit rowChanged(row);
    }
}

void ChatOutbox::finish(quint64 localId, const WriteResult& result)
{
    if (const Entry* e = entry(localId); e && result.outcome != WriteOutcome::Uncertain) {
        // What the service made of the text is known: a restart does not show it on its way.
        e->write.setVerdict({result.isDone(), result.message, true});
    }
    if (result.outcome == WriteOutcome::Done) {
        setState(localId, Sent);
        if (const Entry* e = entry(localId); e && e->placeholder) {
            // Settled without going: it waits for nothing any more.
            e->placeholder->withdraw();
        }
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [localId](const Entry& x) { return x.localId == localId; }),
                        m_entries.end());
    } else {
        setState(localId, Failed);
    }
    emit finished(localId, result);
    if (result.outcome == WriteOutcome::Done) {
        releaseIfIdle();
    }
}
