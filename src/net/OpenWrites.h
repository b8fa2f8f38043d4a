#pragma once
// The writes whose exchanges are still open, by what they write (a record, a list, a setting).
// A service runs requests side by side, so a second write to one thing sent while the first is
// still open could be taken first and then undone by the first: a later write to it waits here
// for the earlier ones to end, and the service takes them in the order pressed. Main thread.
#include "net/OpenExchange.h"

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
    // Some open write to subject deletes it.
    bool isRemoving(const QString& subject);

private:
    struct Entry {
        std::shared_ptr<OpenExchange> exchange;
        bool removes = false;
    };
    // The entries of subject still open; the ended ones go.
    QList<Entry>& prune(const QString& subject);

    QHash<QString, QList<Entry>> m_entries;
};
