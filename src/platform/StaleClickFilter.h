#pragma once
// Keeps a click that was meant for one screen from landing on the next. The second click of a
// double click whose first click brought up a new screen (a login that opens the home, a row
// that opens its detail) reaches the window after that screen showed, at the place of the
// button that is gone: the new screen would take it for a tap on whatever lies there now. A
// press that follows the window's last press within the double-click interval, when a screen
// has shown in between, is dropped with the rest of its click; any later press goes through.
#include <QObject>
#include <QPointer>

class QMouseEvent;
class QWidget;

class StaleClickFilter : public QObject
{
    Q_OBJECT
public:
    // Watches window's mouse input and the screens that show in it; a child of window.
    explicit StaleClickFilter(QWidget* window);
    ~StaleClickFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isWindowInput(const QObject* watched) const;
    // Whether a press, with its release, is to be dropped.
    bool isStale(const QMouseEvent* press) const;

    QPointer<QWidget> m_window;
    bool m_hadPress = false;
    quint64 m_lastPressTime = 0;
    bool m_screenShownSincePress = false;
    bool m_lastPressDropped = false;
    Qt::MouseButtons m_swallowing;
};
