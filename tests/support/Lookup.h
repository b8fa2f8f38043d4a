#pragma once
// Lookups for tests that fail the test when they find nothing: a test whose lookup silently
// comes back empty would skip its checks and pass without checking anything.
#include <QObject>
#include <QString>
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

// object itself, or a failed test naming what was looked for when it is null. For lookups of
// any kind: by object name, class name, row, title...
template <class T> T* found(T* object, const QString& what)
{
    if (!object) {
        throw LookupFailed(("found nothing: " + what).toStdString());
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

} // namespace testsupport
