#pragma once
// The web engine plugin for the map benches that measure the map page too, loaded once; null
// where the engine cannot run (not built, or under AddressSanitizer, which the engine's own
// library trips).
#include "platform/AppPaths.h"
#include "ui/WebView.h"

#include <QCoreApplication>
#include <QPluginLoader>

// As the app's web loader does, before the application object is made: no OpenGL offscreen,
// and no engine sandbox as root.
inline void prepareMapEngine()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
}

inline WebViewFactory* mapEnginePlugin()
{
#if defined(LUMAPOST_WEBVIEW_PLUGIN_PATH) && !defined(LUMAPOST_SANITIZED)
    static WebViewFactory* factory = [] {
        auto* loader = new QPluginLoader(QStringLiteral(LUMAPOST_WEBVIEW_PLUGIN_PATH),
                                         QCoreApplication::instance());
        QObject* root = loader->instance();
        auto* plugin = root ? qobject_cast<WebViewFactory*>(root) : nullptr;
        if (plugin) {
            plugin->setStoragePath(AppPaths::cachesDir() + QStringLiteral("/WebEngine"));
        }
        return plugin;
    }();
    return factory;
#else
    return nullptr;
#endif
}
