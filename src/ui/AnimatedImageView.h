#pragma once
// An image view that shows one named picture or cycles through a sequence of them over a
// fixed duration, restarting at the first picture each time it is started.
#include <QColor>
#include <QLabel>
#include <QStringList>
#include <QTimer>

class AnimatedImageView : public QLabel
{
    Q_OBJECT
public:
    explicit AnimatedImageView(QWidget* parent = nullptr);

    void setAnimationImages(const QStringList& names) { m_animationImages = names; }
    QStringList animationImages() const { return m_animationImages; }
    // The time one pass through the sequence takes.
    void setAnimationDuration(int ms) { m_animationDuration = ms; }
    int animationDuration() const { return m_animationDuration; }

    void startAnimating();
    // Stops and goes back to the still picture (setImageName), if any.
    void stopAnimating();
    bool isAnimating() const { return m_timer.isActive(); }

    // The still picture shown when not animating.
    void setImageName(const QString& name);
    // The name of the picture on screen now (an animation frame while animating).
    QString currentImageName() const { return m_shown; }

    // The colour of a drawn stand-in: white (the default) for a picture on a dark plate, a
    // darker one for a picture that stands on the light screen itself.
    void setSignColor(const QColor& color) { m_signColor = color; }
    QColor signColor() const { return m_signColor; }

    // The picture by name from the program's resources, else a stand-in of size drawn in color.
    static QPixmap pictureNamed(const QString& name, const QSize& size,
                                const QColor& color = Qt::white);

private:
    void showPicture(const QString& name);
    void nextFrame();

    QStringList m_animationImages;
    int m_animationDuration = 0;
    int m_frame = 0;
    QString m_imageName;
    QString m_shown;
    QColor m_signColor = Qt::white;
    QTimer m_timer;
};
