#pragma once
// A tap that needs the identity's feature rights before they are in: it waits for them under
// an overlay of its screen's own ("正在加载配置信息") while they load, then goes on. The screen
// stays usable while the rights load in the background; only such a tap waits, and the wait
// can be left (back) without leaving the rights unloaded.
#include "uicore/ProgressOverlay.h"

#include <QObject>
#include <QPointer>
#include <functional>

class RightsWait
{
public:
    // owner: the screen whose taps wait; its going ends the wait.
    explicit RightsWait(QObject* owner) : m_owner(owner) {}

    // Whether a check of the feature type can be made now: it needs no rights, or they are in.
    static bool canCheck(int featureType);

    // Runs action once the rights are in: at once when they are, else after a load of them for
    // the current identity, while the overlay stands over the screen. When the load fails the
    // overlay goes and nothing runs (the request layer has told why). Nothing runs either when
    // the wait was left, or its overlay has gone with its screen. A tap while a wait is on
    // changes nothing.
    void runWhenLoaded(std::function<void()> action);
    bool isWaiting() const { return m_wait != 0; }
    // Gives the wait up: the overlay goes and the action never runs; the rights still load.
    void leave();

    // Called when a wait starts or ends (a screen without a way back shows one meanwhile).
    std::function<void(bool waiting)> waitingChanged;

private:
    void end();

    QPointer<QObject> m_owner;
    ProgressOverlay::WaitId m_wait = 0;
    int m_serial = 0;
};
