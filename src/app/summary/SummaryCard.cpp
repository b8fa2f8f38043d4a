/*
 * Gives the summary cards their shared base: a painted background, an icon and title row, labels
 * made on request and a tapped() signal. Labels from makeLabel join m_lbls unless told otherwise,
 * and both font setters work through that list. The title is not in it, so it keeps its own size.
 */
#include "app/summary/SummaryCard.h"

#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

SummaryCard::SummaryCard(QWidget* parent)
    : BaseCell(parent), m_titleLbl(new QLabel(this)), m_iconImg(new QLabel(this))
{
    m_titleLbl->setObjectName(QStringLiteral("titleLbl"));
    m_iconImg->setObjectName(QStringLiteral("iconImg"));
    m_iconImg->setScaledContents(true);
    QFont title = m_titleLbl->font();
    // Sizes are the phone's points, which are this window's pixels.
    title.setPixelSize(15);
    title.setBold(true);
    m_titleLbl->setFont(title);
    m_titleLbl->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51);"));
    setCursor(Qt::PointingHandCursor);
}

// The card is the label's parent and so deletes it; m_lbls only refers to it.
QLabel* SummaryCard::makeLabel(const QString& name, bool followsPhoneType)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: rgb(102, 102, 102);"));
    if (followsPhoneType) {
        m_lbls.append(label);
    }
    return label;
}

void SummaryCard::setPhoneType(int phoneType)
{
    // Other values return before the base class sees them, so the earlier type and fonts stay in
    // force.
    if (phoneType != 1 && phoneType != 2) {
        return;
    }
    BaseCell::setPhoneType(phoneType);
    QFont font = QWidget::font();
    font.setPixelSize(phoneType == 1 ? 11 : 12);
    for (QLabel* label : m_lbls) {
        label->setFont(font);
    }
}

void SummaryCard::resizeEvent(QResizeEvent* event)
{
    BaseCell::resizeEvent(event);
    // The top row the cards share; cells with more content lay out below it.
    m_iconImg->setGeometry(10, 9, 18, 18);
    // The title ends 36 pixels before the right edge: at width 200 it is 130 wide, from 34 to 164.
    m_titleLbl->setGeometry(34, 6, width() - 70, 24);
}

void SummaryCard::setFontForPhoneType(const QFont& font)
{
    for (QLabel* label : m_lbls) {
        label->setFont(font);
    }
}

void SummaryCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it is not cut off at
    // the widget's edge.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(card, Qt::white);
    p.setPen(Theme::kSeparator);
    p.drawPath(card);
}

void SummaryCard::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must lie inside the card, so dragging off before letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit tapped();
    }
    BaseCell::mouseReleaseEvent(event);
}
