#pragma once
// The look shared by the two-picture switches: the "toggle-on" and "toggle-off" pictures, each
// as large as the switch, slide over each other; taps, drags and the space key ask for a change.
#include <QPixmap>
#include <QWidget>
#include <functional>

class QVariantAnimation;

class SlidingToggleView : public QWidget
{
    Q_OBJECT
public:
    explicit SlidingToggleView(QWidget* parent = nullptr);
    ~SlidingToggleView() override;

    // The state the pictures show, or are sliding to.
    bool showsOn() const { return m_targetOn; }
    // 0 = the off look in place, 1 = the on look in place; in between while sliding.
    qreal slideProgress() const { return m_progress; }
    bool isAnimating() const;

    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_radius; }

    QSize sizeHint() const override { return {51, 31}; }

protected:
    // Slides to the on or off look over durationMs; done runs when the slide ends (or at once
    // when a newer slide takes its place, so that no report is lost).
    void slideTo(bool on, int durationMs, std::function<void()> done = {});
    // The user asked for a change (tap, drag to the other side, or space).
    virtual void userToggle() = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap picture(bool on) const;

    QVariantAnimation* m_animation;
    std::function<void()> m_done;
    qreal m_progress = 1.0;
    bool m_targetOn = true;
    qreal m_radius = 5.0;
    QPoint m_pressPos;
    bool m_pressed = false;
};
