/*
 * Opens the map scene on the caller's navigation stack, with what to show handed over as a named
 * property. The two entry points differ only in that property and share pushMap, which returns the
 * pushed screen, or null when there is no caller, scene or navigation stack or the scene cannot be
 * created.
 */
#include "ui/MapLocationEntry.h"

#include "platform/LogForm.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "ui/UiLog.h"

#include <QVariantMap>

namespace
{

ViewController* pushMap(ViewController* from, const char* property, const QVariant& value)
{
    const QString storyboard = QStringLiteral("Map");
    const QString identifier = QStringLiteral("MapLocationViewController");
    if (!from || !Storyboard::hasScene(storyboard, identifier)) {
        LPLOG(lcUi) << "地图页面尚未提供:" << property << platform::logForm(value);
        return nullptr;
    }
    NavigationController* nav = from->navigationController();
    if (!nav) {
        LPLOG(lcUi) << "no navigation stack for the map";
        return nullptr;
    }
    ViewController* map = Storyboard::instantiate(storyboard, identifier);
    if (!map) {
        return nullptr;
    }
    // Set before the push, so the value is already there when the screen comes up.
    map->setProperty(property, value);
    nav->pushViewController(map, true);
    return map;
}

} // namespace

ViewController* MapLocationEntry::openForTerminal(ViewController* from, qint64 imei)
{
    const QVariantMap terminal{{QStringLiteral("IMEIText"), QString::number(imei)}};
    return pushMap(from, "curChildModel", QVariantMap{{QStringLiteral("terminalModel"), terminal}});
}

ViewController* MapLocationEntry::openForParent(ViewController* from)
{
    return pushMap(from, "identityType", 1);
}
