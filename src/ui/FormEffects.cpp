/*
 * Slides views in and out at the edges of their parent and shows a toast that pops up and fades
 * away. showToastWithTitle builds the toast, starts popupAnimation and sets a timer that ends in
 * dismissToast. m_ggAlert points to the toast now up and is cleared as soon as its dismissal
 * starts, so a fading toast is not dismissed twice.
 */
#include "ui/FormScreen.h"

#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "ui/ViewMotion.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace
{
constexpr int kDefaultToastDelayMs = 2500;
constexpr int kToastFadeMs = 500;
constexpr int kPhotoSlideMs = 300;
// Shared by all form screens, so an override stays in force until it is set again.
int toastDelayMs = kDefaultToastDelayMs;
} // namespace

// ---- slides ----

void FormScreen::showAnimateWithView(QWidget* view, int direction)
{
    if (view == nullptr || (direction != 0 && direction != 1)) {
        return;
    }
    // The view's centre is in its parent's coordinates: the screen it slides over.
    const QWidget* screen =
        view->parentWidget() ? view->parentWidget() : Application::sharedApplication().keyWindow();
    const QSize s =
        screen ? screen->size() : QSize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
    const QPointF c = ViewMotion::centerOf(view);
    // Direction 1 moves vertically, 0 horizontally, and the other coordinate is kept. In a parent
    // 600 high, a view 200 high gets centre y 500, its bottom edge flush with the parent's.
    const QPointF to = direction == 1 ? QPointF(c.x(), s.height() - view->height() / 2.0)
                                      : QPointF(s.width() - view->width() / 2.0, c.y());
    ViewMotion::moveCenter(view, to, kPhotoSlideMs);
}

void FormScreen::hideAnimateWithView(QWidget* view, int direction, std::function<void()> completion)
{
    // With a null view or another direction nothing moves and completion is not run.
    if (view == nullptr || (direction != 0 && direction != 1)) {
        return;
    }
    const QWidget* screen =
        view->parentWidget() ? view->parentWidget() : Application::sharedApplication().keyWindow();
    const QSize s =
        screen ? screen->size() : QSize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
    const QPointF c = ViewMotion::centerOf(view);
    // The view stops just past the edge: 200 high in a parent of 600, its centre goes to 700 and
    // its top to 600.
    const QPointF to = direction == 1 ? QPointF(c.x(), s.height() + view->height() / 2.0)
                                      : QPointF(s.width() + view->width() / 2.0, c.y());
    ViewMotion::moveCenter(view, to, kPhotoSlideMs, std::move(completion));
}

// ---- toast ----

void FormScreen::setToastDelayForTesting(int ms)
{
    toastDelayMs = ms < 0 ? kDefaultToastDelayMs : ms;
}

void FormScreen::showToastWithTitle(const QString& title)
{
    QWidget* key = Application::sharedApplication().keyWindow();
    if (key == nullptr) {
        key = hostWindow();
    }
    // Only one toast at a time: a new one closes the one still up.
    if (m_ggAlert) {
        // Deleted at once, without a fade. Its animations are its children and go with it, and the
        // QPointer turns null.
        delete m_ggAlert.data();
    }
    auto* alert = new ToastView(key);
    alert->setGeometry(key->rect());
    alert->setAlertTitle(title);
    alert->show();
    alert->raise();
    m_ggAlert = alert;
    popupAnimation(alert, 0.6);
    QPointer<FormScreen> self(this);
    QPointer<ToastView> shown(alert);
    dispatchAfter(toastDelayMs, [self, shown] {
        // Each toast's timer closes that toast only, never a later one.
        if (self && shown && self->m_ggAlert == shown) {
            self->dismissToast();
        }
    });
}

void FormScreen::dismissToast()
{
    if (!m_ggAlert) {
        return;
    }
    QPointer<ToastView> alert = m_ggAlert;
    // Cleared before the fade, so a toast shown meanwhile neither deletes the fading one nor is
    // taken for it.
    m_ggAlert = nullptr;
    if (!ViewController::areAnimationsEnabled()) {
        delete alert.data();
        return;
    }
    auto* fade = new QVariantAnimation(alert);
    fade->setDuration(kToastFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QVariantAnimation::valueChanged, alert,
            [alert](const QVariant& v) { alert->setOpacity(v.toDouble()); });
    // The animation is a child of the toast and is still emitting here, so the deletion waits for
    // the event loop.
    connect(fade, &QVariantAnimation::finished, alert, [alert] { alert->deleteLater(); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormScreen::popupAnimation(QWidget* view, double duration)
{
    auto* alert = qobject_cast<ToastView*>(view);
    if (alert == nullptr) {
        return;
    }
    if (!ViewController::areAnimationsEnabled() || duration <= 0) {
        alert->setScale(1.0);
        return;
    }
    auto* pop = new QVariantAnimation(alert);
    pop->setDuration(qRound(duration * 1000));
    pop->setEasingCurve(QEasingCurve::InOutQuad);
    pop->setKeyValueAt(0.0, 0.1);
    // Key positions are measured on the eased progress, not on plain time. With InOutQuad over 600
    // ms, the overshoot to 1.2 comes at about 245 ms and the dip to 0.9 at about 355 ms.
    pop->setKeyValueAt(1.0 / 3.0, 1.2);
    pop->setKeyValueAt(2.0 / 3.0, 0.9);
    pop->setKeyValueAt(1.0, 1.0);
    connect(pop, &QVariantAnimation::valueChanged, alert,
            [alert](const QVariant& v) { alert->setScale(v.toDouble()); });
    // Set before the start so that the toast is not painted at full size first.
    alert->setScale(0.1);
    pop->start(QAbstractAnimation::DeleteWhenStopped);
}
