#pragma once
// The base of the terminal settings screens: the terminal's IMEI, the form that loads on every
// appearance (or on the first, where the screen says so) and saves, and the bar texts, which a page
// inside the settings tab bar puts on the tab bar's navigation item (the one the navigation bar
// shows) and a pushed screen on its own.
#include "terminal/settings/SettingsForm.h"
#include "ui/BaseScreen.h"

#include <functional>

class ReloadAfterUnsettledWrites;

class SettingsPage : public BaseScreen
{
    Q_OBJECT
    Q_PROPERTY(QString imei READ imei WRITE setImei)
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    QString imei() const { return m_imei; }
    void setImei(const QString& imei) { m_imei = imei; }
    SettingsForm* form() const { return m_form; }

    // The screen whose navigation item shows: the tab bar around the page, or the page.
    ViewController* host();
    void setHostTitle(const QString& title);
    // A right button with this title and action; an empty title removes it.
    void setHostRightItem(const QString& title, std::function<void()> action);
    // The right button's action, as a tap would run it.
    void pressRight();

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewWillAppear(bool animated) override;
    // The page lists what editors save: it loads again when a save of unknown outcome ends, or
    // one that no editor heard (back left it), and once more when that load is answered (the
    // write flow's rule for lists). Those loads run quietly, without the overlay.
    void reloadAfterUnsettledWrites();

private:
    QString m_imei;
    SettingsForm* m_form;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    std::function<void()> m_rightAction;
};
