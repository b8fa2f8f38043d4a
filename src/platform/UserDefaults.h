#pragma once
// The user defaults: a persistent key-value store in the profile folder, safe to use from
// any thread. Keys are the system's own ("com.BaseUser", "com.isReachabilityKey", ...).
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

class UserDefaults
{
public:
    static UserDefaults& standardUserDefaults();

    QVariant objectForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void removeObjectForKey(const QString& key);
    // Writes pending changes to storage now, flushed to disk (file and folder).
    void synchronize();

    // Reopens the store from the current profile folder (after AppPaths::setDataDir).
    void reload();

private:
    UserDefaults();
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    // Changes since the last synchronize: only then is the folder flushed after the write.
    bool m_changed = false;
};
