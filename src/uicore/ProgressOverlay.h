#pragma once
// The stacking progress overlay of the request layer: each start covers the key window with
// one more translucent overlay (spinner and detail text); stop takes the most recent away.
// An overlay stands for the wait of the screen it was shown over: when that screen leaves the
// user's sight (popped, removed, deleted, or covered by a screen pushed over it), its overlays
// go with it, so that no other screen is held by a wait that is not its own.
#include "platform/ViewController.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class NavigationBar;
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
    // The screen the overlay was shown over (none when the window shows no screen).
    ViewController* screen() const { return qobject_cast<ViewController*>(m_screen.data()); }

    // How many navigation bars the overlays have looked at while leaving the ways back
    // uncovered: the work a change of the bars costs, counted for tests that guard it.
    static quint64 barsLookedAt();

private:
    explicit ProgressOverlay(QWidget* window, const QString& text);
    static QWidget* targetWindow();
    static QList<ProgressOverlay*> shownOverlays(QWidget* window);
    // The screen on top of the window: down its root's navigation stacks and presentations.
    static ViewController* screenShownIn(QWidget* window);
    // The navigation bars of the window's screens, found through the screens rather than by
    // searching every widget of the window.
    static QList<NavigationBar*> barsOf(QWidget* window);
    void fadeOut();
    // Goes at once, without waiting for a stop: its screen has left.
    void leaveWithScreen();
    void watchScreen();
    // Leaves the navigation bars' left sides uncovered: a screen that waits can always be left.
    void uncoverWaysBack();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QLabel* m_label = nullptr;
    QProgressBar* m_spinner = nullptr;
    bool m_hiding = false;
    // Held as a plain object: the stack reports a change while a deleted screen is being torn
    // down, when it must not be taken for a screen any more.
    QPointer<QObject> m_screen;
};
