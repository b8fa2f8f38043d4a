#pragma once
// The progress overlay of the request layer: a translucent cover of the key window (spinner
// and detail text) while the screen on top waits. Each wait (a request, a transfer) is named
// by its id and ends only itself; the waits over one screen share that screen's one overlay,
// which goes when the last of them ends. An overlay stands for the wait of the screen it was
// shown over: when that screen leaves the user's sight (popped, removed, deleted, or covered by
// a screen pushed over it), its overlay goes with it, so that no other screen is held by a wait
// that is not its own. An alert that is up stays above every overlay: a wait that starts under
// it waits below it, so the alert can always be read and answered.
#include "net/RequestPresenter.h"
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
    using WaitId = RequestPresenter::WaitId;

    // Starts the wait over the screen on top of the key window (or the first top-level
    // window): that screen's overlay shows the title as detail text ("加载中..." for a null
    // title), made and faded in when the screen has none. Main thread; a call from another
    // thread is carried over to it. owner, when given, is what sent the request: when neither
    // it holds the screen on top nor the screen on top holds it, and it belongs to a screen, its
    // screen is covered and the wait is not shown over another's.
    static void start(WaitId wait, const QString& title, QObject* owner = nullptr);
    // The same for a new wait, which is returned for its stop.
    static WaitId start(const QString& title);
    // Ends the wait; its overlay fades out once it stands for no other wait. A wait that has
    // ended, or whose screen has gone, changes nothing.
    static void stop(WaitId wait);
    // Ends the wait and every other wait of its overlay: the overlay goes at once.
    static void stopWithItsOverlay(WaitId wait);
    // Ends every wait: every overlay goes at once.
    static void stopAll();
    // Whether the wait is shown: started, not ended, and its screen still in sight.
    static bool isShown(WaitId wait);
    // Overlays currently shown (not counting those fading out).
    static int visibleCount();
    // Posted on the notification center whenever an overlay comes or goes.
    static QString changedNotification();

    QString detailText() const;
    // The waits the overlay stands for, oldest first.
    QList<WaitId> waits() const;
    // The screen the overlay was shown over (none when the window shows no screen).
    ViewController* screen() const { return qobject_cast<ViewController*>(m_screen.data()); }

    // How many navigation bars the overlays have looked at while leaving the ways back
    // uncovered: the work a change of the bars costs, counted for tests that guard it.
    static quint64 barsLookedAt();

private:
    struct Wait {
        WaitId id = 0;
        QString text;
    };

    ProgressOverlay(QWidget* window, ViewController* screen, const Wait& wait);
    static QWidget* targetWindow();
    // Whether a wait sent by owner is the shown screen's to show.
    static bool waitsOver(const QObject* owner, const ViewController* screen);
    static QList<ProgressOverlay*> shownOverlays(QWidget* window);
    // The overlay shown for the wait, in any window; none when the wait is not shown.
    static ProgressOverlay* overlayOf(WaitId wait);
    void addWait(const Wait& wait);
    // Takes the wait out; false when the overlay does not stand for it.
    bool removeWait(WaitId wait);
    // Under the lowest alert of the window, when one is up: above everything else.
    void stackUnderAlerts();
    // Shows text under the spinner, sized to its lines.
    void showText(const QString& text);
    void goAtOnce();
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
    QList<Wait> m_waits;
    // Held as a plain object: the stack reports a change while a deleted screen is being torn
    // down, when it must not be taken for a screen any more.
    QPointer<QObject> m_screen;
};
