#include "terminal/settings/SettingsPage.h"

#include "platform/BarButtonItem.h"
#include "platform/NavigationItem.h"
#include "platform/TabBarController.h"

SettingsPage::SettingsPage(QWidget* parent)
    : BaseViewController(parent), m_form(new SettingsForm(this))
{
}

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
    if (m_hostRight) {
        m_hostRight->deleteLater();
        m_hostRight = nullptr;
    }
    if (title.isEmpty()) {
        host()->navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    // The item belongs to this page: when the page goes, so does its button.
    m_hostRight = new BarButtonItem(
        title, [this] { pressRight(); }, this);
    m_hostRight->setObjectName(QStringLiteral("hostRightItem"));
    host()->navigationItem()->setRightBarButtonItem(m_hostRight);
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
    BaseViewController::navBarButtonItemAction(sender);
}

void SettingsPage::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    m_form->reload();
}
