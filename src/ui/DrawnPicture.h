#pragma once
// The small pictures the contact screens draw themselves (arrows, the search glass): a
// transparent picture of a size in points, drawn at twice the resolution with smooth edges.
#include <QPixmap>
#include <QSize>
#include <functional>

class QPainter;

class DrawnPicture
{
public:
    DrawnPicture() = delete;

    static QPixmap make(QSize size, const std::function<void(QPainter& painter)>& draw);
};
