#pragma once
// The writes whose exchanges are still open, by what they write (a record, a list, a setting).
// A service runs requests side by side, so a second write to one thing sent while the first is
// still open could be taken first and then undone by the first: a later write to it waits here
// for the earlier ones to end, and the service takes them in the order pressed. A press that
// waits stands here too, so that a press after it waits for it.
//
// The writes still open when the program ends are remembered (RememberedWrites). After a restart
// they hold nothing back, since no connection of this run can hear them: they are listed apart
// (lastRunTo), a record pressed again looks them up, and a change pressed meanwhile goes at once
// and goes once more when their bound passes (sendAgainAfterLastRun), so that the newest press is
// the one the service keeps. Each ends when what the service shows tells it landed (settleLastRun),
// or when its bound passes. Main thread.
#include "net/OpenExchange.h"
#include "net/RememberedWrites.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <limits>
#include <memory>

class OpenWrites
{
public:
    OpenWrites();

    // Lists the exchanges of a write to subject (ignored when empty) until each ends; removes:
    // the write deletes it. Remembered over a restart with recordPrint, what it sends, and
    // recordBefore, what the form showed before (hashed alike).
    void add(const QString& subject, const QList<std::shared_ptr<OpenExchange>>& exchanges,
             bool removes, const QString& recordPrint = {}, const QString& recordBefore = {},
             const QString& shown = {});
    // The open exchanges of this run's writes to subject.
    QList<std::shared_ptr<OpenExchange>> open(const QString& subject);
    // The same for the writes to subject and to every thing under it ("activity:5" holds
    // "activity:5:like").
    QList<std::shared_ptr<OpenExchange>> openUnder(const QString& subject);
    // The open exchanges of this run's writes to subject that send print (OpenExchange::print).
    QList<std::shared_ptr<OpenExchange>> openWith(const QString& subject, const QString& print);
    // Some open write of this run to subject deletes it.
    bool isRemoving(const QString& subject);
    // The writes of the last run to subject whose answer may still come.
    QList<std::shared_ptr<OpenExchange>> lastRunTo(const QString& subject);
    // The same, as the profile remembered them.
    QList<RememberedWrites::Entry> lastRunEntries(const QString& subject);
    // What the service shows of subject is what a write of the last run sent (recordPrint): it
    // landed, and ends so; unless it sent what the service showed before it, which a read cannot
    // tell from its not having landed. True when one did.
    bool settleLastRun(const QString& subject, const QString& recordPrint);
    // A change to subject went while a write of the last run to it may still land after it:
    // once every such write has ended, send runs (the latest given per subject), so that the
    // newer change is the one kept.
    void sendAgainAfterLastRun(const QString& subject, std::function<void()> send);
    // Writes are counted as they are listed: the count at the last one to subject or a thing
    // under it (0: none yet), and the count now. A read asked at count n is older than every
    // write listed after it.
    quint64 lastListedUnder(const QString& subject) const;
    quint64 listedCount() const { return m_listed; }
    // Ends the last run's writes still open as though their bound had passed now.
    void endLastRunForTesting() { endPassed(std::numeric_limits<qint64>::max()); }

private:
    struct Entry {
        std::shared_ptr<OpenExchange> exchange;
        bool removes = false;
    };
    struct LastRunEntry {
        std::shared_ptr<OpenExchange> exchange;
        RememberedWrites::Entry remembered;
    };
    static bool isUnder(const QString& subject, const QString& key);
    // The entries of subject still open; the ended ones go.
    QList<Entry>& prune(const QString& subject);
    // The writes of the last run stand, once, before anything is asked.
    void loadLastRun();
    // Ends, at the next bound, every write of the last run whose bound has passed, forgetting
    // them in one write of the profile.
    void armBound();
    // Ends the last run's writes whose bound is at or before now.
    void endPassed(qint64 now);
    void lastRunEnded(const QString& subject);

    QHash<QString, QList<Entry>> m_entries;
    QHash<QString, QList<LastRunEntry>> m_lastRun;
    QHash<QString, std::function<void()>> m_sendAgain;
    QHash<QString, quint64> m_lastListed;
    quint64 m_listed = 0;
    RememberedWrites m_remembered;
    bool m_lastRunLoaded = false;
    qint64 m_armedFor = 0;
    // Timers and watchers of a table that has gone do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
