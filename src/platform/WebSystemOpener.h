#pragma once
// Hands an address to the system to open outside the app (the app download links, the
// company's site, the update's download, the authorization page without a web engine). Only
// web (http and https) addresses with a host go: what a page or a reply names must not make the
// desktop open a local file or start the program of some other scheme. Tests replace the system
// with their own handlers (an address that is not a web address still never reaches them).
#include <QString>
#include <functional>

class WebSystemOpener
{
public:
    WebSystemOpener() = delete;

    // An http or https address with a host: the one kind of address the app hands on.
    static bool isWebAddress(const QString& address);

    static bool canOpenURL(const QString& address);
    // Hands a web address to the system; false, with nothing opened, for any other address.
    static bool openURL(const QString& address);
    // Both none: the system again.
    static void setHandlersForTesting(std::function<bool(const QString&)> canOpen,
                                      std::function<void(const QString&)> open);
};
