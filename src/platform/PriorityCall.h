#pragma once
// Runs a function on its thread's next turn of the event loop, ahead of the events already
// waiting there (a window's repaint among them): work that another process takes up next, such
// as a page's drawing, then starts while this thread paints. A call still waiting when the
// object goes is dropped.
#include <QObject>

#include <functional>

class PriorityCall : public QObject
{
public:
    explicit PriorityCall(std::function<void()> call);

    // Queues one run; each post runs the function once.
    void post();

protected:
    void customEvent(QEvent* event) override;

private:
    std::function<void()> m_call;
};
