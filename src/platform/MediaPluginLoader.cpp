/*
 * Tries the candidate paths in turn and keeps the first library whose root object implements
 * MediaPlugin. The outcome, found or not, stays in one process-wide state, so later calls return
 * it without searching again. The application object must exist before the first call: the paths
 * start from its directory.
 */
#include "platform/MediaPluginLoader.h"

#include "platform/MediaPlugin.h"
#include "platform/PlatformLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace
{
const QString kPluginFile = QStringLiteral("lumapost_media.so");

struct LoaderState {
    bool tried = false;
    MediaPlugin* plugin = nullptr;
};

LoaderState& state()
{
    static LoaderState s;
    return s;
}
} // namespace

QStringList MediaPluginLoader::candidatePaths()
{
    QStringList paths;
    const QString env = qEnvironmentVariable("LUMAPOST_MEDIA_PLUGIN");
    // A path set in the environment goes ahead of the built-in places.
    if (!env.isEmpty()) {
        paths << env;
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    paths << QDir(appDir).filePath(kPluginFile)
          << QDir(appDir).filePath(QStringLiteral("../") + kPluginFile);
#ifdef LUMAPOST_MEDIA_BUILD_PATH
    paths << QStringLiteral(LUMAPOST_MEDIA_BUILD_PATH);
#endif
    return paths;
}

MediaPlugin* MediaPluginLoader::plugin()
{
    LoaderState& s = state();
    if (s.tried) {
        return s.plugin;
    }
    // Set before the search, so a failed one is not repeated.
    s.tried = true;
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // The loader stays loaded for the rest of the process, as the plugin's objects do.
        auto* loader = new QPluginLoader(path, qApp);
        if (QObject* instance = loader->instance()) {
            // Gives nullptr when the library loads but its root object is not a MediaPlugin; the
            // next path is then tried.
            s.plugin = qobject_cast<MediaPlugin*>(instance);
            if (s.plugin) {
                return s.plugin;
            }
        }
        LPLOG(lcPlatform) << "media plugin " << path << " not usable: " << loader->errorString();
        delete loader;
    }
    LPLOG(lcPlatform) << "no media plugin: no camera and no sound";
    return nullptr;
}
