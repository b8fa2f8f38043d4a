/*
 * Maps a storyboard name and scene identifier to a factory in one process-wide table guarded by a
 * mutex. Feature code fills it with registerScene(), and instantiate() looks a factory up and
 * calls it to build a screen.
 */
#include "platform/Storyboard.h"

#include "platform/PlatformLog.h"
#include "platform/ViewController.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace
{
struct Registry {
    QMutex mutex;
    QHash<QString, Storyboard::Factory> scenes; // key: name + '\n' + identifier
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString key(const QString& name, const QString& identifier)
{
    return name + QLatin1Char('\n') + identifier;
}
} // namespace

void Storyboard::registerScene(const QString& name, const QString& identifier, Factory factory)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // An empty factory unregisters the scene, so the table holds only callable ones.
    if (factory) {
        r.scenes.insert(key(name, identifier), std::move(factory));
    } else {
        r.scenes.remove(key(name, identifier));
    }
}

bool Storyboard::hasScene(const QString& name, const QString& identifier)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    return r.scenes.contains(key(name, identifier));
}

QList<Storyboard::Scene> Storyboard::scenes()
{
    QList<Scene> all;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        for (auto it = r.scenes.cbegin(); it != r.scenes.cend(); ++it) {
            // Splits at the first newline: "Main\nLogin" gives Main and Login. A storyboard name
            // must therefore contain no newline itself.
            const qsizetype cut = it.key().indexOf(QLatin1Char('\n'));
            all.append({it.key().left(cut), it.key().mid(cut + 1)});
        }
    }
    // The hash has no fixed order, so sorting is what makes the result repeatable.
    std::sort(all.begin(), all.end(), [](const Scene& a, const Scene& b) {
        return a.name != b.name ? a.name < b.name : a.identifier < b.identifier;
    });
    return all;
}

ViewController* Storyboard::instantiate(const QString& name, const QString& identifier)
{
    Factory factory;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        // Copied out so the factory runs after the lock is released: the mutex is not recursive,
        // and a factory that used this registry would otherwise deadlock.
        factory = r.scenes.value(key(name, identifier));
    }
    if (!factory) {
        LPLOG(lcPlatform) << "Storyboard " << name << " has no scene " << identifier;
        return nullptr;
    }
    ViewController* vc = factory();
    // A name the factory gave the screen is kept.
    if (vc && vc->objectName().isEmpty()) {
        vc->setObjectName(identifier);
    }
    return vc;
}
