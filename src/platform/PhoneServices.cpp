/*
 * Routes calls and text messages to installed handlers, with a desktop fallback for each one left
 * empty. The handlers sit in function-local statics reached through accessors that return
 * references, and they are independent: canSendText() can return true while composeText() still
 * reports Failed because no compose handler is set.
 */
#include "platform/PhoneServices.h"

#include "platform/PhoneDialer.h"

namespace
{
std::function<void(const QString&)>& openHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

std::function<bool()>& canSendHandler()
{
    static std::function<bool()> handler;
    return handler;
}
using ComposeHandler = std::function<void(const QString&, const QString&,
                                          std::function<void(PhoneServices::ComposeResult)>)>;
ComposeHandler& composeHandler()
{
    static ComposeHandler handler;
    return handler;
}
} // namespace

void PhoneServices::call(const QString& number)
{
    const QString url = QStringLiteral("telprompt://%1").arg(number);
    if (openHandler()) {
        openHandler()(url);
        return;
    }
    // A desktop has no dialer for the address: it calls the way every other screen does.
    PhoneDialer::dial(number);
}

bool PhoneServices::canSendText()
{
    return canSendHandler() ? canSendHandler()() : false;
}

void PhoneServices::composeText(const QString& recipient, const QString& title,
                                std::function<void(ComposeResult)> done)
{
    if (composeHandler()) {
        composeHandler()(recipient, title, std::move(done));
    } else if (done) {
        // Runs before composeText() returns, so the caller must be ready for the result by then.
        done(ComposeResult::Failed); // the desktop has no composer
    }
}

void PhoneServices::setHandlersForTesting(std::function<void(const QString&)> openURL,
                                          std::function<bool()> canSendText, ComposeHandler compose)
{
    openHandler() = std::move(openURL);
    canSendHandler() = std::move(canSendText);
    // When the argument is left out, the empty default replaces a compose handler set earlier.
    composeHandler() = std::move(compose);
}
