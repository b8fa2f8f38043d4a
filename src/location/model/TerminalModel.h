#pragma once
// A terminal's last reported position and state, as the map screens show it. Coordinates are
// in the service's datum (BD-09). Texts are null until set; the fills set them to the empty
// text when the reply has none.
#include <QString>

struct TerminalModel {
    QString IMEIText;
    QString nameText;
    bool outSchool = false;
    float distance = 0.0f;
    float speed = 0.0f;
    QString positionTypeText;
    bool isBaiduCoordinate = false;
    QString reportTimeText;
    // Single precision as the service's positions have always been kept; widen to double only
    // to build a map coordinate.
    float latitude = 0.0f;
    float longitude = 0.0f;
    float stopTime = 0.0f;
    quint32 battery = 0;
    qint32 status = 0;
    QString addressText;
    float magneticHeading = 0.0f;
    qint32 terminalType = 0;

    // Whether the position is a base-station fix by the service's wording.
    bool isBaseStationFix() const;
};
