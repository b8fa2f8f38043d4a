/*
 * Treats the exchanges opened by one send as a single write: send collects them, marks them with a
 * print, hands them to PressJournal and hooks their ends to the alert and reload notices. The
 * journal lookups build the same kind of handle from exchanges already held there, so questions
 * such as isOpen or answered work alike on both. Handles hold shared pointers: a copy, or a subset
 * made by without or sending, sees the same exchanges change state. Membership goes by pointer,
 * not by print or subject.
 */
#include "write/WriteExchanges.h"

#include "net/Client.h"
#include "net/RequestCapture.h"
#include "platform/Dispatch.h"
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/UnsettledWrites.h"

#include <QPointer>
#include <algorithm>

WriteExchanges WriteExchanges::send(const std::function<void()>& sendNow, Options options)
{
    return send(sendNow, std::move(options), QString());
}

// The exchanges are known only after sendNow has run inside the scope, so marking, journalling and
// hooking all follow that block.
WriteExchanges WriteExchanges::send(const std::function<void()>& sendNow, Options options,
                                    const QString& print)
{
    WriteExchanges write;
    if (RequestCapture::isCapturing()) {
        // A write open to several things, asked what it would send: its requests are taken, but
        // sent later they would no longer be listed under those things.
        RequestCapture::markNested();
    }
    // A send within another write's send (a write open to several things) is listed in the outer
    // one too: the outer one alone announces the exchange's end, once.
    const bool outermost = Client::shareInstance().writeScope() == nullptr;
    // Declared outside the block because the journal needs it after the watch is gone. It stays
    // empty when a capture is already running, since no watch is made then.
    QList<QVariantMap> requests;
    {
        OpenExchange::Scope scope(options.tellsLostAnswer, options.takesLateAnswer);
        // What it sends is kept with it: a state set may have to go again as it went.
        std::optional<RequestCapture> watch;
        if (!RequestCapture::isCapturing()) {
            watch.emplace(RequestCapture::Mode::Watch);
        }
        sendNow();
        // Taken while the scope still stands, because the scope is what gathered them.
        write.m_exchanges = scope.exchanges();
        if (watch) {
            requests = watch->params();
        }
    }
    // The print goes on before the journal gets the exchanges, so they arrive there already
    // marked.
    for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(write.m_exchanges)) {
        exchange->setPrint(print);
    }
    PressJournal::shared().add(options, write.m_exchanges, requests);
    if (!options.subject.isEmpty()) {
        for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(write.m_exchanges)) {
            // An answer to a write tells what the service holds of the thing: an alert that told
            // an earlier write's answer was lost no longer holds.
            exchange->whenEnded(nullptr, [subject = options.subject](const OpenExchange& ended) {
                // An end without an answer says nothing about what the service holds, so an
                // earlier alert stays.
                if (ended.state() == OpenExchange::State::Answered) {
                    UnknownOutcomeAlert::answered(subject);
                }
            });
        }
    }
    // With a send inside a send, the inner one returns here and the outer hooks the shared
    // exchange below; hooking in both would announce one end twice.
    if (!outermost) {
        return write;
    }
    for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(write.m_exchanges)) {
        // Its sender was told the outcome is unknown when the reply wait ran out; what the
        // lists loaded since may have been read before the write landed.
        exchange->whenEnded(nullptr, [](const OpenExchange& ended) {
            if (ended.wasKept()) {
                UnsettledWrites::ended();
            }
        });
    }
    return write;
}

WriteExchanges WriteExchanges::send(const std::function<void()>& sendNow)
{
    return send(sendNow, Options{});
}

// The handle is a snapshot: an exchange the journal takes on later does not join it.
WriteExchanges WriteExchanges::openTo(const QString& subject)
{
    WriteExchanges write;
    write.m_exchanges = PressJournal::shared().open(subject);
    return write;
}

WriteExchanges WriteExchanges::openUnder(const QString& subject)
{
    WriteExchanges write;
    write.m_exchanges = PressJournal::shared().openUnder(subject);
    return write;
}

WriteExchanges WriteExchanges::openWith(const QString& subject, const QString& print)
{
    WriteExchanges write;
    write.m_exchanges = PressJournal::shared().openWith(subject, print);
    return write;
}

WriteExchanges WriteExchanges::lastRunTo(const QString& subject)
{
    WriteExchanges write;
    write.m_exchanges = PressJournal::shared().lastRunTo(subject);
    return write;
}

// An empty recordPrint gives an empty write; otherwise it would match exchanges sent without a
// print.
WriteExchanges WriteExchanges::lastRunWith(const QString& subject, const QString& recordPrint)
{
    WriteExchanges write;
    if (recordPrint.isEmpty()) {
        return write;
    }
    for (const std::shared_ptr<OpenExchange>& exchange :
         PressJournal::shared().lastRunTo(subject)) {
        if (exchange->print() == recordPrint) {
            write.m_exchanges.append(exchange);
        }
    }
    return write;
}

// An exchange from the last run that has already ended does not count.
bool WriteExchanges::holdsLastRun() const
{
    return std::any_of(
        m_exchanges.cbegin(), m_exchanges.cend(),
        [](const std::shared_ptr<OpenExchange>& e) { return e->isOpen() && e->isFromLastRun(); });
}

// False when nothing is open, and false as soon as one open exchange belongs to this run.
bool WriteExchanges::onlyLastRunOpen() const
{
    return holdsLastRun() && std::none_of(m_exchanges.cbegin(), m_exchanges.cend(),
                                          [](const std::shared_ptr<OpenExchange>& e) {
                                              return e->isOpen() && !e->isFromLastRun();
                                          });
}

void WriteExchanges::settleLastRun(const OpenExchange::Verdict& verdict) const
{
    for (const std::shared_ptr<OpenExchange>& exchange : m_exchanges) {
        if (exchange->isOpen() && exchange->isFromLastRun()) {
            // The verdict is set before the end, so that whoever hears the end can already read
            // it.
            exchange->setVerdict(verdict);
            exchange->endHere(true);
        }
    }
}

// An empty print selects nothing, because writes sent without one all carry an empty print and
// would look the same.
WriteExchanges WriteExchanges::sending(const QString& print) const
{
    WriteExchanges same;
    for (const std::shared_ptr<OpenExchange>& exchange : m_exchanges) {
        if (!print.isEmpty() && exchange->print() == print) {
            same.m_exchanges.append(exchange);
        }
    }
    return same;
}

// Ended exchanges are ignored: with print A open and print B ended, asking for A gives true. The
// isOpen check keeps a write with nothing open from passing, since all_of would hold for it.
bool WriteExchanges::allSend(const QString& print) const
{
    return isOpen() && std::all_of(m_exchanges.cbegin(), m_exchanges.cend(),
                                   [&print](const std::shared_ptr<OpenExchange>& e) {
                                       return !e->isOpen() || e->print() == print;
                                   });
}

// Zero means no send time is known, both for an exchange and for the result: times 0, 900 and 400
// give 400.
qint64 WriteExchanges::firstSentAtMs() const
{
    qint64 first = 0;
    for (const std::shared_ptr<OpenExchange>& exchange : m_exchanges) {
        const qint64 sent = exchange->sentAtMs();
        if (sent > 0 && (first == 0 || sent < first)) {
            first = sent;
        }
    }
    return first;
}

// With several verdicts, the first in list order is given, whichever was set last.
std::optional<OpenExchange::Verdict> WriteExchanges::verdict() const
{
    for (const std::shared_ptr<OpenExchange>& exchange : m_exchanges) {
        if (exchange->verdict()) {
            return exchange->verdict();
        }
    }
    return std::nullopt;
}

void WriteExchanges::setVerdict(const OpenExchange::Verdict& verdict) const
{
    for (const std::shared_ptr<OpenExchange>& exchange : m_exchanges) {
        exchange->setVerdict(verdict);
        // The journal is told for each exchange after the verdict is on it, so it can read it from
        // there.
        PressJournal::shared().noteVerdict(exchange);
    }
}

bool WriteExchanges::removalOpen(const QString& subject,
                                 const std::shared_ptr<OpenExchange>& besides)
{
    return PressJournal::shared().isRemoving(subject, besides);
}

WriteExchanges WriteExchanges::without(const WriteExchanges& other) const
{
    WriteExchanges rest;
    for (const std::shared_ptr<OpenExchange>& exchange : m_exchanges) {
        if (!other.m_exchanges.contains(exchange)) {
            rest.m_exchanges.append(exchange);
        }
    }
    return rest;
}

WriteExchanges WriteExchanges::without(const std::shared_ptr<OpenExchange>& one) const
{
    WriteExchanges rest = *this;
    rest.m_exchanges.removeAll(one);
    return rest;
}

// Exchanges already held are skipped, so joining overlapping writes lists each one once and keeps
// the existing order.
WriteExchanges& WriteExchanges::join(const WriteExchanges& other)
{
    for (const std::shared_ptr<OpenExchange>& exchange : other.m_exchanges) {
        if (!m_exchanges.contains(exchange)) {
            m_exchanges.append(exchange);
        }
    }
    return *this;
}

bool WriteExchanges::isOpen() const
{
    return std::any_of(m_exchanges.cbegin(), m_exchanges.cend(),
                       [](const std::shared_ptr<OpenExchange>& e) { return e->isOpen(); });
}

bool WriteExchanges::wasKept() const
{
    return std::any_of(m_exchanges.cbegin(), m_exchanges.cend(),
                       [](const std::shared_ptr<OpenExchange>& e) { return e->wasKept(); });
}

// Every exchange must be answered. The check for empty matters because all_of is true of an empty
// list, and a write that sent nothing would count as answered.
bool WriteExchanges::answered() const
{
    return !m_exchanges.isEmpty() &&
           std::all_of(m_exchanges.cbegin(), m_exchanges.cend(),
                       [](const std::shared_ptr<OpenExchange>& e) {
                           return e->state() == OpenExchange::State::Answered;
                       });
}

// One unanswered exchange is enough, even while others are still open, so a false result does not
// mean the write was answered.
bool WriteExchanges::endedUnanswered() const
{
    return std::any_of(m_exchanges.cbegin(), m_exchanges.cend(),
                       [](const std::shared_ptr<OpenExchange>& e) {
                           return e->state() == OpenExchange::State::Unanswered;
                       });
}

// Each open exchange gets the same check, and the one that ends last runs the callback. With two
// open, the first end finds isOpen still true and returns; the second calls ended.
void WriteExchanges::whenEnded(QObject* context, std::function<void()> ended) const
{
    if (!ended) {
        return;
    }
    // A copy, so the callback judges the exchanges held now, even if this handle is gone or joined
    // to others by then.
    const WriteExchanges write = *this;
    // Kept apart from guard, which is null both when no context was given and when the context has
    // been destroyed; only the second must stop the callback.
    const bool hasContext = context != nullptr;
    QPointer<QObject> guard(context);
    // Shared by all copies of check, so that ended runs at most once however many exchanges
    // report.
    auto once = std::make_shared<bool>(false);
    auto check = [write, hasContext, guard, once, ended] {
        if (*once || (hasContext && !guard) || write.isOpen()) {
            return;
        }
        *once = true;
        ended();
    };
    if (!isOpen()) {
        // Later, as an end that comes while the caller waits would be.
        dispatchMain(check);
        return;
    }
    for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(m_exchanges)) {
        if (exchange->isOpen()) {
            exchange->whenEnded(context, [check](const OpenExchange&) { check(); });
        }
    }
}
