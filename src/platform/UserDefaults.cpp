#include "platform/UserDefaults.h"

#include "platform/AppPaths.h"
#include "platform/DurableFile.h"

namespace
{

// Whether storing `value` would leave what is stored as it is. The settings file gives back
// plain values as text, so a stored "true" equals a bool true; for anything less plain the
// answer is no, and the value is written.
bool storedAlready(const QVariant& stored, const QVariant& value)
{
    if (!stored.isValid()) {
        return false;
    }
    if (stored == value) {
        return true;
    }
    if (stored.typeId() != QMetaType::QString) {
        return false;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        return stored.toString() == value.toString();
    default:
        return false;
    }
}

} // namespace

UserDefaults& UserDefaults::standardUserDefaults()
{
    static UserDefaults* instance = new UserDefaults(); // lives for the process
    return *instance;
}

UserDefaults::UserDefaults()
{
    reload();
}

void UserDefaults::reload()
{
    QMutexLocker lock(&m_mutex);
    if (m_settings) {
        m_settings->sync();
        if (m_changed) {
            DurableFile::syncFolderOf(m_settings->fileName());
            m_changed = false;
        }
    }
    m_settings = std::make_unique<QSettings>(
        AppPaths::dataDir() + QStringLiteral("/userdefaults.ini"), QSettings::IniFormat);
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        return s == QLatin1String("true") || s.toLongLong() != 0;
    }
    return v.toBool();
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    return objectForKey(key).toLongLong();
}

QString UserDefaults::stringForKey(const QString& key) const
{
    return objectForKey(key).toString();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    return objectForKey(key).toByteArray();
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    QMutexLocker lock(&m_mutex);
    // Setting what is there already changes nothing, so that the next save has nothing to
    // write: launch sets several flags that are usually set, and each save costs a flush to
    // disk.
    if (!value.isValid() || value.isNull()) {
        if (!m_settings->contains(key)) {
            return;
        }
        m_settings->remove(key);
    } else {
        if (storedAlready(m_settings->value(key), value)) {
            return;
        }
        m_settings->setValue(key, value);
    }
    m_changed = true;
}

void UserDefaults::setBool(bool value, const QString& key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::setInteger(qint64 value, const QString& key)
{
    setObject(QVariant(value), key);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    if (!m_settings->contains(key)) {
        return;
    }
    m_settings->remove(key);
    m_changed = true;
}

void UserDefaults::synchronize()
{
    QMutexLocker lock(&m_mutex);
    if (!m_changed) {
        return;
    }
    // QSettings writes through QSaveFile, which flushes the new file before its rename; the
    // rename itself is on disk only once the folder is flushed.
    m_settings->sync();
    if (m_changed && m_settings->status() == QSettings::NoError) {
        DurableFile::syncFolderOf(m_settings->fileName());
        m_changed = false;
    }
}
