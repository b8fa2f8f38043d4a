#pragma once
// What a web screen does with a navigation: refuse it and close the screen (logged-out or
// root page), hand it to the system (app download links), show or hide the navigation bar
// (the payment cashier), or let it load; and which screens the mall's order page leaves.
#include "app/web/WebPageItem.h"

#include <QList>
#include <QString>
#include <functional>

struct WebLoadDecision {
    enum class Bar { Unchanged, Show, Hide };

    bool allow = true;
    bool popScreen = false;      // close the screen (animated)
    bool openExternally = false; // hand the address to the system
    Bar bar = Bar::Unchanged;

    bool operator==(const WebLoadDecision&) const = default;
};

// The kinds of screens in a navigation stack as the web rules see them.
enum class WebStackKind { PageScreen, DetailScreen, OtherScreen };

class WebNavigationRules
{
public:
    using CanOpen = std::function<bool(const QString& address)>;

    WebNavigationRules() = delete;

    // True when text contains part as a plain substring; a missing text counts as containing
    // it, a missing or empty part is never contained.
    static bool string(const QString& text, const QString& part);

    // Whether address is a web (http or https) address of the same scheme, host and port as
    // the web address prefix, whose path and query begin with the prefix's: a link that only
    // carries the prefix somewhere in its text, or comes in another scheme, is not one.
    static bool isWebLinkUnder(const QString& address, const QString& prefix);
    // Whether address is a web (http or https) address on host.
    static bool isWebLinkOnHost(const QString& address, const QString& host);

    // The page screen of urlType is asked whether to load address.
    static WebLoadDecision pageDecision(int urlType, const WebPageItem& item,
                                        const QString& address, const CanOpen& systemCanOpen);
    // A detail screen of the chain whose item is given is asked whether to load address.
    static WebLoadDecision detailDecision(const WebPageItem& item, const QString& address,
                                          const CanOpen& systemCanOpen);
    // Whether a detail screen that finished loading address drops the detail screens below it.
    static bool trimsDetailsAfterFinish(const WebPageItem& item, const QString& address);
    // The positions kept by that trim: every screen that is not a detail screen, in order,
    // and the topmost screen.
    static QList<int> keptAfterTrim(const QList<WebStackKind>& stack);

    static constexpr int kLoadTimeoutMs = 60 * 1000;
};
