/*
 * Supplies the terminal screens with pictures looked up by name and gives their buttons coloured
 * plates. A lookup tries the program's own picture first and paints one when that comes back null,
 * choosing between the arrow, a battery gauge and a sketch of the kind of terminal. The names that
 * batteryImageName builds have the form the gauge branch parses, so a level text goes through it
 * and then through named.
 */
#include "terminal/TerminalPictures.h"

#include "platform/Button.h"
#include "platform/ImageNamed.h"
#include "terminal/net/TerminalConstants.h"
#include "ui/DrawnPicture.h"
#include "ui/UiPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace
{
// Expects tenths from 0 to 10. The fill starts inside the outline and grows to 26 pixels: 5 gives
// 26 * 5 / 10 = 13, and 10 ends at x = 29, just short of the outline's right edge at 31. At 2 or
// less it turns red.
QPixmap battery(int tenths)
{
    QPixmap pixmap(36, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1.5));
    p.drawRoundedRect(QRectF(1, 2, 30, 14), 3, 3);
    p.fillRect(QRectF(31.5, 6, 3, 6), QColor(120, 120, 120));
    const QColor fill = tenths <= 2 ? QColor(230, 70, 60) : TerminalConstants::accent();
    p.fillRect(QRectF(3, 4, 26.0 * tenths / 10.0, 10), fill);
    return pixmap;
}

// A thin grey chevron pointing right, drawn as a table row's disclosure arrow is, on a clear
// margin that keeps it that small where a field's side view fits it to its height.
QPixmap arrowRight()
{
    return DrawnPicture::make(QSize(20, 25), [](QPainter& p) {
        p.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(7, 6.5), QPointF(13, 12.5), QPointF(7, 18.5)}));
    });
}

// The last branch draws a plain dot, so an unknown name still yields a picture instead of a null
// pixmap.
QPixmap kind(const QString& name)
{
    QPixmap pixmap(44, 44);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = TerminalConstants::accent();
    p.setPen(QPen(accent, 2.5));
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("setting_watch")) {
        p.drawRect(QRectF(17, 3, 10, 8));
        p.drawRect(QRectF(17, 33, 10, 8));
        p.drawEllipse(QRectF(10, 10, 24, 24));
        p.drawLine(QPointF(22, 22), QPointF(22, 15));
        p.drawLine(QPointF(22, 22), QPointF(27, 24));
    } else if (name == QLatin1String("setting_shoes")) {
        QPainterPath path;
        path.moveTo(8, 12);
        path.lineTo(18, 12);
        path.lineTo(20, 22);
        path.cubicTo(30, 24, 38, 26, 38, 32);
        path.lineTo(8, 32);
        path.closeSubpath();
        p.drawPath(path);
    } else if (name == QLatin1String("setting_mobile")) {
        p.drawRoundedRect(QRectF(8, 12, 28, 20), 3, 3);
        p.drawLine(QPointF(12, 26), QPointF(24, 26));
        p.drawRect(QRectF(12, 16, 7, 6));
    } else {
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(16, 16, 12, 12));
    }
    return pixmap;
}
} // namespace

QPixmap TerminalPictures::named(const QString& name)
{
    const QPixmap image = imageNamed(name);
    if (!image.isNull()) {
        return image;
    }
    if (name == QLatin1String("arrow_right")) {
        return arrowRight();
    }
    // "setting_70" loses its prefix of 8 characters and 70 / 10 gives 7 tenths. The kind names end
    // in letters and skip this test; a name whose tail is not a number falls through to kind.
    if (name.startsWith(QLatin1String("setting_")) && name.endsWith(QLatin1Char('0'))) {
        bool ok = false;
        const int tens = name.mid(8).toInt(&ok);
        if (ok) {
            return battery(tens / 10);
        }
    }
    return kind(name);
}

QString TerminalPictures::batteryImageName(const QString& level)
{
    if (level.size() == 1) {
        return QStringLiteral("setting_10");
    }
    // Levels outside 1 to 100 would name pictures that do not exist: the picture range holds.
    const int n = std::clamp((level.toInt() - 1) / 10 + 1, 1, 10);
    // Level 57 gives (57 - 1) / 10 + 1 = 6 and so "setting_60"; 60 gives the same, 61 moves on to
    // "setting_70". Longer text that is not a number converts to 0 and ends at "setting_10".
    return QStringLiteral("setting_%1").arg(n * 10);
}

void TerminalPictures::fill(Button* button, const QColor& colour, const QColor& titleColour)
{
    setPlateBackground(button, colour);
    button->setTitleColor(titleColour);
}

namespace
{
const QColor kToggleOff(238, 238, 238);

// Shared by both toggles: dark text suits the light plate, while the selected state needs white to
// stand out on the accent colour.
void toggleTitles(Button* button)
{
    button->setTitleColor(QColor(60, 60, 60));
    button->setTitleColor(Qt::white, Button::ControlState::Selected);
}
} // namespace

void TerminalPictures::toggle(Button* button)
{
    setPlateBackground(button, kToggleOff);
    setPlateBackground(button, TerminalConstants::accent(), Button::ControlState::Selected);
    toggleTitles(button);
}

void TerminalPictures::toggle(Button* button, const QColor& outline, qreal outlineWidth)
{
    setOutlinedPlateBackground(button, kToggleOff, outline, outlineWidth);
    setOutlinedPlateBackground(button, TerminalConstants::accent(), outline, outlineWidth,
                               Button::ControlState::Selected);
    toggleTitles(button);
}
