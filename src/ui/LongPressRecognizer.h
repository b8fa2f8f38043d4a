#pragma once
// Tells when a press on a widget is held still long enough to count as a long press. The
// release that ends a recognised long press is swallowed, so it does not also count as a tap.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class LongPressRecognizer : public QObject
{
    Q_OBJECT
public:
    enum class State { Possible, Began, Ended };

    explicit LongPressRecognizer(QWidget* view);

    QWidget* view() const { return m_view; }
    State state() const { return m_state; }
    int minimumPressDuration() const { return m_timer.interval(); }
    void setMinimumPressDuration(int ms) { m_timer.setInterval(ms); }
    // Where the press is, in the view's coordinates.
    QPointF locationInView() const { return m_position; }

signals:
    void began();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_view;
    QTimer m_timer;
    State m_state = State::Possible;
    QPointF m_position;
    QPointF m_pressGlobal;
};
