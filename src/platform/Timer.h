#pragma once
// A repeating or one-shot timer on the main run loop, stopped with invalidate().
#include <QObject>
#include <QTimer>
#include <functional>

class Timer : public QObject
{
    Q_OBJECT
public:
    Timer(int intervalMs, bool repeats, std::function<void()> fire, QObject* parent = nullptr);
    void invalidate();
    bool isValid() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};
