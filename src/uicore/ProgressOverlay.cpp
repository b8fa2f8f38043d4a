#include "uicore/ProgressOverlay.h"

#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "platform/NavigationBar.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "uicore/AlertPresenter.h"
#include "uicore/UicoreLog.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
constexpr int kFadeInMs = 150;
constexpr int kFadeOutMs = 200;

const QString kDefaultText = QStringLiteral("加载中...");

quint64 g_barsLookedAt = 0; // main thread only

// The screen at the root of a window: the program's window names it; any other window that
// holds screens has them as its own children.
ViewController* rootScreenOf(QWidget* window)
{
    if (auto* appWindow = qobject_cast<AppWindow*>(window)) {
        return appWindow->rootViewController();
    }
    return window ? window->findChild<ViewController*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}
} // namespace

ProgressOverlay::ProgressOverlay(QWidget* window, ViewController* screen, const Wait& wait)
    : QWidget(window), m_waits{wait}
{
    setObjectName(QStringLiteral("progressOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);

    auto* bezel = new QFrame(this);
    bezel->setObjectName(QStringLiteral("progressBezel"));
    bezel->setStyleSheet(
        QStringLiteral("#progressBezel { background: rgba(0, 0, 0, 190); "
                       "border-radius: 10px; }"
                       "QLabel { color: white; background: transparent; font-size: 14px; }"));
    m_spinner = new QProgressBar(bezel);
    m_spinner->setRange(0, 0); // no end: an indeterminate spinner
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(96, 6);
    m_label = new QLabel(bezel);
    m_label->setAlignment(Qt::AlignCenter);
    // A wait that says why it waits may need more than a line.
    m_label->setWordWrap(true);
    showText(wait.text);

    auto* bezelLayout = new QVBoxLayout(bezel);
    bezelLayout->setContentsMargins(20, 20, 20, 16);
    bezelLayout->setSpacing(14);
    bezelLayout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    bezelLayout->addWidget(m_label, 0, Qt::AlignHCenter);

    auto* outer = new QVBoxLayout(this);
    outer->addStretch();
    outer->addWidget(bezel, 0, Qt::AlignCenter);
    outer->addStretch();

    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0.0);
    setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(kFadeInMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);

    // The bars change as screens come and go under the overlay.
    for (auto* bar : barsOf(window)) {
        bar->leftSide()->installEventFilter(this);
    }
    uncoverWaysBack();
    m_screen = screen;
    watchScreen();
    raise();
    stackUnderAlerts();
    show();
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QString ProgressOverlay::changedNotification()
{
    return QStringLiteral("lumapost.progressOverlayChanged");
}

quint64 ProgressOverlay::barsLookedAt()
{
    return g_barsLookedAt;
}

ViewController* ProgressOverlay::screenShownIn(QWidget* window)
{
    ViewController* screen = rootScreenOf(window);
    while (screen) {
        if (ViewController* presented = screen->presentedViewController()) {
            screen = presented;
            continue;
        }
        auto* navigation = qobject_cast<NavigationController*>(screen);
        ViewController* top = navigation ? navigation->topViewController() : nullptr;
        if (!top) {
            break;
        }
        screen = top;
    }
    return screen;
}

QList<NavigationBar*> ProgressOverlay::barsOf(QWidget* window)
{
    QList<NavigationBar*> bars;
    ViewController* screen = rootScreenOf(window);
    while (screen) {
        auto* navigation = qobject_cast<NavigationController*>(screen);
        if (navigation) {
            bars.append(navigation->navigationBar());
        }
        if (ViewController* presented = screen->presentedViewController()) {
            screen = presented;
        } else {
            screen = navigation ? navigation->topViewController() : nullptr;
        }
    }
    return bars;
}

void ProgressOverlay::watchScreen()
{
    ViewController* screen = this->screen();
    if (!screen) {
        return;
    }
    connect(screen, &QObject::destroyed, this, &ProgressOverlay::leaveWithScreen);
    NavigationController* navigation = screen->navigationController();
    if (!navigation) {
        return;
    }
    // The stack's signal comes before any transition, so the overlay is gone before the next
    // screen appears (and perhaps starts a wait of its own).
    connect(navigation, &NavigationController::viewControllersChanged, this, [this, navigation] {
        const QObject* top = navigation->topViewController();
        if (!m_screen || top != m_screen.data()) {
            leaveWithScreen();
        }
    });
}

void ProgressOverlay::leaveWithScreen()
{
    if (m_hiding) {
        return;
    }
    goAtOnce();
    NotificationCenter::defaultCenter().postNotification(changedNotification());
}

void ProgressOverlay::goAtOnce()
{
    m_hiding = true;
    m_waits.clear();
    hide();
    deleteLater();
}

void ProgressOverlay::stackUnderAlerts()
{
    // Siblings are kept in stacking order, the lowest first.
    const QObjectList siblings = parentWidget()->children();
    for (QObject* sibling : siblings) {
        auto* alert = qobject_cast<AlertView*>(sibling);
        if (alert && alert->isVisible()) {
            stackUnder(alert);
            return;
        }
    }
}

void ProgressOverlay::uncoverWaysBack()
{
    QWidget* window = parentWidget();
    QRegion covered(rect());
    for (auto* bar : barsOf(window)) {
        ++g_barsLookedAt;
        QWidget* side = bar->leftSide();
        if (side->isVisible() && !side->size().isEmpty()) {
            covered -= QRect(side->mapTo(window, QPoint(0, 0)), side->size());
        }
    }
    setMask(covered);
}

QString ProgressOverlay::detailText() const
{
    return m_label->text();
}

QList<ProgressOverlay::WaitId> ProgressOverlay::waits() const
{
    QList<WaitId> ids;
    for (const Wait& wait : m_waits) {
        ids.append(wait.id);
    }
    return ids;
}

void ProgressOverlay::showText(const QString& text)
{
    constexpr int kMaxWidth = 220;
    m_label->setText(text);
    if (text.isEmpty()) {
        m_label->setMinimumSize(0, 0);
        m_label->setMaximumSize(kMaxWidth, QWIDGETSIZE_MAX);
        return;
    }
    // A label that breaks its lines gets no height for them in a centring layout: it is given
    // the width its text needs, at most kMaxWidth, and the height its lines take at that width.
    m_label->ensurePolished();
    const int width = std::min(kMaxWidth, m_label->fontMetrics().horizontalAdvance(text) + 2);
    m_label->setFixedSize(width, m_label->heightForWidth(width));
}

void ProgressOverlay::addWait(const Wait& wait)
{
    m_waits.append(wait);
    showText(wait.text);
}

bool ProgressOverlay::removeWait(WaitId wait)
{
    const qsizetype removed = m_waits.removeIf([wait](const Wait& w) { return w.id == wait; });
    if (removed == 0) {
        return false;
    }
    if (!m_waits.isEmpty()) {
        showText(m_waits.last().text); // the newest wait still running speaks
    }
    return true;
}

QWidget* ProgressOverlay::targetWindow()
{
    if (auto* key = Application::sharedApplication().keyWindow()) {
        return key;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (auto* w : windows) {
        // Alerts and other overlays' own windows are no place for a progress overlay.
        if (w->isWindow() && !qobject_cast<ProgressOverlay*>(w) && w->windowType() == Qt::Window) {
            return w;
        }
    }
    return nullptr;
}

QList<ProgressOverlay*> ProgressOverlay::shownOverlays(QWidget* window)
{
    QList<ProgressOverlay*> shown;
    if (window == nullptr) {
        return shown;
    }
    // Children keep their creation order, which is the stacking order.
    const auto children = window->findChildren<ProgressOverlay*>(Qt::FindDirectChildrenOnly);
    for (auto* overlay : children) {
        if (!overlay->m_hiding) {
            shown.append(overlay);
        }
    }
    return shown;
}

ProgressOverlay* ProgressOverlay::overlayOf(WaitId wait)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        for (ProgressOverlay* overlay : shownOverlays(window)) {
            for (const Wait& w : std::as_const(overlay->m_waits)) {
                if (w.id == wait) {
                    return overlay;
                }
            }
        }
    }
    return nullptr;
}

ProgressOverlay::WaitId ProgressOverlay::start(const QString& title)
{
    const WaitId wait = RequestPresenter::newWait();
    start(wait, title);
    return wait;
}

bool ProgressOverlay::waitsOver(const QObject* owner, const ViewController* screen)
{
    if (owner == nullptr || screen == nullptr) {
        return true;
    }
    bool ofAScreen = false;
    for (const QObject* o = owner; o; o = o->parent()) {
        if (o == screen) {
            return true; // the screen itself, or a part of it
        }
        ofAScreen = ofAScreen || qobject_cast<const ViewController*>(o) != nullptr;
    }
    for (const QObject* o = screen->parent(); o; o = o->parent()) {
        if (o == owner) {
            return true; // a container of the screen (its stack, its tabs)
        }
    }
    // Not tied to any screen (a store, a loader of its own): the screen on top waits for it.
    return !ofAScreen;
}

void ProgressOverlay::start(WaitId wait, const QString& title, QObject* owner)
{
    if (!isMainThread()) {
        dispatchMain([wait, title, hasOwner = owner != nullptr, owner = QPointer<QObject>(owner)] {
            if (!hasOwner || owner) {
                start(wait, title, owner.data());
            }
        });
        return;
    }
    Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
    QWidget* window = targetWindow();
    if (window == nullptr) {
        LPLOG(lcUicore) << "没有窗口, 不显示加载提示";
        return;
    }
    const Wait added{wait, title.isNull() ? kDefaultText : title};
    ViewController* screen = screenShownIn(window);
    if (!waitsOver(owner, screen)) {
        // Sent by a screen that another now covers: it waits out of sight, and its end finds
        // no overlay to take away.
        return;
    }
    // One screen, one overlay: a wait of a screen that already waits joins its overlay.
    for (ProgressOverlay* overlay : shownOverlays(window)) {
        if (overlay->m_screen.data() == static_cast<QObject*>(screen)) {
            overlay->addWait(added);
            return;
        }
    }
    new ProgressOverlay(window, screen, added);
    NotificationCenter::defaultCenter().postNotification(changedNotification());
}

void ProgressOverlay::stop(WaitId wait)
{
    if (!isMainThread()) {
        dispatchMain([wait] { stop(wait); });
        return;
    }
    Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
    ProgressOverlay* overlay = overlayOf(wait);
    if (overlay == nullptr || !overlay->removeWait(wait) || !overlay->m_waits.isEmpty()) {
        return;
    }
    overlay->fadeOut();
    NotificationCenter::defaultCenter().postNotification(changedNotification());
}

void ProgressOverlay::stopWithItsOverlay(WaitId wait)
{
    if (!isMainThread()) {
        dispatchMain([wait] { stopWithItsOverlay(wait); });
        return;
    }
    Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
    if (ProgressOverlay* overlay = overlayOf(wait)) {
        overlay->goAtOnce();
        NotificationCenter::defaultCenter().postNotification(changedNotification());
    }
}

void ProgressOverlay::stopAll()
{
    if (!isMainThread()) {
        dispatchMain([] { stopAll(); });
        return;
    }
    Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
    bool any = false;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Those fading out go at once too.
        const auto all = window->findChildren<ProgressOverlay*>(Qt::FindDirectChildrenOnly);
        for (ProgressOverlay* overlay : all) {
            any = any || !overlay->m_hiding;
            overlay->goAtOnce();
        }
    }
    if (any) {
        NotificationCenter::defaultCenter().postNotification(changedNotification());
    }
}

bool ProgressOverlay::isShown(WaitId wait)
{
    return wait != 0 && overlayOf(wait) != nullptr;
}

int ProgressOverlay::visibleCount()
{
    return int(shownOverlays(targetWindow()).size());
}

void ProgressOverlay::fadeOut()
{
    m_hiding = true;
    m_waits.clear();
    // The wait is over: the screen takes taps at once, while the cover still fades.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A fade-in still running would fight the fade-out.
    const auto running = findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly);
    for (auto* animation : running) {
        animation->stop();
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (effect == nullptr) {
        hide();
        deleteLater();
        return;
    }
    auto* fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(kFadeOutMs);
    fade->setStartValue(effect->opacity());
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (m_hiding) {
        return QWidget::eventFilter(watched, event); // on its way out: nothing to follow
    }
    // Keep covering the whole window when it is resized.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        uncoverWaysBack();
    } else if (watched != parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Move:
        case QEvent::Show:
        case QEvent::Hide:
            uncoverWaysBack();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProgressOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 40));
}
