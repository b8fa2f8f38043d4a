#pragma once
// The program as it starts again after a quit with writes still open: they are known only as
// the profile remembers them (their subject, when they went out, what they sent), and each may
// still land until its bound, set here boundMs from now so that a test need not wait out the
// real one.
#include "platform/UserDefaults.h"
#include "write/PressJournal.h"

#include <QDateTime>
#include <QVariantList>
#include <QVariantMap>

namespace testsupport
{

inline void restartWithOpenWrites(qint64 boundMs)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("lumapost.openWrites");
    QVariantList entries = defaults.objectForKey(key).toList();
    for (QVariant& entry : entries) {
        QVariantMap map = entry.toMap();
        // A press that waited for its turn was never sent: it has no bound of its own.
        if (map.value(QStringLiteral("sent")).toLongLong() == 0) {
            continue;
        }
        map.insert(QStringLiteral("until"), QDateTime::currentMSecsSinceEpoch() + boundMs);
        entry = map;
    }
    defaults.setObject(entries, key);
    PressJournal::restartForTesting();
}

// A write of the last run to subject, sending print, as the profile keeps it while its answer
// may still come; answers when it went out.
inline qint64 rememberLastRun(const QString& subject, const QString& print = {})
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("lumapost.openWrites");
    QVariantList entries = defaults.objectForKey(key).toList();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QVariantMap entry{{QStringLiteral("subject"), subject},
                      {QStringLiteral("sent"), now},
                      {QStringLiteral("until"), now + PressJournal::boundMs()}};
    if (!print.isEmpty()) {
        entry.insert(QStringLiteral("print"), print);
    }
    entries.append(entry);
    defaults.setObject(entries, key);
    return now;
}

// The profile keeps nothing more of the writes to subject.
inline void forgetRemembered(const QString& subject)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("lumapost.openWrites");
    QVariantList entries = defaults.objectForKey(key).toList();
    entries.removeIf([&subject](const QVariant& entry) {
        return entry.toMap().value(QStringLiteral("subject")).toString() == subject;
    });
    defaults.setObject(entries, key);
}

} // namespace testsupport
