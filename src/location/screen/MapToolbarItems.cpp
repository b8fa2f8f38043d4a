/*
 * Builds the map toolbar's buttons from two fixed tables and translates a tapped button's tag back
 * into an action. A table's order is the contract between the two directions: entry i becomes tag
 * i + 1, and actionOf() undoes that with tag - 1. Both calls must be given the same layout flag,
 * as tag 2 is Voice for a watch but Locate in the standard layout. Pictures are painted on first
 * use and then shared through the application's pixmap cache.
 */
#include "location/screen/MapToolbarItems.h"

#include "platform/Button.h"
#include "ui/PictureButtons.h"

#include <QPainter>
#include <QPixmapCache>

namespace
{
struct Item {
    MapToolbarItems::Action action;
    const char* title;
};

// The lengths 8 and 5 are written out in buttons() and in actionOf(), so adding or removing an
// entry means changing both.
const Item kWatch[] = {{MapToolbarItems::Call, "呼叫"},     {MapToolbarItems::Voice, "语音"},
                       {MapToolbarItems::Locate, "定位"},   {MapToolbarItems::Footprints, "足迹"},
                       {MapToolbarItems::Find, "寻找"},     {MapToolbarItems::Listen, "监听"},
                       {MapToolbarItems::Panorama, "实景"}, {MapToolbarItems::Attendance, "考勤"}};
const Item kStandard[] = {{MapToolbarItems::Call, "呼叫"},
                          {MapToolbarItems::Locate, "定位"},
                          {MapToolbarItems::Panorama, "实景"},
                          {MapToolbarItems::Footprints, "足迹"},
                          {MapToolbarItems::Attendance, "考勤"}};
} // namespace

// A round white badge with the action's glyph over its name. Drawn once for each title and
// state: each opening of a map sets up as many as sixteen.
QPixmap MapToolbarItems::picture(const QString& title, bool selected)
{
    // The pixmap cache is shared by the whole application, so the prefix keeps these keys apart
    // from others.
    const QString key =
        QStringLiteral("lumapost.mapToolbar.%1.%2").arg(title).arg(selected ? 1 : 0);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    pixmap = QPixmap(112, 104);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(selected ? QColor(255, 255, 255, 255) : QColor(255, 255, 255, 60));
    p.drawEllipse(QRectF(28, 4, 56, 56));
    QFont font;
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(selected ? QColor(35, 185, 204) : Qt::white);
    p.drawText(QRectF(28, 4, 56, 56), Qt::AlignCenter, title.left(1));
    font.setPixelSize(24);
    font.setBold(false);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 64, 112, 36), Qt::AlignCenter, title);
    p.end();
    // Set only after painting, so the coordinates above are raw pixels: 112 by 104 pixels then
    // show as 56 by 52 units, sharp on dense screens.
    pixmap.setDevicePixelRatio(2.0);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QList<Button*> MapToolbarItems::buttons(bool watchLayout)
{
    QList<Button*> buttons;
    const Item* items = watchLayout ? kWatch : kStandard;
    const int count = watchLayout ? 8 : 5;
    for (int i = 0; i < count; ++i) {
        const QString title = QString::fromUtf8(items[i].title);
        buttons.append(PictureButtons::buttonWithNormalImage(picture(title, false),
                                                             picture(title, true), i + 1));
        buttons.last()->setObjectName(QStringLiteral("toolbarItem%1").arg(i + 1));
    }
    return buttons;
}

MapToolbarItems::Action MapToolbarItems::actionOf(int tag, bool watchLayout)
{
    const int count = watchLayout ? 8 : 5;
    // Tags outside the layout give None, such as 6 in the standard one, which also keeps the table
    // index in range.
    if (tag < 1 || tag > count) {
        return None;
    }
    return (watchLayout ? kWatch : kStandard)[tag - 1].action;
}
