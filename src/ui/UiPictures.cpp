/*
 * Draws rounded plates for button backgrounds and registers the bundled pictures once. Each button
 * plate is only as large as its corners plus one middle line, and the cap insets given to the
 * button are computed from the same cap, so the two must change together. Filled and outlined
 * plates share one corner radius.
 */
#include "ui/UiPictures.h"

#include "platform/ImageNamed.h"

#include <QPainter>
#include <QtCore/qresource.h>
#include <mutex>

// Q_INIT_RESOURCE does not work inside a namespace, so this function stays at global scope.
static void registerUiPictures()
{
    Q_INIT_RESOURCE(UiPictures);
}

void initUiPictures()
{
    static std::once_flag once;
    std::call_once(once, registerUiPictures);
}

namespace
{
constexpr qreal kPlateRadius = 5;
} // namespace

QPixmap namedOrDrawnPlate(const QString& name, const QSize& size, const QColor& colour)
{
    QPixmap named = imageNamed(name);
    // An empty size leaves nothing to draw on, so the null picture is returned.
    if (!named.isNull() || size.isEmpty())
        return named;
    QPixmap plate(size);
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), kPlateRadius, kPlateRadius);
    return plate;
}

void setPlateBackground(Button* button, const QColor& colour, Button::ControlState state)
{
    // The corners and one line between them: the button stretches only the line.
    const int cap = int(kPlateRadius) + 1;
    // Radius 5 gives a cap of 6 and a plate of 6 + 1 + 6 = 13 pixels a side.
    const QSize size(2 * cap + 1, 2 * cap + 1);
    button->setBackgroundCapInsets(QMargins(cap, cap, cap, cap));
    button->setBackgroundImage(namedOrDrawnPlate(QString(), size, colour), state);
}

void setOutlinedPlateBackground(Button* button, const QColor& colour, const QColor& outline,
                                qreal outlineWidth, Button::ControlState state)
{
    // The outline widens the cap: a width of 2 gives a cap of 8 and a plate of 17.
    const int cap = int(kPlateRadius + outlineWidth) + 1;
    const QSize size(2 * cap + 1, 2 * cap + 1);
    QPixmap plate(size);
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, outlineWidth));
    painter.setBrush(colour);
    // The line is drawn inside the plate's edge, so none of it is cut off.
    const qreal inset = outlineWidth / 2;
    painter.drawRoundedRect(
        QRectF(QPointF(0, 0), QSizeF(size)).adjusted(inset, inset, -inset, -inset), kPlateRadius,
        kPlateRadius);
    painter.end();
    button->setBackgroundCapInsets(QMargins(cap, cap, cap, cap));
    button->setBackgroundImage(plate, state);
}
