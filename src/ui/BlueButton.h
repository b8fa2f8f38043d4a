#pragma once
// The blue rounded button of the forms (its look is applied as a laid-out file would).
#include "platform/Button.h"

class BlueButton : public Button
{
    Q_OBJECT
public:
    explicit BlueButton(QWidget* parent = nullptr);
    // What loading from an interface file does: the blue background and corner radius 5.
    void awakeFromNib();
    QColor backgroundColor() const { return m_background; }
    qreal cornerRadius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    qreal m_radius = 0;
};
