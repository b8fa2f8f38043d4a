#pragma once
// The writes whose exchanges were still open when the program last ended. A service may take a
// write it held until a late answer could still have come, also after the program that sent it
// has gone: a record pressed again after a restart must be looked up rather than made twice, and
// a change pressed since must end up the one kept. Kept in the profile: each open write by what
// it writes, when it went out, until when its answer could come, and a print of what it sent, so
// that a read showing that content tells it landed (OpenWrites). The list is bounded: a profile
// damaged or written by someone else cannot make the program keep thousands. Main thread.
#include <QDateTime>
#include <QList>
#include <QString>

class RememberedWrites
{
public:
    struct Entry {
        QString subject;
        qint64 sent = 0;  // ms since the epoch
        qint64 until = 0; // ms since the epoch
        // What the write sent (WriteFlow's print, hashed); empty where not told.
        QString print;
        // The same print of what the form showed from the service before the press; empty
        // where not known. A write that sent what was there already cannot be told landed by a
        // read.
        QString before;
        // What the user sees of the write while it is on its way (a chat text), to show it so
        // again after a restart; empty where nothing is shown.
        QString shown;
    };

    // How long after it was sent a write's answer may still come: the reply wait and the time
    // its connection is kept for a late answer.
    static qint64 boundMs();
    // At most this many are kept; the oldest go first.
    static constexpr int kMaxEntries = 200;

    // Notes an open write to subject, sent now; answers the entry, to forget it by.
    Entry note(const QString& subject, const QString& print = {}, const QString& before = {},
               const QString& shown = {});
    void forget(const Entry& entry);
    // Forgets several at once, in one write of the profile.
    void forget(const QList<Entry>& entries);
    // The entries of the last run whose bound has not passed; the others are let go. Read once.
    QList<Entry> lastRun();

private:
    QList<Entry> read() const;
    void write(const QList<Entry>& entries);
};
