/*
 * Builds a picture block from an image, a corner mark and a transparent button stretched over
 * both, so that a press anywhere on it runs the stored callback. The owner fills the image, shows
 * or hides the mark and sets the callback.
 */
#include "study/HomeworkDetailsTopView.h"

#include "platform/ImageView.h"

#include <QLabel>
#include <QPushButton>

HomeworkDetailsTopView* HomeworkDetailsTopView::create(const QRect& frame,
                                                       const QString& restorationIdentifier,
                                                       QWidget* parent)
{
    // Checked before anything is made, so a refused name leaks nothing, but callers have to test
    // the result for null.
    if (restorationIdentifier != QLatin1String("HomeworkDetails_Image")) {
        return nullptr;
    }
    auto* view = new HomeworkDetailsTopView(parent);
    view->setGeometry(frame);
    return view;
}

HomeworkDetailsTopView::HomeworkDetailsTopView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeworkDetails_Image"));
    m_imageView = new ImageView(this);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_moreMark = new QLabel(QStringLiteral("多图"), this);
    m_moreMark->setObjectName(QStringLiteral("moreMark"));
    m_moreMark->setProperty("tag", 55);
    m_moreMark->setAlignment(Qt::AlignCenter);
    m_moreMark->setStyleSheet(
        QStringLiteral("color: white; background: rgba(0,0,0,120); border-radius: 3px;"));
    m_showImageButton = new QPushButton(this);
    m_showImageButton->setObjectName(QStringLiteral("showImageButton"));
    m_showImageButton->setFlat(true);
    m_showImageButton->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    connect(m_showImageButton, &QPushButton::clicked, this, &HomeworkDetailsTopView::showImage);
}

void HomeworkDetailsTopView::showImage()
{
    // A press before a callback is set does nothing.
    if (m_block) {
        m_block();
    }
}

void HomeworkDetailsTopView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_imageView->setGeometry(rect());
    m_showImageButton->setGeometry(rect());
    // Keeps the mark 10 from the right and 8 from the bottom: in a block of 375 by 187 it lies at
    // (325, 159).
    m_moreMark->setGeometry(width() - 50, height() - 28, 40, 20);
    // The button has to stay on top, or the mark would cover it in that corner.
    m_showImageButton->raise();
}
