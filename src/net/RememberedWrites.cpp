/*
 * Stores the remembered writes as one list of maps under a single UserDefaults key. No copy is
 * held in memory here: noting and forgetting each read the whole list, change it and write it
 * back, then synchronize. Entries are appended, so the oldest stand first, which is what the cuts
 * to kMaxEntries rely on.
 */
#include "net/RememberedWrites.h"

#include "net/GateFrames.h"
#include "net/LateReplyListener.h"
#include "platform/UserDefaults.h"

#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

namespace
{
// These names are the stored format: with a changed subject or until key, entries already in a
// profile would be skipped when read.
const QString kKey = QStringLiteral("lumapost.openWrites");
const QString kSubject = QStringLiteral("subject");
const QString kSent = QStringLiteral("sent");
const QString kUntil = QStringLiteral("until");
const QString kPrint = QStringLiteral("print");
const QString kBefore = QStringLiteral("before");
const QString kShown = QStringLiteral("shown");

// The prints and the shown text are not compared. Two writes to one subject in the same
// millisecond look equal here, but forget erases one match per entry given, so the other stays.
bool sameEntry(const RememberedWrites::Entry& a, const RememberedWrites::Entry& b)
{
    return a.subject == b.subject && a.until == b.until && a.sent == b.sent;
}
} // namespace

qint64 RememberedWrites::boundMs()
{
    // Widened before adding, so the sum is made in 64 bits.
    return qint64(gateframes::kDefaultReplyTimeoutMs) + LateReplyListener::kDefaultKeepMs;
}

RememberedWrites::Entry RememberedWrites::note(const QString& subject, const QString& print,
                                               const QString& before, const QString& shown)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Entry entry{subject, now, now + boundMs(), print, before, shown};
    QList<Entry> entries = read();
    entries.append(entry);
    // With 200 stored, the new entry makes 201 and the one at the front goes.
    if (entries.size() > kMaxEntries) {
        entries.remove(0, entries.size() - kMaxEntries);
    }
    write(entries);
    return entry;
}

void RememberedWrites::forget(const Entry& entry)
{
    forget(QList<Entry>{entry});
}

void RememberedWrites::forget(const QList<Entry>& gone)
{
    if (gone.isEmpty()) {
        return;
    }
    QList<Entry> entries = read();
    const qsizetype before = entries.size();
    for (const Entry& entry : gone) {
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [&entry](const Entry& e) { return sameEntry(e, entry); });
        if (it != entries.end()) {
            entries.erase(it);
        }
    }
    // Entries not found leave the size unchanged, which spares a write of the profile.
    if (entries.size() != before) {
        write(entries);
    }
}

QList<RememberedWrites::Entry> RememberedWrites::lastRun()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QVariantList stored = UserDefaults::standardUserDefaults().objectForKey(kKey).toList();
    QList<Entry> entries = read();
    // A bound further off than any write can have is no entry of ours (a clock set back).
    entries.removeIf([now](const Entry& e) { return e.until <= now || e.until > now + boundMs(); });
    // Compared with the raw stored list, not with what read returned, so malformed entries and
    // those beyond the limit are also cleared from the profile.
    if (entries.size() != stored.size()) {
        write(entries);
    }
    return entries;
}

// Accepts whatever the profile holds: a value that is no list reads as empty, and an entry without
// a subject or a numeric until is skipped.
QList<RememberedWrites::Entry> RememberedWrites::read() const
{
    QList<Entry> entries;
    const QVariantList stored = UserDefaults::standardUserDefaults().objectForKey(kKey).toList();
    // The newest are the ones that matter: a longer list than is ever written is cut to them.
    const qsizetype first = std::max<qsizetype>(0, stored.size() - kMaxEntries);
    for (qsizetype i = first; i < stored.size(); ++i) {
        const QVariantMap map = stored.at(i).toMap();
        const QString subject = map.value(kSubject).toString();
        bool ok = false;
        const qint64 until = map.value(kUntil).toLongLong(&ok);
        if (subject.isEmpty() || !ok) {
            continue;
        }
        bool sentOk = false;
        qint64 sent = map.value(kSent).toLongLong(&sentOk);
        // A send time after the bound cannot be right either, and is worked out anew the same way.
        if (!sentOk || sent > until) {
            // Written before the send time was kept: the bound tells it.
            sent = until - boundMs();
        }
        entries.append({subject, sent, until, map.value(kPrint).toString(),
                        map.value(kBefore).toString(), map.value(kShown).toString()});
    }
    return entries;
}

void RememberedWrites::write(const QList<Entry>& entries)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (entries.isEmpty()) {
        defaults.removeObjectForKey(kKey);
    } else {
        QVariantList stored;
        for (const Entry& entry : entries) {
            QVariantMap map{{kSubject, entry.subject}, {kSent, entry.sent}, {kUntil, entry.until}};
            // Empty texts are left out; read gets an empty string for a missing key, so the entry
            // comes back the same.
            if (!entry.print.isEmpty()) {
                map.insert(kPrint, entry.print);
            }
            if (!entry.before.isEmpty()) {
                map.insert(kBefore, entry.before);
            }
            if (!entry.shown.isEmpty()) {
                map.insert(kShown, entry.shown);
            }
            stored.append(map);
        }
        defaults.setObject(stored, kKey);
    }
    // The program may end at any moment after a write went out.
    defaults.synchronize();
}
