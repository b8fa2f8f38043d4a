/*
 * Setting the thumbnails rebuilds the whole row of slot buttons, while setting the full-size
 * addresses only stores them. The number of slots follows from the width at that moment, and a
 * later resize does not change it. Taps read the stored addresses and the callback when they
 * happen, so both may be set before or after the slots are drawn.
 */
#include "study/HomeworkPictureStripView.h"

#include "platform/ImageNamed.h"
#include "platform/WebImageLoading.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/IndexPathButton.h"

namespace
{
bool isTeacher()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // With no identity this is false, so the smaller slots are used.
    return identity && identity->user_type().toInt() == 0;
}

int slotSize()
{
    return isTeacher() ? 55 : 50;
}

// The width the strip may use: its own, or the phone window's before it is laid out.
int stripWidth(const QWidget* view)
{
    return view->width() > 0 ? view->width() : 375;
}
} // namespace

HomeworkPictureStripView::HomeworkPictureStripView(QWidget* parent) : PhotoBrowsingView(parent)
{
    setObjectName(QStringLiteral("image_View"));
}

void HomeworkPictureStripView::setImageUrls(const QString& urls)
{
    m_imageUrls = urls;
    m_imgArr = urls.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

int HomeworkPictureStripView::neededHeight()
{
    return slotSize() + 5;
}

void HomeworkPictureStripView::setImageUrls_suolue(const QString& thumbs)
{
    m_imageUrls_suolue = thumbs;
    qDeleteAll(findChildren<IndexPathButton*>(QString(), Qt::FindDirectChildrenOnly));
    const QStringList parts = thumbs.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int size = slotSize();
    const QImage placeholder = imageNamed(QStringLiteral("Homework_imgicon")).toImage();
    for (int i = 0; i < 10; ++i) {
        const int x = i * 60;
        // At the fallback width of 375 a teacher gets six slots: the sixth needs 300 + 55 + 15 =
        // 370, a seventh would need 430.
        if (x + size + 15 > stripWidth(this)) {
            break;
        }
        auto* slot = new IndexPathButton(this);
        slot->setObjectName(QStringLiteral("imageSlot_%1").arg(i));
        slot->setGeometry(x, 5, size, size);
        if (i < parts.size()) {
            slot->setID(QString::number(i));
            WebImageLoading::setBackgroundImageWithURL(slot, QUrl(parts.at(i)), placeholder);
            connect(slot, &QAbstractButton::clicked, this, [this, i] {
                showPhotoBrowserWithImageNameStr(m_imageUrls, m_imageUrls_suolue, i);
            });
        } else {
            connect(slot, &QAbstractButton::clicked, this, [this] {
                if (m_block) {
                    m_block();
                }
            });
        }
        // A child added to a parent already on screen stays hidden until it is shown.
        slot->show();
    }
}
