#pragma once
// The loading indicator of the web screens: each started load lays one more translucent
// overlay with a spinner over the screen's view; each finished or failed load takes the
// topmost away. Also turns the network activity indicator on and off.
#include <QWidget>

class WebLoadingOverlay : public QWidget
{
    Q_OBJECT
public:
    static void start(QWidget* view);
    static void stop(QWidget* view);
    // Overlays currently over the view.
    static int count(const QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit WebLoadingOverlay(QWidget* view);
};
