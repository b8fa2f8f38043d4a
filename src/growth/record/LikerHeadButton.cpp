/*
 * Fills a head button from a liker model and paints it clipped to a circle. The constructor puts
 * the default head in m_head, then starts a load if there is a thumbnail address; the load's
 * callback swaps m_head and asks for a repaint, so paintEvent just draws what m_head holds.
 */
#include "growth/record/LikerHeadButton.h"

#include "growth/record/GrowthPictures.h"
#include "platform/WebImageLoading.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

LikerHeadButton::LikerHeadButton(const GrowthLikerModel& liker, int side, QWidget* parent)
    : DataButton(parent), m_head(GrowthPictures::defaultHead(side))
{
    setImg(liker.img);
    setButtonID(liker.uid);
    setMax(false);
    setToolTip(liker.name);
    resize(side, side);
    if (!liker.img_thumbnail.isEmpty()) {
        // The load may finish after the button is gone; the QPointer then reads as null and the
        // callback does nothing.
        QPointer<LikerHeadButton> self(this);
        WebImageLoading::setBackgroundImageWithURL(this, QUrl(liker.img_thumbnail), m_head,
                                                   [self](const QImage& image) {
                                                       if (self && !image.isNull()) {
                                                           self->m_head = image;
                                                           self->update();
                                                       }
                                                   });
    }
}

void LikerHeadButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    p.setClipPath(circle);
    p.drawImage(QRectF(rect()), m_head);
}
