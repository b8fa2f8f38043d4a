#include "net/RememberedWrites.h"

#include "net/GateFrames.h"
#include "net/LateReplyListener.h"
#include "platform/UserDefaults.h"

#include <QVariantList>
#include <QVariantMap>

namespace
{
const QString kKey = QStringLiteral("lumapost.openWrites");
const QString kSubject = QStringLiteral("subject");
const QString kUntil = QStringLiteral("until");
} // namespace

qint64 RememberedWrites::boundMs()
{
    return qint64(gateframes::kDefaultReplyTimeoutMs) + LateReplyListener::kDefaultKeepMs;
}

RememberedWrites::Entry RememberedWrites::note(const QString& subject)
{
    Entry entry{subject, QDateTime::currentMSecsSinceEpoch() + boundMs()};
    QList<Entry> entries = read();
    entries.append(entry);
    write(entries);
    return entry;
}

void RememberedWrites::forget(const Entry& entry)
{
    QList<Entry> entries = read();
    const auto same = [&entry](const Entry& e) {
        return e.subject == entry.subject && e.until == entry.until;
    };
    const auto it = std::find_if(entries.begin(), entries.end(), same);
    if (it == entries.end()) {
        return;
    }
    entries.erase(it);
    write(entries);
}

QList<RememberedWrites::Entry> RememberedWrites::lastRun()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<Entry> entries = read();
    const qsizetype before = entries.size();
    // A bound further off than any write can have is no entry of ours (a clock set back).
    entries.removeIf([now](const Entry& e) { return e.until <= now || e.until > now + boundMs(); });
    if (entries.size() != before) {
        write(entries);
    }
    return entries;
}

QList<RememberedWrites::Entry> RememberedWrites::read() const
{
    QList<Entry> entries;
    const QVariantList stored = UserDefaults::standardUserDefaults().objectForKey(kKey).toList();
    for (const QVariant& value : stored) {
        const QVariantMap map = value.toMap();
        const QString subject = map.value(kSubject).toString();
        bool ok = false;
        const qint64 until = map.value(kUntil).toLongLong(&ok);
        if (!subject.isEmpty() && ok) {
            entries.append({subject, until});
        }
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
            stored.append(QVariantMap{{kSubject, entry.subject}, {kUntil, entry.until}});
        }
        defaults.setObject(stored, kKey);
    }
    // The program may end at any moment after a write went out.
    defaults.synchronize();
}
