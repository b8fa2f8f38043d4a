#pragma once
// The writes whose exchanges were still open when the program last ended. A service may take a
// write it held until a late answer could still have come, also after the program that sent it
// has gone; a write to the same thing made after a restart must not be taken before it and then
// be undone by it. Kept in the profile: each open write by what it writes and until when its
// answer could come; those of the last run whose bound has not passed stand as open writes
// until it passes (OpenWrites). Main thread.
#include <QDateTime>
#include <QList>
#include <QString>

class RememberedWrites
{
public:
    struct Entry {
        QString subject;
        qint64 until = 0; // ms since the epoch
    };

    // How long after it was sent a write's answer may still come: the reply wait and the time
    // its connection is kept for a late answer.
    static qint64 boundMs();

    // Notes an open write to subject, sent now; answers the entry, to forget it by.
    Entry note(const QString& subject);
    void forget(const Entry& entry);
    // The entries of the last run whose bound has not passed; the others are let go. Read once.
    QList<Entry> lastRun();

private:
    QList<Entry> read() const;
    void write(const QList<Entry>& entries);
};
