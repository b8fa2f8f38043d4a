/*
 * Paints a tile with a border, a picture and an unread badge in the top right corner.
 * setBadgeNumber chooses the text and the scale, and placeBadge turns the scale into position,
 * size and corner radius. resizeEvent runs placeBadge again, so the badge keeps to its corner when
 * the tile changes width.
 */
#include "app/home/FunctionCell.h"

#include <QPainter>

namespace
{
const QColor kBorder(222, 222, 222);
const QColor kHighlighted(223, 223, 223);

// A radius of half the side makes the square label a circle: 10 for a size of 20, 5 for a size of
// 10.
void styleBadge(QLabel* badge, int size)
{
    badge->setStyleSheet(QStringLiteral("QLabel { background-color: red; color: white; "
                                        "border-radius: %1px; }")
                             .arg(size / 2));
}
} // namespace

FunctionCell::FunctionCell(QWidget* parent)
    : QWidget(parent), m_imageView(new QLabel(this)), m_badgeLbl(new QLabel(this)),
      m_contentColor(251, 251, 251)
{
    // The grid takes the taps and drags (pull-to-refresh) itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setAlignment(Qt::AlignCenter);
    m_badgeLbl->setObjectName(QStringLiteral("badgeLbl"));
    m_badgeLbl->setAlignment(Qt::AlignCenter);
    QFont font = m_badgeLbl->font();
    font.setPixelSize(14);
    m_badgeLbl->setFont(font);
    styleBadge(m_badgeLbl, kBadgeSize);
    m_badgeLbl->hide();
}

void FunctionCell::setBadgeNumber(int number)
{
    // Negative counts are treated like zero.
    if (number <= 0) {
        m_badgeLbl->hide();
        return;
    }
    if (number <= 9) {
        m_badgeHalf = false;
        m_badgeLbl->setText(QString::number(number));
    } else {
        m_badgeHalf = true;
        m_badgeLbl->setText(QString());
    }
    placeBadge();
    m_badgeLbl->show();
}

void FunctionCell::setHighlighted(bool highlighted)
{
    m_contentColor = highlighted ? kHighlighted : QColor(Qt::white);
    update();
}

void FunctionCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_contentColor);
    p.setPen(kBorder);
    // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so without
    // this the right and bottom borders would fall outside the tile.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FunctionCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_imageView->setGeometry(rect().adjusted(4, 4, -4, -4));
    placeBadge();
}

void FunctionCell::placeBadge()
{
    // Half scale keeps the badge's centre, as a scale transform would.
    const int size = m_badgeHalf ? kBadgeSize / 2 : kBadgeSize;
    // On a tile 160 wide the centre is (142, 18): the full badge starts at (132, 8) and the
    // half-size dot at (137, 13).
    const QPoint centre(width() - 8 - kBadgeSize / 2, 8 + kBadgeSize / 2);
    m_badgeLbl->setGeometry(centre.x() - size / 2, centre.y() - size / 2, size, size);
    styleBadge(m_badgeLbl, size);
    m_badgeLbl->raise();
}
