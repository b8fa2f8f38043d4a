#include "app/login/LoginImages.h"

#include "platform/ImageNamed.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

constexpr int kSide = 40;

QPixmap canvas(int w, int h)
{
    QPixmap pixmap(w, h);
    // A new QPixmap has undefined content, so it must be filled before anything is painted on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A head and shoulders.
QPixmap drawUser()
{
    QPixmap pixmap = canvas(kSide, kSide);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(13, 5, 14, 14));
    QPainterPath shoulders;
    shoulders.moveTo(6, 36);
    // The control points pull the curve up without its reaching them: its top is at y 25.5, below
    // the head, which ends at 19.
    shoulders.cubicTo(6, 22, 34, 22, 34, 36);
    p.drawPath(shoulders);
    return pixmap;
}

// A padlock.
QPixmap drawLock()
{
    QPixmap pixmap = canvas(kSide, kSide);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 3));
    // Qt counts arc angles in sixteenths of a degree, so this is the upper half of the ellipse. It
    // ends at y 13, where the two straight sides take over down to the body at 18.
    p.drawArc(QRectF(12, 4, 16, 18), 0, 180 * 16);
    p.drawLine(QPointF(12, 13), QPointF(12, 18));
    p.drawLine(QPointF(28, 13), QPointF(28, 18));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(8, 18, 24, 18), 3, 3);
    return pixmap;
}

// The background of the get-code button: a rounded teal block.
QPixmap drawCodeButton()
{
    QPixmap pixmap = canvas(100, 36);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::kButton);
    p.drawRoundedRect(QRectF(0, 0, 100, 36), 5, 5);
    return pixmap;
}

// A left arrow for the navigation bar.
QPixmap drawBack()
{
    QPixmap pixmap = canvas(24, 24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(7, 12), QPointF(15, 20)}));
    return pixmap;
}

} // namespace

QPixmap loginImage(const QString& name)
{
    const QPixmap own = imageNamed(name);
    if (!own.isNull()) {
        return own;
    }
    if (name == QLatin1String("Login_User")) {
        return drawUser();
    }
    if (name == QLatin1String("Login_lock")) {
        return drawLock();
    }
    if (name == QLatin1String("comfircode")) {
        return drawCodeButton();
    }
    if (name == QLatin1String("All_back_button")) {
        return drawBack();
    }
    // An unknown name gives a null pixmap.
    return {};
}
