#pragma once
// The writes whose exchanges are still open, by what they write (a record, a list, a setting).
// A service runs requests side by side, so a second write to one thing sent while the first is
// still open could be taken first and then undone by the first: a later write to it waits here
// for the earlier ones to end, and the service takes them in the order pressed. A press that
// waits stands here too, so that a press after it waits for it. The writes still open when the
// program ends are remembered (RememberedWrites) and stand here after a restart until their
// answer can no longer come. Main thread.
#include "net/OpenExchange.h"
#include "net/RememberedWrites.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

class OpenWrites
{
public:
    // Lists the exchanges of a write to subject (ignored when empty) until each ends; removes:
    // the write deletes it.
    void add(const QString& subject, const QList<std::shared_ptr<OpenExchange>>& exchanges,
             bool removes);
    // The open exchanges of the writes to subject.
    QList<std::shared_ptr<OpenExchange>> open(const QString& subject);
    // The same for the writes to subject and to every thing under it ("activity:5" holds
    // "activity:5:like").
    QList<std::shared_ptr<OpenExchange>> openUnder(const QString& subject);
    // The open exchanges of the writes to subject that send print (OpenExchange::print).
    QList<std::shared_ptr<OpenExchange>> openWith(const QString& subject, const QString& print);
    // Some open write to subject deletes it.
    bool isRemoving(const QString& subject);
    // Writes are counted as they are listed: the count at the last one to subject or a thing
    // under it (0: none yet), and the count now. A read asked at count n is older than every
    // write listed after it.
    quint64 lastListedUnder(const QString& subject) const;
    quint64 listedCount() const { return m_listed; }

private:
    struct Entry {
        std::shared_ptr<OpenExchange> exchange;
        bool removes = false;
    };
    static bool isUnder(const QString& subject, const QString& key);
    // The entries of subject still open; the ended ones go.
    QList<Entry>& prune(const QString& subject);
    // The writes of the last run stand, once, before anything is asked.
    void loadLastRun();

    QHash<QString, QList<Entry>> m_entries;
    QHash<QString, quint64> m_lastListed;
    quint64 m_listed = 0;
    RememberedWrites m_remembered;
    bool m_lastRunLoaded = false;
};
