#pragma once
// Lookups for tests that fail the test when they find nothing: a test whose lookup silently
// comes back empty would skip its checks and pass without checking anything. A lookup that may
// rightly find nothing (a test that something is absent) stays a plain findChild or value().
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <stdexcept>
#include <type_traits>

namespace testsupport
{

// Thrown by a lookup that found nothing; the test framework reports it as the test's failure
// and the test stops there.
class LookupFailed : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Fails the test: a lookup for what found nothing. For lookups that answer no pointer (a
// table of kinds that has no entry for the one met, a key a map lacks...).
[[noreturn]] inline void nothingFound(const QString& what)
{
    throw LookupFailed(("found nothing: " + what).toStdString());
}

// object itself, or a failed test naming what was looked for when it is null. For lookups of
// any kind: by object name, class name, row, title...
template <class T> T* found(T* object, const QString& what)
{
    if (!object) {
        nothingFound(what);
    }
    return object;
}

// The child of parent of type T (a pointer type, as for QObject::findChild) named name, or any
// such child when name is empty; fails the test when there is none.
template <class T>
T child(const QObject* parent, const QString& name = QString(),
        Qt::FindChildOptions options = Qt::FindChildrenRecursively)
{
    using Object = std::remove_cv_t<std::remove_pointer_t<T>>;
    const QString what =
        QStringLiteral("%1 \"%2\"").arg(QLatin1String(Object::staticMetaObject.className()), name);
    if (!parent) {
        throw LookupFailed(("no parent to look in for " + what).toStdString());
    }
    return found(parent->findChild<T>(name, options), what);
}

// The value under key in map; fails the test when the map has no such key. A missing key reads
// as 0, "" or false, and a check for those would pass on it.
inline QVariant entry(const QVariantMap& map, const QString& key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd()) {
        nothingFound(QStringLiteral("key \"%1\" among %2")
                         .arg(key, QStringList(map.keys()).join(QLatin1Char(','))));
    }
    return *it;
}

} // namespace testsupport
