#pragma once
// The map toolbar's buttons in their two layouts: a watch's eight (call, voice, locate,
// footprints, find, listen, street view, attendance) and the standard five (call, locate,
// street view, footprints, attendance), tagged 1 upwards; and the action behind a tag.
#include <QList>
#include <QPixmap>

class Button;

class MapToolbarItems
{
public:
    MapToolbarItems() = delete;

    enum Action { None, Call, Voice, Locate, Footprints, Find, Listen, Panorama, Attendance };

    static QList<Button*> buttons(bool watchLayout);
    static Action actionOf(int tag, bool watchLayout);
    // A button's picture: a badge with the title's first character over the title.
    static QPixmap picture(const QString& title, bool selected);
};
