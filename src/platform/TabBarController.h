#pragma once
// Tabs along the bottom, each a screen or a navigation stack; one is shown at a time. The
// tab buttons ("tabBarButton0"...) show each child's tab item, badge text included.
#include "platform/ViewController.h"

#include <QLabel>
#include <QList>
#include <QStackedWidget>
#include <QToolButton>

class TabBarController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kTabBarHeight = 49;

    explicit TabBarController(QWidget* parent = nullptr);
    ~TabBarController() override;

    // Takes the screens over; earlier ones left out are deleted later.
    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const { return m_children; }

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;
    void setSelectedViewController(ViewController* vc) { setSelectedIndex(m_children.indexOf(vc)); }

    QWidget* tabBar() const { return m_bar; }
    QToolButton* tabButton(int index) const;
    // The badge label of a tab (hidden while its badge text is null or empty).
    QLabel* tabBadge(int index) const;

    // Asked before a tap selects a tab; false keeps the current one.
    std::function<bool(ViewController*)> shouldSelectViewController;

signals:
    void didSelectViewController(ViewController* vc);

protected:
    QList<ViewController*> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildButtons();
    void refreshButton(int index);
    void updateBarVisibility();

    QList<ViewController*> m_children;
    QStackedWidget* m_pages;
    QWidget* m_bar;
    QList<QToolButton*> m_buttons;
    QList<QLabel*> m_badges;
    int m_selected = -1;
};
