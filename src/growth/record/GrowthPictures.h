#pragma once
// The pictures of the growth-record screens: the program's own picture when it ships one under
// the name, else a drawn one of the given size (like and comment marks, delete plate, the
// header buttons with their captions, the more button, the default head, the class tile).
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

class GrowthPictures
{
public:
    GrowthPictures() = delete;

    static QPixmap named(const QString& name, const QSize& size);
    // The round default head picture that stands in until a head picture loads.
    static QImage defaultHead(int side);
    // The grey placeholder of a record picture.
    static QImage picturePlaceholder(int side);
    // The width-to-height ratio of a header button picture.
    static constexpr double kHeaderButtonRatio = 125.0 / 40.0;
};

namespace GrowthLook
{
// The phone window's width: every card, strip and grid is laid out for it.
inline constexpr int kScreenWidth = 375;
inline constexpr int kScreenHeight = 667;
} // namespace GrowthLook
