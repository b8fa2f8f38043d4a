/*
 * Paints a rounded plate beneath the base button's own drawing. Until awakeFromNib() sets the
 * colour and radius, the colour is invalid and only the base button is drawn.
 */
#include "ui/BlueButton.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>

BlueButton::BlueButton(QWidget* parent) : Button(parent) {}

void BlueButton::awakeFromNib()
{
    m_background = Theme::kButton;
    m_radius = 5;
    update();
}

void BlueButton::paintEvent(QPaintEvent* event)
{
    if (m_background.isValid()) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.fillPath(path, m_background);
    }
    Button::paintEvent(event);
}
