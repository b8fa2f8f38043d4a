#include "ui/UiPictures.h"

#include "platform/ImageNamed.h"

#include <QPainter>
#include <QtCore/qresource.h>
#include <mutex>

static void registerUiPictures()
{
    Q_INIT_RESOURCE(UiPictures);
}

void initUiPictures()
{
    static std::once_flag once;
    std::call_once(once, registerUiPictures);
}

QPixmap namedOrDrawnPlate(const QString& name, const QSize& size, const QColor& colour)
{
    QPixmap named = imageNamed(name);
    if (!named.isNull() || size.isEmpty())
        return named;
    QPixmap plate(size);
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 5, 5);
    return plate;
}
