#pragma once
// An image view that shows one named picture or cycles through a sequence of them over a
// fixed duration, restarting at the first picture each time it is started.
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

    // The picture by name from the program's resources, else a drawn stand-in of size.
    static QPixmap pictureNamed(const QString& name, const QSize& size);

private:
    void showPicture(const QString& name);
    void nextFrame();

    QStringList m_animationImages;
    int m_animationDuration = 0;
    int m_frame = 0;
    QString m_imageName;
    QString m_shown;
    QTimer m_timer;
};
