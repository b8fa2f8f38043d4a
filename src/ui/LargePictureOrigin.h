#pragma once
// A plain holder of a large picture and the rectangle it came from.
#include "platform/ImageView.h"

#include <QRect>
#include <QWidget>

class LargePictureOrigin : public QWidget
{
    Q_OBJECT
public:
    explicit LargePictureOrigin(QWidget* parent = nullptr)
        : QWidget(parent), m_imageView(new ImageView(this))
    {
        m_imageView->setObjectName(QStringLiteral("imageView"));
    }

    ImageView* imageView() const { return m_imageView; }
    QRect defaultRect() const { return m_defaultRect; }
    void setDefaultRect(const QRect& rect) { m_defaultRect = rect; }

private:
    ImageView* m_imageView;
    QRect m_defaultRect;
};
