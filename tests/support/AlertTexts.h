#pragma once
// What the one alert presenter shows, as screen tests look for it. Header-only: it names the
// presenter, which only the programs that link the UI core include.
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"

#include <QStringList>

namespace testsupport
{

// The messages of the alerts up now, oldest first.
inline QStringList alertTexts()
{
    QStringList texts;
    for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
        texts.append(item->text());
    }
    return texts;
}

// Waits until an alert with that message (or name) has been shown since the test shortened the
// self-closing delay (each showing answers once), or is up: on a slow run a notice can come
// and go between two looks.
inline bool alertWasShown(const QString& message, int timeoutMs = 15000)
{
    return waitUntil(
        [&] {
            AlertPresenter& alerts = AlertPresenter::shareInstance();
            if (alerts.takeShownMessageForTesting(message)) {
                return true;
            }
            for (AlertView* item : alerts.alertViews()) {
                if (item->name() == message || item->text() == message) {
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
}

} // namespace testsupport
