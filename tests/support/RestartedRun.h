#pragma once
// The program as it starts again after a quit with writes still open: they are known only as
// the profile remembers them (their subject, when they went out, what they sent), and each may
// still land until its bound, set here boundMs from now so that a test need not wait out the
// real one.
#include "net/Client.h"
#include "platform/UserDefaults.h"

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
        map.insert(QStringLiteral("until"), QDateTime::currentMSecsSinceEpoch() + boundMs);
        entry = map;
    }
    defaults.setObject(entries, key);
    Client::shareInstance().restartOpenWritesForTesting();
}

} // namespace testsupport
