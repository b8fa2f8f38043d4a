#pragma once
// Makes the web views of the about, feedback and application screens through the web engine
// plugin (loaded on first use); tests put a factory of their own in its place.
#include <QWidget>
#include <functional>

class WebView;

class AboutWebViews
{
public:
    AboutWebViews() = delete;

    // A web view inside parent, or nullptr (logged) when the engine is not available.
    static WebView* create(QWidget* parent);
    // The platform's default time-out of a plain request.
    static constexpr int kPlainRequestTimeoutMs = 60000;
    // An empty function restores the plugin.
    static void setFactoryForTesting(std::function<WebView*(QWidget* parent)> factory);
};
