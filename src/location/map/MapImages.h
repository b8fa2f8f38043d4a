#pragma once
// The pictures map markers and ground images are drawn with, by name. The map's own are drawn
// here ("Map_location_position_point", "Map_location_position_point_selected",
// "Map_location_arrow", "Map_location_school", "Map_pin"); screens may register more.
// Main thread.
#include <QByteArray>
#include <QImage>
#include <QString>

class MapImages
{
public:
    MapImages() = delete;

    // The picture of that name; an unknown or empty name gives the position point.
    static QImage image(const QString& name);
    static void registerImage(const QString& name, const QImage& image);
    // The picture as a PNG data address, for pages.
    static QByteArray dataUrl(const QString& name);
};
