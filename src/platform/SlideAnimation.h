#pragma once
// Moves a widget from one position to another over the screen-transition time, then runs a
// completion once, whether the move ends by itself or is cut short with finish().
#include <QPoint>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

class SlideAnimation : public QVariantAnimation
{
    Q_OBJECT
public:
    // Starts the move; the animation belongs to widget and deletes itself when done.
    static SlideAnimation* slide(QWidget* widget, QPoint from, QPoint to, int durationMs,
                                 std::function<void()> done);
    // Jumps to the end and runs the completion now.
    void finish();

private:
    SlideAnimation(QWidget* widget, std::function<void()> done);
    void complete();

    QPointer<QWidget> m_widget;
    std::function<void()> m_done;
};
