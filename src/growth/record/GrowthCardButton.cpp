#include "growth/record/GrowthCardButton.h"

#include <QPainter>

namespace
{
const QColor kWordColour(80, 80, 80);
const QColor kAccent(47, 186, 204);
} // namespace

GrowthCardButton::GrowthCardButton(QWidget* parent) : Button(parent)
{
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
}

void GrowthCardButton::setWordAndCount(const QString& word, const QString& count)
{
    m_word = word;
    m_count = count;
    // The whole title stays readable to tests and accessibility as one text.
    setTitle(QStringLiteral("%1 (%2)").arg(word, count));
    update();
}

void GrowthCardButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = height();
    const QPixmap image = currentImage();
    if (!image.isNull()) {
        p.drawPixmap(QRectF(0, m_down, h, h), image, QRectF(image.rect()));
    }
    p.setFont(font());
    const QRect titleRect(h + 5, h - 13 - 2, width() - h - 5, 16);
    p.setPen(kWordColour);
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, m_word);
    const int wordWidth = p.fontMetrics().horizontalAdvance(m_word);
    p.setPen(kAccent);
    p.drawText(titleRect.adjusted(wordWidth, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral(" (%1)").arg(m_count));
}
