#pragma once
// Finds and loads the web engine plugin the first time a web page opens, and keeps it for the
// rest of the process. Nothing here touches the engine until factory() is first called.
#include <QString>

class WebViewFactory;

class WebViewLoader
{
public:
    WebViewLoader() = delete;

    // The plugin's factory, loading it on first use; nullptr (with a log line) when the plugin
    // cannot be found or loaded. Main thread.
    static WebViewFactory* factory();
    // Whether the plugin has been loaded (nothing is loaded by asking).
    static bool isLoaded();
    // The plugin file tried first (the environment variable LUMAPOST_WEBVIEW_PLUGIN does the
    // same); before the first factory() call.
    static void setPluginPath(const QString& path);
    // The places searched, in order.
    static QStringList candidatePaths();
    // What the engine needs before the application object exists: shared OpenGL contexts (set
    // later, the engine crashes on its first page). Under X these would load the whole OpenGL
    // stack at start for every user, so Qt's OpenGL integration is left out unless the
    // environment names one (QT_XCB_GL_INTEGRATION); pages are then composited and drawn in
    // software (QT_QUICK_BACKEND), which the app's pages are plenty for. Before the QApplication
    // is made.
    static void prepareApplication();
    // The engine's process runs without its sandbox and without the GPU where it cannot have
    // them (as root, on the offscreen platform); must happen before the engine starts.
    static void prepareEngineEnvironment();
    // Tests put a factory of their own in place of the plugin (it counts as loaded); none
    // restores the plugin. The caller keeps ownership.
    static void setFactoryForTesting(WebViewFactory* factory);
};
