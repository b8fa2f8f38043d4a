#pragma once
// The activity screens' pictures, drawn rather than shipped: the card background, the
// placeholder of a loading picture, the picture of an activity without pictures, and the
// accent colours the screens share.
#include <QColor>
#include <QImage>
#include <QPixmap>

class QLabel;
class QWidget;

namespace ActivityArtwork
{
// Accent of approved states, counters and names: RGB 47/186/204.
inline QColor accent()
{
    return QColor(47, 186, 204);
}
// The text grey 86/86/86.
inline QColor textGrey()
{
    return QColor(86, 86, 86);
}
// "loading": a light plate shown while a picture loads.
QImage loading(const QSize& size = QSize(345, 180));
// "activity_defaultimg": an activity without pictures.
QImage defaultPicture(const QSize& size = QSize(345, 180));
// A round head-and-shoulders avatar for a commenter without a picture.
QImage defaultHead();
// A plain-text label of the activity screens: its object name, pixel size and text colour.
QLabel* label(QWidget* parent, const QString& name, int pixelSize, const QColor& colour);
// Gives an existing label (a subclass's) the same: plain text, name, pixel size and colour.
void styleLabel(QLabel* label, const QString& name, int pixelSize, const QColor& colour);
// "voice": the small mark in front of an activity's title.
QPixmap titleMark();
} // namespace ActivityArtwork
