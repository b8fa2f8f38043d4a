#pragma once
// Hands an address to the system to open outside the app (the app download links, the
// company's site). Only web (http and https) addresses go: a page must not make the desktop
// open a local file or start the program of some other scheme. Tests replace the system with
// their own handlers (an address that is not a web address still never reaches them).
#include <QString>
#include <functional>

class WebSystemOpener
{
public:
    WebSystemOpener() = delete;

    static bool canOpenURL(const QString& address);
    static void openURL(const QString& address);
    // Both none: the system again.
    static void setHandlersForTesting(std::function<bool(const QString&)> canOpen,
                                      std::function<void(const QString&)> open);
};
