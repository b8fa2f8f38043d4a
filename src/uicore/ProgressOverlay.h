#pragma once
// The stacking progress overlay of the request layer: each start covers the key window with
// one more translucent overlay (spinner and detail text); stop takes the most recent away.
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

class ProgressOverlay : public QWidget
{
    Q_OBJECT
public:
    // Shows a new overlay over the key window (or the first top-level window), animated, with
    // the title as detail text ("加载中..." for a null title). Main thread; a call from another
    // thread is carried over to it.
    static void start(const QString& title);
    // Hides the most recently shown overlay, animated.
    static void stop();
    // Hides every overlay at once.
    static void stopAll();
    // Overlays currently shown (not counting those fading out).
    static int visibleCount();
    // Posted on the notification center whenever an overlay comes or goes.
    static QString changedNotification();

    QString detailText() const;

private:
    explicit ProgressOverlay(QWidget* window, const QString& text);
    static QWidget* targetWindow();
    static QList<ProgressOverlay*> shownOverlays(QWidget* window);
    void fadeOut();
    // Leaves the navigation bars' left sides uncovered: a screen that waits can always be left.
    void uncoverWaysBack();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QLabel* m_label = nullptr;
    QProgressBar* m_spinner = nullptr;
    bool m_hiding = false;
};
