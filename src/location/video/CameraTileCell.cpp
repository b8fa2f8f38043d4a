#include "location/video/CameraTileCell.h"

#include "platform/Button.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

// Children made later lie above earlier ones, so the order picture, info strip, button keeps the
// button on top.
CameraTileCell::CameraTileCell(QWidget* parent) : QWidget(parent)
{
    m_thumImageView = new QLabel(this);
    m_thumImageView->setObjectName(QStringLiteral("thumImageView"));
    m_infoLabel = new QLabel(this);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    m_infoLabel->setTextFormat(Qt::PlainText);
    m_infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_infoLabel->setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,110);"));
    m_infoLabel->setContentsMargins(6, 0, 6, 0);
    m_playBtn = new Button(this);
    m_playBtn->setObjectName(QStringLiteral("playBtn"));
    m_playBtn->setTitle(QStringLiteral("▶"));
    m_playBtn->setTitleColor(Qt::white);
    // The size is fixed before the plate is made, since the plate takes its size from the button.
    m_playBtn->setFixedSize(44, 44);
    // A round dark plate keeps the white sign readable over any picture.
    QPixmap plate(m_playBtn->size());
    plate.fill(Qt::transparent);
    QPainter painter(&plate);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawEllipse(plate.rect());
    // Painting must end before the pixmap is handed on, as a pixmap should not be copied while a
    // painter is still active on it.
    painter.end();
    m_playBtn->setBackgroundImage(plate);
    connect(m_playBtn, &Button::clicked, this, [this] { buttonAction(); });
}

// A tile without a block ignores the press. Being public, this also lets a caller trigger the
// action without the button.
void CameraTileCell::buttonAction()
{
    if (m_block) {
        m_block();
    }
}

void CameraTileCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_thumImageView->setGeometry(rect());
    // The picture is drawn anew for the new size instead of being scaled, so its edges stay sharp.
    m_thumImageView->setPixmap(placeholder(size()));
    m_infoLabel->setGeometry(0, height() - 24, width(), 24);
    // Centres the button: in a tile 175 wide it starts at (175 - 44) / 2 = 65.
    m_playBtn->move((width() - m_playBtn->width()) / 2, (height() - m_playBtn->height()) / 2);
}

QPixmap CameraTileCell::placeholder(const QSize& size)
{
    // At least one pixel each way, because a painter cannot begin on an empty pixmap.
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(70, 84, 102));
    sky.setColorAt(1, QColor(34, 40, 49));
    p.fillRect(picture.rect(), sky);
    // A camera body and lens, so the tile reads as a camera without a picture.
    const QRectF body(picture.width() * 0.3, picture.height() * 0.3, picture.width() * 0.4,
                      picture.height() * 0.26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawRoundedRect(body, 6, 6);
    // The lens is a triangle with its tip on the middle of the body's right edge, opening to the
    // right. In a 100 by 100 picture the body spans 30 to 70 across and 30 to 56 down, and the
    // lens runs from (70, 43) to the side at x = 82.
    QPainterPath lens;
    lens.moveTo(body.right(), body.center().y());
    lens.lineTo(body.right() + body.width() * 0.3, body.top());
    lens.lineTo(body.right() + body.width() * 0.3, body.bottom());
    lens.closeSubpath();
    p.drawPath(lens);
    return picture;
}
