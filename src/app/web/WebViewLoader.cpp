/*
 * Prepares the process for the web engine, then finds its plugin and hands out the factory.
 * prepareApplication has to run before the application object exists; factory() later sets the
 * engine's flags, walks candidatePaths() and keeps the first usable plugin. One process-wide state
 * holds the outcome, success or failure, so the search runs only once. A testing factory takes
 * precedence over that outcome.
 */
#include "app/web/WebViewLoader.h"

#include "app/AppLog.h"
#include "platform/AppPaths.h"
#include "ui/WebView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPluginLoader>
#include <unistd.h>

namespace
{
const QString kPluginFile = QStringLiteral("lumapost_webview.so");

// After a search either factory is set or failed is true, not both. testingFactory is independent
// of them, so clearing it brings back the earlier outcome.
struct LoaderState {
    QString pluginPath;
    QPluginLoader* loader = nullptr;
    WebViewFactory* factory = nullptr;
    WebViewFactory* testingFactory = nullptr;
    bool failed = false;
};

LoaderState& state()
{
    static LoaderState s;
    return s;
}

void appendChromiumFlag(QByteArray& flags, const QByteArray& flag)
{
    // Compares whole flags, not substrings: an existing --disable-gpu-compositing does not count
    // as --disable-gpu, while a flag already given is not added twice.
    if (!flags.split(' ').contains(flag)) {
        flags = flags.isEmpty() ? flag : flags + ' ' + flag;
    }
}
} // namespace

void WebViewLoader::setPluginPath(const QString& path)
{
    state().pluginPath = path;
}

QStringList WebViewLoader::candidatePaths()
{
    QStringList paths;
    if (!state().pluginPath.isEmpty()) {
        paths << state().pluginPath;
    }
    const QString env = qEnvironmentVariable("LUMAPOST_WEBVIEW_PLUGIN");
    if (!env.isEmpty()) {
        paths << env;
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    paths << QDir(appDir).filePath(kPluginFile)
          << QDir(appDir).filePath(QStringLiteral("../") + kPluginFile);
#ifdef LUMAPOST_WEBVIEW_BUILD_PATH
    paths << QStringLiteral(LUMAPOST_WEBVIEW_BUILD_PATH);
#endif
    return paths;
}

void WebViewLoader::prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A value from the environment leaves the renderer choice alone too, since the software
    // backend below is only needed when OpenGL is switched off here.
    if (qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        return;
    }
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Without OpenGL the engine's view must draw with Qt Quick's software renderer.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND") &&
        !qEnvironmentVariableIsSet("QSG_RHI_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
    }
}

void WebViewLoader::prepareEngineEnvironment()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                           qgetenv("QT_QPA_PLATFORM") == "offscreen";
    // Chromium refuses to run its sandbox as root, and the offscreen platform has no GPU.
    if (::geteuid() == 0 || offscreen) {
        appendChromiumFlag(flags, "--no-sandbox");
        appendChromiumFlag(flags, "--disable-gpu");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

bool WebViewLoader::isLoaded()
{
    return state().testingFactory != nullptr || state().factory != nullptr;
}

void WebViewLoader::setFactoryForTesting(WebViewFactory* factory)
{
    state().testingFactory = factory;
}

WebViewFactory* WebViewLoader::factory()
{
    LoaderState& s = state();
    if (s.testingFactory) {
        return s.testingFactory;
    }
    // After a failed search s.factory is still null, so this returns null at once, without
    // searching or logging again.
    if (s.factory || s.failed) {
        return s.factory;
    }
    // Has to come before the plugin is loaded, because the engine reads these flags from the
    // environment when it starts.
    prepareEngineEnvironment();
    for (const QString& path : candidatePaths()) {
        if (!QFileInfo::exists(path)) {
            continue;
        }
        auto* loader = new QPluginLoader(path, QCoreApplication::instance());
        QObject* root = loader->instance();
        // The cast also turns down a file that loads as a Qt plugin but does not offer the
        // WebViewFactory interface; the search then goes on with the next path.
        auto* factory = root ? qobject_cast<WebViewFactory*>(root) : nullptr;
        if (!factory) {
            LPLOG(lcApp) << "web view plugin " << path << " not usable: " << loader->errorString();
            delete loader;
            continue;
        }
        factory->setStoragePath(AppPaths::cachesDir() + QStringLiteral("/WebEngine"));
        s.loader = loader;
        s.factory = factory;
        LPLOG(lcApp) << "web view plugin loaded from " << path;
        return factory;
    }
    LPLOG(lcApp) << "no web view plugin found in " << candidatePaths().join(QStringLiteral(", "));
    // Final for the process: a plugin path set after this point is not tried.
    s.failed = true;
    return nullptr;
}
