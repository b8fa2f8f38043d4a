#pragma once
// A chevron pointing right, drawn turned by its angle (0 right, 90 down): the fold arrow of a
// group header. turnTo() turns it from where it is over the time given; setAngle() sets it at
// once and ends a turn.
#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class TurningArrowView : public QWidget
{
    Q_OBJECT
public:
    // halfHeight: how far the chevron's ends reach above and below its point.
    TurningArrowView(const QColor& colour, qreal halfHeight, QWidget* parent = nullptr);

    qreal angle() const { return m_angle; }
    bool isTurning() const { return m_turn.state() == QAbstractAnimation::Running; }
    void setAngle(qreal degrees);
    void turnTo(qreal degrees, int ms);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
    qreal m_halfHeight;
    qreal m_angle = 0;
    QVariantAnimation m_turn;
};
