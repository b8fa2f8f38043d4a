/*
 * Draws a class header whose arrow shows open or collapsed and whose topmost button takes the taps
 * for the whole area. The title has to be set before the number, since only setNumString writes
 * the label. Each resize places the views through layoutViews, which a subclass can extend.
 */
#include "messages/ParentsHeader.h"

#include "platform/Button.h"
#include "ui/DrawnPicture.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>

namespace
{
QPixmap arrow(bool open)
{
    return DrawnPicture::make(QSize(20, 20), [open](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::kTextTertiary);
        if (open) {
            p.drawPolygon(QPolygonF({QPointF(4, 7), QPointF(16, 7), QPointF(10, 14)}));
        } else {
            p.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(14, 10), QPointF(7, 16)}));
        }
    });
}
} // namespace

ParentsHeader::ParentsHeader(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_arrowBtn = new Button(this);
    m_arrowBtn->setObjectName(QStringLiteral("arrowBtn"));
    m_arrowBtn->setImage(arrow(false));
    // The open arrow is stored as the disabled picture, so setArrowOpen switches pictures just by
    // enabling or disabling the button.
    m_arrowBtn->setImage(arrow(true), Button::ControlState::Disabled);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont font = m_titleLabel->font();
    font.setPixelSize(Theme::kFontBody);
    m_titleLabel->setFont(font);
    m_clickBtn = new Button(this);
    m_clickBtn->setObjectName(QStringLiteral("clickBtn"));
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("bottomLine"));
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, Theme::kSeparator);
    line->setPalette(linePalette);
    // At 2000 wide the line spans the header without being placed again on a resize; the header
    // clips the rest.
    line->setGeometry(0, kHeight - 1, 2000, 1);
}

void ParentsHeader::setNumString(const QString& num)
{
    // Without a title nothing changes, and the number stored earlier stays as well.
    if (m_titleString.isEmpty()) {
        return;
    }
    m_numString = num;
    m_titleLabel->setTextFormat(Qt::RichText); // the markup is ours; the texts are escaped
    m_titleLabel->setTextInteractionFlags(Qt::NoTextInteraction); // taps belong to the header
    m_titleLabel->setText(QStringLiteral("%1<span style=\"color:rgb(36,172,194)\">%2</span>")
                              .arg(m_titleString.toHtmlEscaped(), num.toHtmlEscaped()));
}

void ParentsHeader::setArrowOpen(bool open)
{
    m_open = open;
    m_arrowBtn->setEnabled(!open);
}

void ParentsHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void ParentsHeader::layoutViews()
{
    const int h = height();
    m_arrowBtn->setGeometry(m_leftInset, (h - 24) / 2, 24, 24);
    // Leaves 50 free at the right: with width 375 and inset 12 the label starts at 42, is 283 wide
    // and ends at 325.
    m_titleLabel->setGeometry(m_leftInset + 30, 0, width() - m_leftInset - 30 - 50, h);
    m_clickBtn->setGeometry(0, 0, width(), h);
    // Raised last, so that taps on the arrow and the title land on this button.
    m_clickBtn->raise();
}
