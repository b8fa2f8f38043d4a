#pragma once
// A picture with the caps that stay unscaled when it is stretched: the left cap is drawn as is
// on both sides, the top cap at top and bottom, and only the middle is stretched. Caps are in
// points (device-independent pixels).
#include <QPixmap>

struct StretchableImage {
    QPixmap image;
    int leftCapWidth = 0;
    int topCapHeight = 0;

    bool isNull() const { return image.isNull(); }
};
