#pragma once
// A switch whose thumb slides along a track over 0.5 s, with a green border while a tap has it
// on; reports each tap's new state to its delegate. Its state is its touch button's selected flag.
#include <QWidget>

class Button;
class QVariantAnimation;
class SlidingSwitch;

class SlidingSwitchDelegate
{
public:
    virtual ~SlidingSwitchDelegate() = default;
    virtual void wkSwitch(SlidingSwitch* sender, bool status) = 0;
};

class SlidingSwitch : public QWidget
{
    Q_OBJECT
public:
    // The switch with its laid-out size, thumb and labels.
    static SlidingSwitch* wkSwitch(QWidget* parent = nullptr);

    explicit SlidingSwitch(QWidget* parent = nullptr);
    ~SlidingSwitch() override;

    // Not owned.
    void setDelegate(SlidingSwitchDelegate* delegate) { m_delegate = delegate; }
    SlidingSwitchDelegate* delegate() const { return m_delegate; }

    Button* touchBtn() const { return m_touchBtn; }
    // The last state a tap gave.
    bool status() const { return m_status; }
    // Shows status at once without a report; leaves the border and status() as they are.
    void setStatus(bool status);

    void btnClicked(Button* button);
    void changeStatus(bool status);

    // The thumb's present move to the right, in pixels (0 = at the off end).
    qreal thumbOffset() const { return m_thumbOffset; }
    // The border: 1 pixel, green while a tap has the switch on, else clear.
    QColor borderColor() const { return m_borderColor; }
    bool isAnimating() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF thumbRect() const;

    Button* m_touchBtn;
    QVariantAnimation* m_animation;
    SlidingSwitchDelegate* m_delegate = nullptr;
    qreal m_thumbOffset = 0;
    QColor m_borderColor = Qt::transparent;
    bool m_status = false;
    QPoint m_pressPos;
    bool m_pressed = false;
};
