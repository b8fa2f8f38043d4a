#include "location/LocationPictures.h"

#include "platform/Button.h"
#include "platform/ImageNamed.h"

#include <QPainter>
#include <QPainterPath>

namespace
{
QPixmap canvas(int w, int h)
{
    QPixmap pixmap(w * 2, h * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap bell(const QColor& colour)
{
    QPixmap pixmap = canvas(30, 30);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPainterPath body;
    body.moveTo(7, 22);
    body.cubicTo(9, 19, 8, 9, 15, 7);
    body.cubicTo(22, 9, 21, 19, 23, 22);
    body.closeSubpath();
    p.drawPath(body);
    p.drawEllipse(QRectF(12.5, 22, 5, 4));
    p.drawEllipse(QRectF(13.5, 4.5, 3, 3));
    return pixmap;
}

QPixmap plate(const QColor& colour, int w, int h)
{
    QPixmap pixmap = canvas(w, h);
    QPainter p(&pixmap);
    p.fillRect(QRectF(0, 0, w, h), colour);
    return pixmap;
}

QPixmap closeMark()
{
    QPixmap pixmap = canvas(40, 40);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(54, 171, 191));
    p.drawEllipse(QRectF(4, 4, 32, 32));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(26, 26));
    p.drawLine(QPointF(26, 14), QPointF(14, 26));
    return pixmap;
}

QPixmap clockMark()
{
    QPixmap pixmap = canvas(20, 20);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(61, 171, 194), 2));
    p.drawEllipse(QRectF(3, 3, 14, 14));
    p.drawLine(QPointF(10, 10), QPointF(10, 6));
    p.drawLine(QPointF(10, 10), QPointF(13, 12));
    return pixmap;
}
} // namespace

QPixmap LocationPictures::named(const QString& name)
{
    const QPixmap image = imageNamed(name);
    if (!image.isNull()) {
        return image;
    }
    if (name == QLatin1String("FenceSetting_alarm-green")) {
        return bell(QColor(76, 175, 80));
    }
    if (name == QLatin1String("FenceSetting_alarm-red")) {
        return bell(QColor(229, 57, 53));
    }
    if (name == QLatin1String("fence_row_icon")) {
        QPixmap pixmap = canvas(24, 24);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(47, 186, 204), 2, Qt::DashLine));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(47, 186, 204));
        p.drawEllipse(QRectF(9, 9, 6, 6));
        return pixmap;
    }
    if (name == QLatin1String("All_blue_btn")) {
        return plate(QColor(47, 186, 204), 60, 30);
    }
    if (name == QLatin1String("Map_tip-close-btn")) {
        return closeMark();
    }
    if (name == QLatin1String("Map_footprints_timer_choose_flag")) {
        return clockMark();
    }
    return {};
}

void LocationPictures::showAlarm(Button* button, bool on)
{
    const QPixmap icon = named(on ? QStringLiteral("FenceSetting_alarm-green")
                                  : QStringLiteral("FenceSetting_alarm-red"));
    button->setImage(icon, Button::ControlState::Normal);
    button->setImage(icon, Button::ControlState::Highlighted);
    button->setImage(icon, Button::ControlState::Selected);
    button->setSelected(on);
    button->setProperty("alarmOn", on);
}
