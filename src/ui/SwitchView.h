#pragma once
// A larger tap area around one SlidingSwitch: a tap (or space) anywhere in it toggles the switch,
// which reports to its own delegate.
#include <QWidget>

class Button;
class SlidingSwitch;

class SwitchView : public QWidget
{
    Q_OBJECT
public:
    explicit SwitchView(QWidget* parent = nullptr);

    SlidingSwitch* wkSwitch() const { return m_wkSwitch; }
    Button* button() const { return m_button; }
    void touch();

    QSize sizeHint() const override { return {80, 44}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Button* m_button;
    SlidingSwitch* m_wkSwitch;
};
