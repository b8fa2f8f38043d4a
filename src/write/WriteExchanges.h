#pragma once
// The exchanges of one write, followed past its reply wait: a service that held the write may
// still answer it (net/OpenExchange). Sent through send(), a write whose exchange is kept and
// then ends, answered late or not, is announced (UnsettledWrites), whoever still listens: the
// lists that show what it changes load again. A press that would send the record again waits
// until it has ended (whenEnded); so does any later write to the same thing (openTo), from
// whichever screen it comes.
#include "net/OpenExchange.h"
#include "write/PressJournal.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

class QObject;

class WriteExchanges
{
public:
    // How the sender takes a lost answer, and what the journal notes of the write.
    using Options = PressJournal::SendOptions;
    // Runs sendNow, whose requests are the write's, and follows them.
    static WriteExchanges send(const std::function<void()>& sendNow, Options options);
    // The same, telling what it sends, as the write flow tells presses apart (its print).
    static WriteExchanges send(const std::function<void()>& sendNow, Options options,
                               const QString& print);
    static WriteExchanges send(const std::function<void()>& sendNow);

    // The writes to subject still open, from any sender.
    static WriteExchanges openTo(const QString& subject);
    // The writes to subject and to the things under it still open (see PressJournal::openUnder).
    static WriteExchanges openUnder(const QString& subject);
    // The writes to subject still open that send print (WriteFlow's print), from any sender.
    static WriteExchanges openWith(const QString& subject, const QString& print);
    // Some write to subject still open deletes it.
    // besides: a press's own stand-in, which is no other deletion.
    static bool removalOpen(const QString& subject,
                            const std::shared_ptr<OpenExchange>& besides = nullptr);
    // The writes of the last run to subject whose answer may still come (PressJournal).
    static WriteExchanges lastRunTo(const QString& subject);
    // Those of them that sent recordPrint (Options::recordPrint, as the last run remembered it).
    static WriteExchanges lastRunWith(const QString& subject, const QString& recordPrint);

    // These exchanges and other's, followed as one write.
    WriteExchanges& join(const WriteExchanges& other);
    // These exchanges less those of other, or less one.
    WriteExchanges without(const WriteExchanges& other) const;
    WriteExchanges without(const std::shared_ptr<OpenExchange>& one) const;

    // Some exchange of the write may still be answered.
    bool isOpen() const;
    // Some exchange outlived its reply wait: its sender was told of a lost answer that may
    // still come.
    bool wasKept() const;
    // Every exchange of the write ended with an answer (none: false).
    bool answered() const;
    // Some exchange ended without any answer: the service may hold the write still, and a
    // look-up answered first after its silence may miss it.
    bool endedUnanswered() const;
    // What the sender made of the answer, where one of the exchanges has it.
    std::optional<OpenExchange::Verdict> verdict() const;
    // The sender's verdict on every exchange of the write.
    void setVerdict(const OpenExchange::Verdict& verdict) const;
    // Some exchange is a write of the last run still open.
    bool holdsLastRun() const;
    // Every exchange open is a write of the last run: nothing of this run can hear them.
    bool onlyLastRunOpen() const;
    // Ends the open writes of the last run among them as landed (what the service shows holds
    // them), with the sender's verdict.
    void settleLastRun(const OpenExchange::Verdict& verdict) const;
    // Those of them that send print (OpenExchange::print).
    WriteExchanges sending(const QString& print) const;
    // Every exchange open sends print (OpenExchange::print), and one is open.
    bool allSend(const QString& print) const;
    // When the first of them went out (ms since the epoch; 0: none tells).
    qint64 firstSentAtMs() const;
    // Holds no exchange at all.
    bool isEmpty() const { return m_exchanges.isEmpty(); }
    // Runs ended once every exchange has ended (later, also when none is open), while context
    // lives.
    void whenEnded(QObject* context, std::function<void()> ended) const;

private:
    QList<std::shared_ptr<OpenExchange>> m_exchanges;
};
