#pragma once
// The request layer's presenter on screen: waits as the progress overlay of the
// screen they started over and the network activity flag's companion, alerts
// through the one alert presenter.
#include "net/RequestPresenter.h"

class WindowRequestPresenter : public RequestPresenter
{
public:
    // Installs a window presenter for the request layer and the layers that share
    // it, and the alert as the phone dialer's notice of a copied number.
    static void install();

    void startIndicator(WaitId wait, const QString& title, QObject* owner) override;
    void stopIndicator(WaitId wait) override;
    void stopIndicatorWithItsOverlay(WaitId wait) override;
    void stopAllIndicators() override;
    void showMessage(const QString& message, const QString& button) override;
    void showMessageAutoDismiss(const QString& message, ButtonHandler handler) override;
    void showTitle(const QString& title, const QString& message, const QString& cancelButton,
                   const QString& otherButton, bool messageAlignmentLeft,
                   ButtonHandler handler) override;
    void withdrawMessage(const QString& message) override;
    void showPassingNotice(const QString& message) override;
};
