/*
 * Places a square picture and the title after it by the height of the content.
 */
#include "ui/DataButton.h"

DataButton::DataButton(QWidget* parent, bool fromInterfaceFile) : Button(parent)
{
    if (fromInterfaceFile) {
        return;
    }
    setTitleColor(Qt::darkGray, ControlState::Normal);
    QFont f = font();
    f.setPointSizeF(18);
    setFont(f);
    setAdjustsFontSizeToFitWidth(true);
    m_piancha = 5;
}

void DataButton::setPiancha(float piancha)
{
    m_piancha = piancha;
    update();
}

// With a 200 by 40 content and piancha 5, the picture is 32 square at (0, 4) and the title starts
// at 45, 155 wide.
QRect DataButton::imageRectForContentRect(const QRect& contentRect) const
{
    const qreal h = contentRect.height();
    return QRectF(0, 0.1 * h, 0.8 * h, 0.8 * h).toRect();
}

QRect DataButton::titleRectForContentRect(const QRect& contentRect) const
{
    const qreal w = contentRect.width();
    const qreal h = contentRect.height();
    return QRectF(h + m_piancha, 0.1 * h, w - h - m_piancha, 0.8 * h).toRect();
}
