#pragma once
// The phone's dialer and text-message composer as the contact screens use them. The desktop
// has no dialer for the "telprompt://" address, so a call goes to PhoneDialer (checked, copied
// and shown), and it cannot send text messages; tests replace both with their own handlers.
#include <QString>
#include <functional>

class PhoneServices
{
public:
    PhoneServices() = delete;

    // Asks the system to call the number (it asks the user to confirm first).
    static void call(const QString& number);
    // Whether this device can send text messages (the composer can be shown).
    static bool canSendText();
    enum class ComposeResult { Cancelled, Sent, Failed };
    // Shows the text-message composer for one recipient with an empty body; done gets its
    // outcome. Only where canSendText() holds.
    static void composeText(const QString& recipient, const QString& title,
                            std::function<void(ComposeResult)> done);
    // Empty handlers restore the system's.
    static void
    setHandlersForTesting(std::function<void(const QString& url)> openURL,
                          std::function<bool()> canSendText,
                          std::function<void(const QString& recipient, const QString& title,
                                             std::function<void(ComposeResult)> done)>
                              compose = {});
};
