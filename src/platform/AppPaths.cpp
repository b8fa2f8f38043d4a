/*
 * Works out where the program keeps its data and creates the directories as they are asked for.
 * The path set by setDataDir wins, then LUMAPOST_HOME, then the user's data location.
 */
#include "platform/AppPaths.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace
{
QMutex& pathMutex()
{
    static QMutex m;
    return m;
}
QString& overridePath()
{
    static QString p;
    return p;
}
QString ensure(const QString& path)
{
    QDir().mkpath(path);
    return path;
}
} // namespace

QString AppPaths::dataDir()
{
    QMutexLocker lock(&pathMutex());
    if (!overridePath().isEmpty()) {
        return ensure(overridePath());
    }
    const QString env = qEnvironmentVariable("LUMAPOST_HOME");
    if (!env.isEmpty()) {
        return ensure(env);
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) {
        base = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return ensure(base + QStringLiteral("/lumapost"));
}

QString AppPaths::documentsDir()
{
    // Takes no lock here: dataDir() locks the mutex itself, and it is not recursive.
    return ensure(dataDir() + QStringLiteral("/Documents"));
}

QString AppPaths::cachesDir()
{
    return ensure(dataDir() + QStringLiteral("/Caches"));
}

void AppPaths::setDataDir(const QString& path)
{
    QMutexLocker lock(&pathMutex());
    // Affects later calls only; an empty path brings back the environment variable or the default.
    overridePath() = path;
}
