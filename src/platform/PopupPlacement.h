#pragma once
// Popups the program opens (menus, a field's edit menu, tool tips) stay inside the window they
// open over. The toolkit keeps them on the screen only, so a menu opened near the window's
// right edge would run past it, where a phone has nothing to show it on. Once installed on the
// application, every popup is moved back inside its window as it shows.
#include <QObject>

class QWidget;

class PopupPlacement : public QObject
{
public:
    // Once per application; later calls do nothing.
    static void install();

    // Where a popup of this frame goes to lie inside the window area: moved as little as it
    // takes, and to the area's top left when it is larger than the area.
    static QRect keptInside(const QRect& popup, const QRect& area);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    // The window the popup opens over: its parent's, else the window in front, else the
    // program's own.
    static QWidget* hostWindow(const QWidget* popup);
};
