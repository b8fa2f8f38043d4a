/*
 * Draws a bordered tile with a door picture over the room's name and turns a left click into a
 * call to the owner's handler. The tile keeps the room but never changes its mark; the owner does
 * that and shows the result through setStatus.
 */
#include "attendance/RoomTileCell.h"

#include "platform/ImageNamed.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace
{
// "dormi_on" / "dormi_out", drawn as a door when no picture of that name is packaged.
QPixmap doorPicture(bool chosen)
{
    const QPixmap named =
        imageNamed(chosen ? QStringLiteral("dormi_on") : QStringLiteral("dormi_out"));
    if (!named.isNull()) {
        return named;
    }
    QPixmap pixmap(22, 22);
    // A new pixmap has undefined contents, so it is cleared before the door is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = chosen ? Theme::kButton : QColor(180, 180, 180);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(chosen ? QBrush(colour) : QBrush(Qt::white));
    p.drawRoundedRect(QRectF(5, 2, 12, 18), 2, 2);
    // The knob takes the reverse of the body's colours, so it stands out on a filled and on a
    // white door.
    p.setBrush(chosen ? QBrush(Qt::white) : QBrush(colour));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(14, 11), 1.5, 1.5);
    return pixmap;
}
} // namespace

RoomTileCell::RoomTileCell(QWidget* parent)
    : QWidget(parent), m_xxxImage(new QLabel(this)), m_xxxLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("DormitoryNumberCollectionViewCell"));
    m_xxxImage->setObjectName(QStringLiteral("xxxImage"));
    m_xxxImage->setAlignment(Qt::AlignCenter);
    m_xxxLabel->setObjectName(QStringLiteral("xxxLabel"));
    m_xxxLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_xxxLabel->font();
    font.setPixelSize(Theme::kFontDetail);
    m_xxxLabel->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 4);
    layout->setSpacing(2);
    layout->addWidget(m_xxxImage);
    layout->addWidget(m_xxxLabel);
}

void RoomTileCell::setStatus(const std::shared_ptr<TeacherRoomModel>& room)
{
    // A null room is stored, but the picture and text stay as they were.
    m_status = room;
    if (!room) {
        return;
    }
    // The mark is read once here; a later change to the room shows only after another setStatus.
    m_xxxImage->setPixmap(doorPicture(room->choose));
    m_xxxLabel->setText(room->name);
}

void RoomTileCell::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the tile cancels the tap, and without a handler the event goes to the base
    // class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_didSelect) {
        m_didSelect();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RoomTileCell::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(225, 225, 225), 1));
    p.setBrush(Qt::white);
    // The half-pixel inset keeps the one-pixel border inside the tile: a width of 60 is outlined
    // from 0.5 to 59.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}
