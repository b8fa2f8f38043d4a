/*
 * Watches the application's events for popups and tool tips being shown, and shifts each one into
 * the area of the window chosen by hostWindow(). Without such a window the popup stays where the
 * toolkit put it.
 */
#include "platform/PopupPlacement.h"

#include "platform/Application.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>

void PopupPlacement::install()
{
    const QString name = QStringLiteral("PopupPlacement");
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto* filter = new PopupPlacement(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

// With an area from 0 to 399, a popup 100 wide at 350 ends at 449 and is moved to 300. One 500
// wide is first moved to -100, then back to 0, and runs over on the far side.
QRect PopupPlacement::keptInside(const QRect& popup, const QRect& area)
{
    QRect placed = popup;
    // The far edges first, so that a popup larger than the area keeps its near edges in sight.
    if (placed.right() > area.right()) {
        placed.moveRight(area.right());
    }
    if (placed.bottom() > area.bottom()) {
        placed.moveBottom(area.bottom());
    }
    placed.moveLeft(std::max(placed.left(), area.left()));
    placed.moveTop(std::max(placed.top(), area.top()));
    return placed;
}

// Popups and tool tips are passed over as hosts. A submenu whose parent is itself a menu is
// therefore placed by the active window, not squeezed into the menu it came from.
QWidget* PopupPlacement::hostWindow(const QWidget* popup)
{
    const auto usable = [popup](QWidget* w) {
        return w && w != popup && w->isVisible() && w->windowType() != Qt::Popup &&
               w->windowType() != Qt::ToolTip;
    };
    if (QWidget* parent = popup->parentWidget(); parent && usable(parent->window())) {
        return parent->window();
    }
    if (QWidget* active = QApplication::activeWindow(); usable(active)) {
        return active;
    }
    QWidget* key = Application::sharedApplication().keyWindow();
    return usable(key) ? key : nullptr;
}

bool PopupPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here: the type test comes first and costs little.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) {
        return false;
    }
    auto* popup = static_cast<QWidget*>(watched);
    if (!popup->isWindow() ||
        (popup->windowType() != Qt::Popup && popup->windowType() != Qt::ToolTip)) {
        return false;
    }
    if (QWidget* host = hostWindow(popup)) {
        const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
        const QRect placed = keptInside(popup->geometry(), area);
        // Moves only when the position changes, so a popup that already fits is left untouched.
        if (placed.topLeft() != popup->geometry().topLeft()) {
            popup->move(placed.topLeft());
        }
    }
    return false;
}
