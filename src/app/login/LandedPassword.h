#pragma once
// What a password change that the service took means when the user may have typed or pressed
// another since: the service holds the password of the last change that landed, and that is the
// one the user logs in with. So a change's landing speaks only when no later change of the same
// password waits for its turn or is on its way (that one's landing speaks then); and a form that
// holds a newer password, not sent, is neither closed nor told that the change it holds was
// made: the user is told that the password sent before is the one in force. Main thread.
#include "write/WriteExchanges.h"

#include <QString>
#include <functional>

class LandedPassword
{
public:
    LandedPassword() = delete;

    // Runs last, from a change's answer block, once the change has ended and the flow that
    // sent it has heard it, unless a later change of subject waits or has gone by then.
    static void whenLast(const QString& subject, std::function<void()> last);
    // The changes of subject still open when a press was made (read as it is made): the changes
    // it waits for.
    static WriteExchanges before(const QString& subject) { return WriteExchanges::openTo(subject); }
    // Some change among before landed: refused, the press leaves that one in force.
    static bool landed(const WriteExchanges& before);

    // What the user is told when the password sent before is the one in force while the form
    // holds another.
    static QString earlierInForceText();
    // Tells it, in an alert that waits for "确定": it changes what logs in.
    static void tellEarlierInForce();
};
