#pragma once
// The "jsredirect" bridge: how a call's arguments become a message ("url", "title" and the
// first of "children" as the right-hand button) and what a page or detail screen does with it;
// also what a detail screen's right-hand button does.
#include "app/web/WebNavigationRules.h"
#include "app/web/WebPageItem.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

struct WebBridgeMessage {
    QVariantMap dictionary;                        // the first argument as a dictionary
    QString url;                                   // null when missing
    QString title;                                 // null when missing
    std::optional<QVariantMap> navigationBarItems; // the first child, when it is an object
    QString error;                                 // set when the call cannot be handled

    // The first argument converted; further arguments and keys are ignored.
    static WebBridgeMessage fromArguments(const QVariantList& arguments);
};

struct WebBridgeOutcome {
    enum class Kind {
        Ignore,       // nothing opens or closes
        PushDetail,   // a new detail screen for the message
        PopOne,       // the top screen goes, one level
        ReturnToPage, // the mall page at pageIndex loads the message's url anew
    };
    Kind kind = Kind::Ignore;
    int pageIndex = -1;
    QString reason; // why a call was ignored, for the log

    bool operator==(const WebBridgeOutcome&) const = default;
};

struct WebStackEntry {
    WebStackKind kind = WebStackKind::OtherScreen;
    QString title;
};

struct WebDetailButtonOutcome {
    enum class Kind { Nothing, RunScript, PushDetail };
    Kind kind = Kind::Nothing;
    QString title;
    QString url; // the script to run, or the address to open
};

class WebBridgeRules
{
public:
    WebBridgeRules() = delete;

    static const QString& functionName(); // "jsredirect"

    // An http or https address with a host: the only addresses a message may open, since
    // pages of any site can send messages.
    static bool isWebAddress(const QString& address);

    // What a call does. fromDetail: the call came from a detail screen (the mall's walk over
    // the stack, bottom first, applies there); stack: the navigation stack, bottom first.
    static WebBridgeOutcome outcome(const WebBridgeMessage& message, bool fromDetail,
                                    const WebPageItem& item, const QList<WebStackEntry>& stack);
    // What a detail screen's right-hand button does with its dictionary.
    static WebDetailButtonOutcome detailButton(const std::optional<QVariantMap>& items);
};
