/*
 * Keeps a stack of screens, shows the top one under a navigation bar and slides between screens. A
 * push, a pop or a new list first finishes any running slide, then changes the stack, updates the
 * bar and emits viewControllersChanged; transition() comes last and swaps the visible page.
 * Removed screens therefore leave the stack at once but are let go only when the slide is over. A
 * drag from the left edge moves the top page by hand and, if it goes far enough, joins the same
 * path as a pop.
 */
#include "platform/NavigationController.h"

#include "platform/FocusHandOver.h"
#include "platform/PlatformLog.h"
#include "platform/SlideAnimation.h"

#include <QMouseEvent>
#include <QVBoxLayout>

// A thin strip along the left edge of the pages that turns a rightward drag into a pop.
class EdgePanArea : public QWidget
{
public:
    static constexpr int kWidth = 16;
    explicit EdgePanArea(NavigationController* nav, QWidget* parent) : QWidget(parent), m_nav(nav)
    {
        setObjectName(QStringLiteral("interactivePopArea"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // Global coordinates keep the distance independent of where the strip itself lies.
        m_startX = event->globalPosition().toPoint().x();
        m_active = event->button() == Qt::LeftButton && m_nav->edgeDragBegin();
        // A press that starts no drag is left unaccepted, so it passes on to the parent widget.
        event->setAccepted(m_active);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_active) {
            // A drag to the left of the starting point counts as 0, so the page never leaves its
            // place leftward.
            m_nav->edgeDragMove(std::max(0, event->globalPosition().toPoint().x() - m_startX));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_active) {
            m_active = false;
            m_nav->edgeDragEnd(std::max(0, event->globalPosition().toPoint().x() - m_startX));
        }
    }

private:
    NavigationController* m_nav;
    int m_startX = 0;
    bool m_active = false;
};

NavigationController::NavigationController(ViewController* rootViewController, QWidget* parent)
    : ViewController(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new NavigationBar(this);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_bar);
    column->addWidget(m_pages, 1);
    // A child of the pages widget but not one of its pages: it lies over them, and
    // updateEdgeArea() places and raises it by hand.
    m_edge = new EdgePanArea(this, m_pages);
    m_edge->hide();
    m_bar->setBackAction([this] { popViewController(true); });
    if (rootViewController) {
        // Must come last, since pushing uses the bar, the pages and the edge strip.
        pushViewController(rootViewController, false);
    }
}

NavigationController::~NavigationController()
{
    // The screens go with the pages widget; stop the stack from reacting to that.
    for (ViewController* vc : std::as_const(m_stack)) {
        // Otherwise each screen's destroyed signal would run the handler from adopt(), which
        // changes the stack and updates the bar in the middle of destruction.
        disconnect(vc, nullptr, this, nullptr);
    }
    m_stack.clear();
}

ViewController* NavigationController::topViewController() const
{
    return m_stack.isEmpty() ? nullptr : m_stack.last();
}

ViewController* NavigationController::visibleViewController() const
{
    ViewController* top = topViewController();
    // A screen presented over the whole controller hides everything in it, so it wins over one
    // presented by the top screen.
    if (presentedViewController()) {
        return presentedViewController();
    }
    return top && top->presentedViewController() ? top->presentedViewController() : top;
}

QList<ViewController*> NavigationController::visibleChildViewControllers() const
{
    if (ViewController* top = topViewController()) {
        return {top};
    }
    return {};
}

// Makes vc a page and watches for its deletion, but does not put it on the stack: the callers do
// that.
void NavigationController::adopt(ViewController* vc)
{
    vc->setParentViewController(this);
    m_pages->addWidget(vc);
    // By the time this signal comes only the QObject part of the screen is left, so vc serves as a
    // value to compare and is not called.
    connect(vc, &QObject::destroyed, this, [this, vc] {
        // A screen deleted by someone else leaves the stack at once.
        if (m_stack.removeAll(vc) > 0) {
            updateBar();
            emit viewControllersChanged();
        }
    });
}

// Lets go of screens that left the stack. They are disconnected first, so their deletion no longer
// reaches the handler set in adopt().
void NavigationController::release(const QList<ViewController*>& removed)
{
    for (ViewController* vc : removed) {
        if (m_stack.contains(vc)) {
            continue; // pushed again meanwhile
        }
        disconnect(vc, nullptr, this, nullptr);
        m_pages->removeWidget(vc);
        vc->hide();
        vc->setParentViewController(nullptr);
        // Deferred because a screen may be popped from within its own code, such as a button's
        // click, and has to outlive that call.
        vc->deleteLater();
    }
}

void NavigationController::pushViewController(ViewController* vc, bool animated)
{
    if (!vc || m_stack.contains(vc) || vc->parentViewController() || vc == this) {
        LPLOG(lcPlatform) << "pushViewController refused: no screen, or one already in a stack";
        return;
    }
    // Done before the top is read: finishing completes the previous swap and releases its removed
    // screens, so two slides never overlap.
    finishTransition();
    ViewController* from = topViewController();
    // On the stack before its view loads, so that code in viewDidLoad sees the screen in its
    // place.
    m_stack.append(vc);
    adopt(vc);
    vc->loadViewIfNeeded(); // after adopt, so viewDidLoad finds its navigation controller
    if (!m_stack.contains(vc)) {
        return; // viewDidLoad changed the stack
    }
    updateBar();
    emit viewControllersChanged();
    transition(from, vc, true, animated, {});
}

ViewController* NavigationController::popViewController(bool animated)
{
    // The root screen is not popped.
    if (m_stack.size() < 2) {
        return nullptr;
    }
    const QList<ViewController*> popped =
        popToViewController(m_stack.at(m_stack.size() - 2), animated);
    // The removed list keeps stack order, so its last entry is the old top. The screen is due for
    // deletion, so a caller should not keep the pointer.
    return popped.isEmpty() ? nullptr : popped.last();
}

QList<ViewController*> NavigationController::popToViewController(ViewController* vc, bool animated)
{
    finishTransition();
    const int index = m_stack.indexOf(vc);
    // A screen not on the stack gives -1; it and the present top both leave everything as it is.
    if (index < 0 || index == m_stack.size() - 1) {
        return {};
    }
    ViewController* from = m_stack.last();
    // Popping A, B, C, D to B gives index 1: C and D are removed, and D slides away to show B
    // without C appearing.
    const QList<ViewController*> removed = m_stack.mid(index + 1);
    m_stack.resize(index + 1);
    updateBar();
    emit viewControllersChanged();
    transition(from, vc, false, animated, removed);
    // Without animation these are already queued for deletion here; otherwise that happens at the
    // end of the slide.
    return removed;
}

QList<ViewController*> NavigationController::popToRootViewController(bool animated)
{
    if (m_stack.isEmpty()) {
        return {};
    }
    return popToViewController(m_stack.first(), animated);
}

// Replaces the whole stack, keeping the screens found in both lists. Null and repeated entries are
// skipped, as are new screens that already have a parent controller.
void NavigationController::setViewControllers(const QList<ViewController*>& controllers,
                                              bool animated)
{
    finishTransition();
    ViewController* from = topViewController();
    QList<ViewController*> removed;
    for (ViewController* old : std::as_const(m_stack)) {
        if (!controllers.contains(old)) {
            removed.append(old);
        }
    }
    QList<ViewController*> next;
    for (ViewController* vc : controllers) {
        if (!vc || next.contains(vc)) {
            continue;
        }
        if (!m_stack.contains(vc)) {
            if (vc->parentViewController()) {
                continue;
            }
            adopt(vc);
        }
        next.append(vc);
    }
    m_stack = next;
    ViewController* to = topViewController();
    if (to) {
        // Only the new top is loaded here, as it is the one about to be shown.
        to->loadViewIfNeeded();
    }
    updateBar();
    emit viewControllersChanged();
    // The visible screen stays, so what was removed can go at once without a slide.
    if (to == from) {
        release(removed);
        return;
    }
    // The direction depends on the old top: from A, B to A, B, C it is kept, so C comes in as a
    // push; from A, B, C to A it is removed, so it leaves as a pop.
    transition(from, to, !removed.contains(from), animated, removed);
}

void NavigationController::updateBar()
{
    ViewController* top = topViewController();
    const QString backTitle =
        m_stack.size() > 1 ? m_stack.at(m_stack.size() - 2)->title() : QString();
    // The back button carries the title of the screen beneath, and a lone root gets no button.
    m_bar->setItem(top ? top->navigationItem() : nullptr, backTitle, m_stack.size() > 1);
    updateEdgeArea();
}

void NavigationController::updateEdgeArea()
{
    // Hidden with a single screen, so that presses along the left edge reach the page.
    const bool on = m_interactivePop && m_stack.size() > 1;
    m_edge->setGeometry(0, 0, EdgePanArea::kWidth, m_pages->height());
    m_edge->setVisible(on);
    if (on) {
        // A page raised or added later would otherwise cover the strip and take its presses.
        m_edge->raise();
    }
}

void NavigationController::setInteractivePopGestureEnabled(bool enabled)
{
    m_interactivePop = enabled;
    updateEdgeArea();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    Q_UNUSED(animated) // the bar simply goes; screens lay out below it either way
    m_barHidden = hidden;
    m_bar->setVisible(!hidden);
}

void NavigationController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    updateEdgeArea();
}

void NavigationController::finishTransition()
{
    if (m_transition) {
        m_transition->finish();
    }
}

// Swaps the visible page from one screen to another, either at once or with a slide, and runs the
// same closing steps both ways. The stack must already have its new content. startOffset is where
// a pop begins, so a dragged page goes on from where it was let go.
void NavigationController::transition(ViewController* from, ViewController* to, bool push,
                                      bool animated, const QList<ViewController*>& removed,
                                      int startOffset)
{
    // A slide needs two screens and a visible controller; the first push has no screen to come
    // from and is shown at once.
    animated = animated && areAnimationsEnabled() && from && to && isVisible();
    // Read once and kept for the closing steps, so each begun appearance change gets its end even
    // if the controller is hidden meanwhile.
    const bool shown = isShown();
    if (shown) {
        if (from) {
            from->beginAppearanceTransition(false, animated);
        }
        if (to) {
            to->beginAppearanceTransition(true, animated);
        }
    }
    // The slide outlasts this call, and the controller or either screen may be deleted before it
    // ends.
    QPointer<NavigationController> self(this);
    QPointer<ViewController> guardFrom(from);
    QPointer<ViewController> guardTo(to);
    auto done = [self, guardFrom, guardTo, removed, shown] {
        if (!self) {
            return;
        }
        // The target may have left the stack during the slide; it must not become the current page
        // then.
        if (guardTo && self->m_stack.contains(guardTo.data())) {
            NavigationController* nav = self;
            FocusHandOver::swapScreens(nav, guardFrom, guardTo,
                                       [nav, guardTo] { nav->m_pages->setCurrentWidget(guardTo); });
            guardTo->move(0, 0);
        }
        if (shown && guardFrom) {
            guardFrom->endAppearanceTransition();
        }
        if (shown && guardTo) {
            guardTo->endAppearanceTransition();
        }
        // Comes after the end of the appearance change, which the outgoing screen still has to
        // receive.
        self->release(removed);
        self->updateEdgeArea();
    };
    if (!animated) {
        done();
        return;
    }
    const QRect page = m_pages->rect();
    from->setGeometry(page);
    to->setGeometry(page);
    // The pages widget shows only its current page, so both are shown by hand while one slides
    // over the other.
    from->show();
    to->show();
    if (push) {
        // On a push the new page comes in from the right on top; on a pop the old page stays on
        // top and leaves to the right.
        to->raise();
        m_transition = SlideAnimation::slide(to, QPoint(page.width(), 0), QPoint(0, 0),
                                             transitionDurationMs(), std::move(done));
    } else {
        from->raise();
        m_transition = SlideAnimation::slide(from, QPoint(startOffset, 0), QPoint(page.width(), 0),
                                             transitionDurationMs(), std::move(done));
    }
    m_edge->raise();
}

// Uncovers the screen below for a drag. No appearance change is announced yet: that happens only
// if the drag ends as a pop, so one given up needs nothing undone.
bool NavigationController::edgeDragBegin()
{
    // During a slide the pages are already moving, so the drag is refused.
    if (!m_interactivePop || m_stack.size() < 2 || m_transition) {
        return false;
    }
    ViewController* top = m_stack.last();
    ViewController* below = m_stack.at(m_stack.size() - 2);
    below->setGeometry(m_pages->rect());
    below->show();
    top->raise();
    m_edge->raise();
    m_edgeDragging = true;
    return true;
}

void NavigationController::edgeDragMove(int dx)
{
    if (m_edgeDragging && !m_stack.isEmpty()) {
        m_stack.last()->move(std::min(dx, m_pages->width()), 0);
    }
}

void NavigationController::edgeDragEnd(int dx)
{
    // The stack can shrink while the finger is down, leaving nothing to go back to.
    if (!m_edgeDragging || m_stack.size() < 2) {
        m_edgeDragging = false;
        return;
    }
    m_edgeDragging = false;
    ViewController* top = m_stack.last();
    ViewController* below = m_stack.at(m_stack.size() - 2);
    // On pages 375 wide the limit is 125: letting go at 125 pops, at 124 the page slides back.
    if (dx >= m_pages->width() / 3) {
        // Far enough: finish as a pop from where the finger let go (requests are not cancelled).
        const QList<ViewController*> removed{top};
        m_stack.removeLast();
        updateBar();
        emit viewControllersChanged();
        // Not done through popToViewController(), which passes no offset: the page would jump back
        // to the left edge before sliding out.
        transition(top, below, false, true, removed, std::min(dx, m_pages->width()));
        return;
    }
    QPointer<ViewController> guardBelow(below);
    QPointer<NavigationController> self(this);
    auto back = [self, guardBelow] {
        // The screen below is hidden again after the page returns, unless it has become the top in
        // the meantime.
        if (self && guardBelow && self->topViewController() != guardBelow) {
            guardBelow->hide();
        }
    };
    if (areAnimationsEnabled()) {
        // Starts from the page's present position and takes half the usual time.
        m_transition = SlideAnimation::slide(top, top->pos(), QPoint(0, 0),
                                             transitionDurationMs() / 2, std::move(back));
    } else {
        top->move(0, 0);
        back();
    }
}
