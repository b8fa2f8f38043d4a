#pragma once
// A tap that needs the identity's feature rights before they are in: it waits for them under
// an overlay of its screen's own ("正在加载配置信息") while they load, then goes on. The screen
// stays usable while the rights load in the background; only such a tap waits, and the wait
// can be left (back) without leaving the rights unloaded.
#include "app/home/LeavableWait.h"

class RightsWait : public LeavableWait
{
public:
    // owner: the screen whose taps wait; its going ends the wait.
    explicit RightsWait(QObject* owner) : LeavableWait(owner) {}

    // Whether a check of the feature type can be made now: it needs no rights, or they are in.
    static bool canCheck(int featureType);

    // Runs action once the rights are in: at once when they are, else after a load of them for
    // the current identity, while the overlay stands over the screen. When the load fails the
    // overlay goes and nothing runs (the request layer has told why). Nothing runs either when
    // the wait was left (the rights still load), or its overlay has gone with its screen. A tap
    // while a wait is on changes nothing.
    void runWhenLoaded(std::function<void()> action);
};
