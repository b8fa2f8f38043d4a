#pragma once
// Hands an address to the system to open outside the app (the app download links). Tests
// replace the system with their own handler.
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
