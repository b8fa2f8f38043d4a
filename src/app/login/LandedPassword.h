#pragma once
// What a password change that the service took means when the user may have typed or pressed
// another since: the service holds the password of the last change that landed, and that is the
// one the user logs in with. So a change's landing speaks only when no later change of the same
// password waits for its turn or is on its way (that one's landing speaks then); and a form that
// holds a newer password, not sent, is neither closed nor told that the change it holds was
// made: the user is told that the password sent before is the one in force. Main thread.
#include "platform/NavigationController.h"
#include "write/WriteExchanges.h"

#include <QPointer>
#include <QString>
#include <algorithm>
#include <functional>

class LandedPassword
{
public:
    LandedPassword() = delete;

    // Runs last, from a change's answer block, once the change has ended and the flow that
    // sent it has heard it, unless a later change of subject waits or has gone by then (still
    // on its way, or ended, whatever its answer).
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

    // What a form's two password fields hold, as digests (what is typed stays in the fields
    // alone); empty when both are empty.
    static QString typedDigest(const QString& password, const QString& repeat);
    // A form of kind Form for subject on nav's stack (the one pressed, or one opened again)
    // holds a password typed since the press that held typed, not sent yet.
    template <class Form>
    static bool newerTyped(const QPointer<NavigationController>& nav, const QString& subject,
                           const QString& typed, QString (Form::*subjectOf)() const,
                           QString (Form::*typedOf)() const)
    {
        if (!nav) {
            return false;
        }
        const QList<ViewController*> screens = nav->viewControllers();
        return std::any_of(screens.cbegin(), screens.cend(), [&](ViewController* screen) {
            const auto* form = qobject_cast<Form*>(screen);
            if (!form || (form->*subjectOf)() != subject) {
                return false;
            }
            const QString now = (form->*typedOf)();
            return !now.isEmpty() && now != typed;
        });
    }
};
