#pragma once
// What the request layer (and the windowless layers above it) shows the user: the activity
// indicator with its stacking overlay, and alerts. The app installs the window's presenter at
// start-up; with none installed the calls are only logged, so the layers run without a window.
#include <QString>

class QObject;
#include <functional>
#include <memory>

class RequestPresenter
{
public:
    // The tapped button's index (cancel button 0, other button 1), or -1 when the alert closed
    // by itself.
    using ButtonHandler = std::function<void(int buttonIndex)>;

    virtual ~RequestPresenter() = default;

    // A wait: the time one request (or transfer, or page load) keeps its screen waiting, named
    // by an id from newWait() (never 0). Ids are never reused, so the end of a wait that is
    // long over can never end another.
    using WaitId = quint64;
    static WaitId newWait();

    // Indicator calls come on the main thread. A start shows the wait over the screen on top
    // now: the waits over one screen share one overlay, which shows the newest wait's title
    // (a null title gives the default text) and goes once none of them is left. owner, when
    // given, is the object that sent the request (a screen or a part of one): a wait whose
    // screen is covered by another by the time the start comes is not shown over that other.
    virtual void startIndicator(WaitId wait, const QString& title, QObject* owner) = 0;
    // Ends that wait alone. A wait already ended, or whose screen has gone, changes nothing.
    virtual void stopIndicator(WaitId wait) = 0;
    // A failure: ends the wait and every other wait over its screen, so that the screen is
    // free at once; the waits of other screens go on.
    virtual void stopIndicatorWithItsOverlay(WaitId wait) = 0;
    // Ends every wait of every screen (the back button's cancel of every request).
    virtual void stopAllIndicators() = 0;

    // Alert calls may come from any thread and return at once.
    // A notice with one button, under the default title.
    virtual void showMessage(const QString& message, const QString& button) = 0;
    // A notice without buttons that closes by itself, then calls the handler with -1.
    virtual void showMessageAutoDismiss(const QString& message, ButtonHandler handler) = 0;
    // A question; a null button title gives no button.
    virtual void showTitle(const QString& title, const QString& message,
                           const QString& cancelButton, const QString& otherButton,
                           bool messageAlignmentLeft, ButtonHandler handler) = 0;

    // A notice that closes by itself and lets the user go on working on the screen beneath while
    // it shows; a presenter without such notices shows it as showMessageAutoDismiss does.
    virtual void showPassingNotice(const QString& message) { showMessageAutoDismiss(message, {}); }

    // Closes the alert showing message, if one is up (after the alerts asked for before have
    // come), with no handler run: what it told is no longer so. Nothing for a presenter that
    // keeps no alerts.
    virtual void withdrawMessage(const QString& message) { (void)message; }

    // Installs the presenter every later call goes to; nullptr goes back to logging only.
    static void install(std::shared_ptr<RequestPresenter> presenter);
    // The installed presenter, or the logging one; never null.
    static std::shared_ptr<RequestPresenter> current();
};
