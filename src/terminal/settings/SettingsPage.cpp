#include "terminal/settings/SettingsPage.h"

#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/TabBarController.h"
#include "ui/ReloadAfterUnsettledWrites.h"

#include <utility>

SettingsPage::SettingsPage(QWidget* parent) : BaseScreen(parent), m_form(new SettingsForm(this)) {}

ViewController* SettingsPage::host()
{
    if (TabBarController* bar = tabBarController()) {
        return bar;
    }
    return this;
}

void SettingsPage::setHostTitle(const QString& title)
{
    setTitle(title);
    if (host() != this) {
        host()->setTitle(title);
    }
}

void SettingsPage::setHostRightItem(const QString& title, std::function<void()> action)
{
    m_rightAction = title.isEmpty() ? std::function<void()>() : std::move(action);
    if (host() == this) {
        setRightItemTitle(title);
        setUseRightItem(!title.isEmpty());
        return;
    }
    // A tab that does not show (another tab does, or a screen covers the tab bar) leaves the bar
    // to the page that shows: its answer coming late must not put its button over that page's.
    // It puts its own as it appears.
    if (!isShown()) {
        return;
    }
    NavigationItem* item = host()->navigationItem();
    if (title.isEmpty()) {
        item->setRightBarButtonItem(nullptr);
        return;
    }
    // Setting it replaces (and deletes) whatever button another tab left there.
    QPointer<SettingsPage> self(this);
    auto* button = new BarButtonItem(title, [self] {
        if (self) {
            self->pressRight();
        }
    });
    button->setObjectName(QStringLiteral("hostRightItem"));
    // The navigation item owns it; the page keeps no pointer that could outlive it.
    item->setRightBarButtonItem(button);
}

void SettingsPage::pressRight()
{
    if (m_rightAction) {
        m_rightAction();
    }
}

void SettingsPage::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        pressRight();
        return;
    }
    BaseScreen::navBarButtonItemAction(sender);
}

void SettingsPage::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // A save that ended while the page was covered has it load quietly as it shows.
    if (!m_reloadAfterWrites || !m_reloadAfterWrites->reloadsWhenShown()) {
        m_form->appeared();
    }
}

void SettingsPage::reloadAfterUnsettledWrites()
{
    m_reloadAfterWrites = new ReloadAfterUnsettledWrites(this, [this] { m_form->reloadQuietly(); });
    connect(m_form, &SettingsForm::loadFinished, m_reloadAfterWrites,
            [reload = m_reloadAfterWrites](bool loaded) { reload->answered(loaded); });
}
