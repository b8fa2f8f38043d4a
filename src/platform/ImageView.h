#pragma once
// An image view: draws one picture scaled to its bounds by a content mode, optionally with
// rounded corners, and can bring a new picture in with a short flip from the right.
#include <QImage>
#include <QVariantAnimation>
#include <QWidget>

class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QImage& image, QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    // Shows image, turning the view over from the right edge during ms milliseconds.
    void setImageWithFlipFromRight(const QImage& image, int ms);
    bool isTransitioning() const;

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    QSize sizeHint() const override;

signals:
    void imageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF targetRect() const;

    QImage m_image;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    qreal m_cornerRadius = 0;
    QVariantAnimation m_flip;
};
