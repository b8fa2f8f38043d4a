#pragma once
// Opens the location map screen ("Map" / "MapLocationViewController") from other features:
// on one student's terminal (teacher view) or on the parent's children. While no map screen is
// registered the request is logged and nothing else happens.
#include <QtGlobal>

class ViewController;

class MapLocationEntry
{
public:
    MapLocationEntry() = delete;

    // The teacher view with the child whose terminal IMEI is given chosen; sets the map's
    // "curChildModel" to {"terminalModel": {"IMEIText": decimal IMEI}}.
    static ViewController* openForTerminal(ViewController* from, qint64 imei);
    // The parent's map ("identityType" 1).
    static ViewController* openForParent(ViewController* from);
};
