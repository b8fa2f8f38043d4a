/*
 * Shows one child screen at a time in a stacked widget, above a bar with a button and badge for
 * each child. setViewControllers takes the children in and has rebuildButtons remake the bar, in
 * child order; m_selected (-1 for none) is an index into that order. A click asks
 * shouldSelectViewController, then setSelectedIndex switches the page, sending appearance calls
 * only while this controller is itself shown. Tab item changes come back through refreshButton,
 * navigation stack changes through updateBarVisibility.
 */
#include "platform/TabBarController.h"

#include "platform/NavigationController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TabBarController::TabBarController(QWidget* parent) : ViewController(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pages = new QStackedWidget(this);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("tabBar"));
    m_bar->setFixedHeight(kTabBarHeight);
    m_bar->setAttribute(Qt::WA_StyledBackground, true);
    m_bar->setStyleSheet(
        QStringLiteral("QWidget#tabBar { background: rgb(248, 248, 248); border-top: 1px solid "
                       "rgb(200, 199, 204); }"
                       "QToolButton { border: none; color: rgb(146, 146, 146); font-size: 10px; }"
                       "QToolButton:checked { color: rgb(25, 172, 195); }"
                       "QLabel[badge=\"true\"] { background: red; color: white; border-radius: 9px;"
                       " font-size: 11px; padding: 0 5px; }"));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column->addWidget(m_pages, 1);
    column->addWidget(m_bar);
}

TabBarController::~TabBarController()
{
    // The children go with the pages widget, after this object's own part is gone.
    for (ViewController* vc : std::as_const(m_children)) {
        // The destroyed handler edits m_children, which is gone by the time the base destructor
        // deletes the pages, so the connection must be cut here.
        disconnect(vc, nullptr, this, nullptr);
    }
    m_children.clear();
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    // Read before m_children changes, since m_selected is an index into the old list. The pointer
    // stays valid below because deleteLater waits for the event loop.
    ViewController* old = selectedViewController();
    const bool shown = isShown();
    for (ViewController* vc : std::as_const(m_children)) {
        if (!controllers.contains(vc)) {
            if (shown && vc == old) {
                vc->beginAppearanceTransition(false, false);
                vc->endAppearanceTransition();
            }
            disconnect(vc, nullptr, this, nullptr);
            m_pages->removeWidget(vc);
            vc->setParentViewController(nullptr);
            vc->deleteLater();
        }
    }
    m_children.clear();
    for (ViewController* vc : controllers) {
        // Null entries, repeats and screens that belong to another parent are skipped, so a tab's
        // index can be lower than its place in the argument: for {A, null, B}, B becomes tab 1.
        if (!vc || m_children.contains(vc) ||
            (vc->parentViewController() && vc->parentViewController() != this)) {
            continue;
        }
        // Children kept from the last call are already in the stack and connected; doing this
        // again would double their connections.
        if (vc->parentViewController() != this) {
            vc->setParentViewController(this);
            m_pages->addWidget(vc);
            connect(vc->tabBarItem(), &TabBarItem::changed, this,
                    [this, vc] { refreshButton(m_children.indexOf(vc)); });
            if (auto* nav = qobject_cast<NavigationController*>(vc)) {
                connect(nav, &NavigationController::viewControllersChanged, this,
                        &TabBarController::updateBarVisibility);
            }
            connect(vc, &QObject::destroyed, this, [this, vc] { m_children.removeAll(vc); });
        }
        m_children.append(vc);
    }
    rebuildButtons();
    m_selected = -1;
    // The selection follows the screen, not the index: if C was tab 2 and the new list is {C, D},
    // keep is 0. If old was dropped, keep is -1 and tab 0 is taken; an empty list leaves
    // m_selected at -1.
    const int keep = m_children.indexOf(old);
    ViewController* next = m_children.value(keep >= 0 ? keep : 0);
    if (next) {
        m_selected = m_children.indexOf(next);
        next->loadViewIfNeeded();
        // Set by widget because the stack keeps pages in the order they were added, which can
        // differ from the tab order.
        m_pages->setCurrentWidget(next);
        if (shown && next != old) {
            next->beginAppearanceTransition(true, false);
            next->endAppearanceTransition();
        }
    }
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setChecked(i == m_selected);
    }
    updateBarVisibility();
}

ViewController* TabBarController::selectedViewController() const
{
    return m_children.value(m_selected);
}

QList<ViewController*> TabBarController::visibleChildViewControllers() const
{
    if (ViewController* vc = selectedViewController()) {
        return {vc};
    }
    return {};
}

void TabBarController::setSelectedIndex(int index)
{
    // Reselecting the current tab stops here, as does the -1 that setSelectedViewController passes
    // for a screen that is not a tab.
    if (index < 0 || index >= m_children.size() || index == m_selected) {
        return;
    }
    ViewController* from = selectedViewController();
    ViewController* to = m_children.at(index);
    const bool shown = isShown();
    to->loadViewIfNeeded();
    if (shown) {
        if (from) {
            from->beginAppearanceTransition(false, false);
        }
        to->beginAppearanceTransition(true, false);
    }
    // refreshButton picks the image by m_selected, so the index must change before the loop.
    m_selected = index;
    m_pages->setCurrentWidget(to);
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setChecked(i == index);
        refreshButton(i);
    }
    if (shown) {
        if (from) {
            from->endAppearanceTransition();
        }
        to->endAppearanceTransition();
    }
    updateBarVisibility();
}

QToolButton* TabBarController::tabButton(int index) const
{
    return m_buttons.value(index);
}

QLabel* TabBarController::tabBadge(int index) const
{
    return m_badges.value(index);
}

void TabBarController::rebuildButtons()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_badges.clear();
    auto* row = static_cast<QHBoxLayout*>(m_bar->layout());
    for (int i = 0; i < m_children.size(); ++i) {
        auto* button = new QToolButton(m_bar);
        button->setObjectName(QStringLiteral("tabBarButton%1").arg(i));
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(26, 26));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        ViewController* vc = m_children.at(i);
        connect(button, &QToolButton::clicked, this, [this, button, vc] {
            const bool allowed = !shouldSelectViewController || shouldSelectViewController(vc);
            if (allowed) {
                setSelectedIndex(m_children.indexOf(vc));
                emit didSelectViewController(vc);
            }
            // A checkable button flips its own state on a click, so a refused tap would leave it
            // checked and a tap on the current tab would leave it unchecked; this sets it back to
            // match m_selected.
            button->setChecked(m_children.indexOf(vc) == m_selected);
        });
        auto* badge = new QLabel(button);
        badge->setObjectName(QStringLiteral("tabBarBadge%1").arg(i));
        badge->setProperty("badge", true);
        badge->setAlignment(Qt::AlignCenter);
        badge->hide();
        row->addWidget(button);
        m_buttons.append(button);
        m_badges.append(badge);
        refreshButton(i);
    }
}

void TabBarController::refreshButton(int index)
{
    // An item's changed connection outlasts its screen's removal, since the disconnect there names
    // the screen as sender; indexOf then gives -1, which ends here.
    if (index < 0 || index >= m_buttons.size()) {
        return;
    }
    TabBarItem* item = m_children.at(index)->tabBarItem();
    QToolButton* button = m_buttons.at(index);
    button->setText(item->title());
    const QPixmap image = index == m_selected && !item->selectedImage().isNull()
                              ? item->selectedImage()
                              : item->image();
    button->setIcon(image.isNull() ? QIcon() : QIcon(image));
    QLabel* badge = m_badges.at(index);
    const QString value = item->badgeValue();
    badge->setText(value);
    badge->setVisible(!value.isEmpty());
    badge->adjustSize();
    // At least 18 wide and exactly 18 high, so with the style's 9 pixel radius a short text sits
    // in a circle. On an 80 pixel button it starts at x = 46.
    badge->resize(std::max(18, badge->width()), 18);
    badge->move(button->width() / 2 + 6, 2);
}

void TabBarController::updateBarVisibility()
{
    bool hide = false;
    if (auto* nav = qobject_cast<NavigationController*>(selectedViewController())) {
        for (ViewController* vc : nav->viewControllers()) {
            // One such screen anywhere in the selected stack hides the bar, so it stays hidden
            // while others are pushed above it. A selected child that is not a navigation stack
            // leaves the bar showing.
            hide = hide || vc->hidesBottomBarWhenPushed();
        }
    }
    m_bar->setVisible(!hide);
}

void TabBarController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    for (int i = 0; i < m_buttons.size(); ++i) {
        refreshButton(i); // badges sit relative to their button's width
    }
}
