/*
 * Builds the settings pages for a terminal's type and puts a drawn TabBar over the platform's tab
 * bar. imei, tel and type have to be set before viewDidLoad, which creates the pages and the bar
 * from them. The bar's buttons are added in viewWillAppear, and a click on one comes back through
 * didSelectButton as the page index to select.
 */
#include "terminal/settings/TerminalSettingsTabsScreen.h"

#include "platform/Storyboard.h"
#include "terminal/settings/TabBar.h"

namespace
{
// setProperty with an undeclared name would quietly create a dynamic property, so callers ask here
// first whether the page declares it.
bool hasProperty(QObject* page, const char* name)
{
    return page->metaObject()->indexOfProperty(name) >= 0;
}
} // namespace

TerminalSettingsTabsScreen::TerminalSettingsTabsScreen(QWidget* parent) : TabBarController(parent)
{
    setObjectName(QStringLiteral("TabBarControllerController"));
}

QStringList TerminalSettingsTabsScreen::pagesFor(int type)
{
    switch (type) {
    case 1:
    case 4:
        return {QStringLiteral("SilentSettingViewController"),
                QStringLiteral("AlarmSettingViewController"),
                QStringLiteral("CGTerminalBasiceSettingViewController")};
    case 2:
        return {QStringLiteral("CGCNetWatchAlertListViewController"),
                QStringLiteral("CGCNetBellViewController"),
                QStringLiteral("CGTerminalBasiceSettingViewController")};
    case 3:
        return {QStringLiteral("SilentSettingViewController"),
                QStringLiteral("AlarmSettingViewController"),
                QStringLiteral("CGDropListViewController"),
                QStringLiteral("CGTerminalBasiceSettingViewController")};
    default:
        return {};
    }
}

void TerminalSettingsTabsScreen::viewDidLoad()
{
    TabBarController::viewDidLoad();
    QList<ViewController*> pages;
    for (const QString& identifier : pagesFor(m_type)) {
        // An identifier that yields no page is skipped, and the pages after it move up one index.
        if (ViewController* page =
                Storyboard::instantiate(QStringLiteral("LocationSetting"), identifier)) {
            // Given before setViewControllers, so a page knows its terminal by the time the
            // controller takes it.
            page->setProperty("imei", m_imei);
            if (hasProperty(page, "tel")) {
                page->setProperty("tel", m_tel);
            }
            if (hasProperty(page, "type")) {
                page->setProperty("type", m_type);
            }
            pages.append(page);
        }
    }
    setViewControllers(pages);
    for (int i = 0; i < pages.size(); ++i) {
        // The platform's own buttons are hidden because the drawn bar takes their place.
        if (QToolButton* button = tabButton(i)) {
            button->hide();
        }
    }
    m_customTabBar = new TabBar(tabBar());
    m_customTabBar->setGeometry(tabBar()->rect());
    if (m_type >= 1 && m_type <= 4) {
        // Matches the lengths of pagesFor: four pages for type 3, three for 1, 2 and 4. For other
        // types the count stays 0 and the bar takes no buttons.
        m_customTabBar->setSubCount(m_type == 3 ? 4 : 3);
    }
    // Buttons are added in page order and tagged from 0, so the tag serves as the page index.
    m_customTabBar->didSelectButton = [this](TabBar*, int, int to) { setSelectedIndex(to); };
    m_customTabBar->show();
}

void TerminalSettingsTabsScreen::viewWillAppear(bool animated)
{
    TabBarController::viewWillAppear(animated);
    for (ViewController* page : viewControllers()) {
        // This runs at each appearance; the bar ignores further items once its places are full.
        m_customTabBar->addTabBarButtonWithItem(page->tabBarItem());
        page->setProperty("imei", m_imei);
        if (hasProperty(page, "type")) {
            page->setProperty("type", m_type);
        }
    }
}

void TerminalSettingsTabsScreen::resizeEvent(QResizeEvent* event)
{
    TabBarController::resizeEvent(event);
    // A resize can arrive before viewDidLoad has created the bar.
    if (m_customTabBar) {
        m_customTabBar->setGeometry(tabBar()->rect());
    }
}
