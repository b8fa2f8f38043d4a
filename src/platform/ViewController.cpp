/*
 * Gives a widget the life of a screen: it loads once, goes through appearance states, presents and
 * dismisses other screens over its window, and opens further ones by segue. Appearance changes
 * come in pairs, beginAppearanceTransition() and then endAppearanceTransition(), and pass from a
 * container to its visible children. Presenting starts from the outermost container and links both
 * screens through m_presented and m_presenting. Dismissing clears these links at once, but hides
 * and deletes the presented screen after the slide. Look-ups of a container climb
 * m_parentViewController.
 */
#include "platform/ViewController.h"

#include "platform/FocusHandOver.h"
#include "platform/NavigationController.h"
#include "platform/PlatformLog.h"
#include "platform/SlideAnimation.h"
#include "platform/Storyboard.h"
#include "platform/TabBarController.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextEdit>

namespace
{
bool s_animationsEnabled = true;

// Keeps a presented screen covering its host window when the window is resized.
class PresentationTracker : public QObject
{
public:
    // The tracker is a child of the presented screen, so it goes when that screen is deleted, and
    // Qt then drops its event filter from the host.
    PresentationTracker(QWidget* host, QWidget* presented)
        : QObject(presented), m_presented(presented)
    {
        host->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The parent is compared at each resize, so a presented screen that has since moved to
        // another parent no longer follows its old host.
        if (event->type() == QEvent::Resize && m_presented &&
            watched == m_presented->parentWidget()) {
            m_presented->setGeometry(m_presented->parentWidget()->rect());
        }
        return false;
    }

private:
    QPointer<QWidget> m_presented;
};
} // namespace

ViewController::ViewController(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    // A child widget in Qt shows its parent through wherever it paints nothing; filling the
    // background keeps a covered screen from showing through.
    setAutoFillBackground(true);
}

ViewController::~ViewController() = default;

bool ViewController::areAnimationsEnabled()
{
    return s_animationsEnabled;
}

void ViewController::setAnimationsEnabled(bool enabled)
{
    s_animationsEnabled = enabled;
}

int ViewController::transitionDurationMs()
{
    return 250;
}

void ViewController::loadViewIfNeeded()
{
    if (m_loaded) {
        return;
    }
    // Set before the call, so that a viewDidLoad() that leads back here does not run a second
    // time.
    m_loaded = true;
    viewDidLoad();
}

QString ViewController::title() const
{
    return m_navigationItem.title();
}

void ViewController::setTitle(const QString& title)
{
    m_navigationItem.setTitle(title);
    // The tab takes the title while it has none of its own: after setTitle("A") and then
    // setTitle("B"), the navigation item reads B and the tab still A.
    if (m_tabBarItem.title().isEmpty()) {
        m_tabBarItem.setTitle(title);
    }
}

// The search starts at the parent, so a navigation controller that asks gets the one it sits in,
// or nullptr, not itself.
NavigationController* ViewController::navigationController() const
{
    if (!m_parentViewController) {
        return nullptr;
    }
    if (auto* nav = qobject_cast<NavigationController*>(m_parentViewController.data())) {
        return nav;
    }
    return m_parentViewController->navigationController();
}

TabBarController* ViewController::tabBarController() const
{
    if (!m_parentViewController) {
        return nullptr;
    }
    if (auto* tab = qobject_cast<TabBarController*>(m_parentViewController.data())) {
        return tab;
    }
    return m_parentViewController->tabBarController();
}

ViewController* ViewController::presentationRoot()
{
    ViewController* root = this;
    while (root->m_parentViewController) {
        root = root->m_parentViewController;
    }
    return root;
}

ViewController* ViewController::presentingViewController() const
{
    for (const ViewController* vc = this; vc; vc = vc->m_parentViewController) {
        if (vc->m_presenting) {
            return vc->m_presenting;
        }
    }
    return nullptr;
}

ViewController::InterfaceOrientationMask ViewController::supportedInterfaceOrientations() const
{
    return InterfaceOrientationPortrait | InterfaceOrientationLandscapeLeft |
           InterfaceOrientationLandscapeRight;
}

bool ViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const
{
    return (supportedInterfaceOrientations() & orientation) != 0;
}

// Moves to Appearing or Disappearing, this screen before its children. A call that asks for what
// is already so returns early and leaves the children alone too. A screen told to leave while
// still Appearing turns to Disappearing, so the next end call gives it viewDidDisappear() with no
// viewDidAppear() before it.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (isShown()) {
            return;
        }
        loadViewIfNeeded();
        m_appearance = Appearance::Appearing;
        m_animatedTransition = animated;
        viewWillAppear(animated);
        emit aboutToAppear();
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing) {
            return;
        }
        m_appearance = Appearance::Disappearing;
        m_animatedTransition = animated;
        viewWillDisappear(animated);
    }
    for (ViewController* child : visibleChildViewControllers()) {
        child->beginAppearanceTransition(appearing, animated);
    }
}

// Completes whichever change was begun, with the animated flag remembered from then. With none
// begun it does nothing, so a second call in a row is harmless.
void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_animatedTransition);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_animatedTransition);
    } else {
        return;
    }
    for (ViewController* child : visibleChildViewControllers()) {
        child->endAppearanceTransition();
    }
}

void ViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A screen shown as a window of its own appears with it; screens inside containers are
    // told by their container.
    if (isWindow() && !event->spontaneous()) {
        // Spontaneous events, such as a window restored by the window system, are left out by the
        // test above. Nothing slides here, so the end follows the beginning directly.
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    }
}

void ViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (isWindow() && !event->spontaneous()) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

void ViewController::presentViewController(ViewController* vc, bool animated,
                                           std::function<void()> completion)
{
    if (!vc) {
        return;
    }
    ViewController* presenter = presentationRoot();
    // A presenter holds one presented screen at a time, and a screen can have one presenter. On
    // refusal the completion is not called.
    if (presenter->m_presented || vc == presenter || vc->m_presenting) {
        LPLOG(lcPlatform) << "presentViewController refused: a screen is already presented";
        if (!vc->parentWidget()) {
            vc->deleteLater();
        }
        return;
    }
    QWidget* host = presenter->window();
    vc->setParent(host);
    vc->setGeometry(host->rect());
    vc->m_presenting = presenter;
    presenter->m_presented = vc;
    vc->m_presentationTracker = new PresentationTracker(host, vc);
    // Loaded after the geometry and the links are set, so viewDidLoad() can already use the host's
    // size and presentingViewController().
    vc->loadViewIfNeeded();

    animated = animated && areAnimationsEnabled();
    // Taken once and kept for done, so that the end calls are made exactly when the begin calls
    // were, even if the presenter's state changes during the slide.
    const bool visible = presenter->isShown();
    if (visible) {
        presenter->beginAppearanceTransition(false, animated);
        vc->beginAppearanceTransition(true, animated);
    }
    vc->show();
    vc->raise();
    // The covered screen stays shown beneath, so an input of it that keeps the focus would take
    // the keys typed on the screen over it. The presented screen takes the focus instead; the
    // covered one remembers its input and gets it back when the presented screen goes.
    if (QWidget* focus = host->focusWidget();
        focus && (focus == presenter || presenter->isAncestorOf(focus))) {
        vc->setFocus(Qt::OtherFocusReason);
    }
    // Either screen may be deleted while the slide runs; its guard is then null and its step is
    // skipped, while the completion still runs.
    QPointer<ViewController> guardPresenter(presenter);
    QPointer<ViewController> guardVc(vc);
    auto done = [guardPresenter, guardVc, visible, completion = std::move(completion)] {
        if (visible && guardPresenter) {
            guardPresenter->endAppearanceTransition();
        }
        if (visible && guardVc) {
            guardVc->endAppearanceTransition();
        }
        if (completion) {
            completion();
        }
    };
    if (animated) {
        // With a host 600 high the screen starts at y = 600, just below the lower edge, and moves
        // up to 0.
        SlideAnimation::slide(vc, QPoint(0, host->height()), QPoint(0, 0), transitionDurationMs(),
                              std::move(done));
    } else {
        done();
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    ViewController* holder = this;
    while (holder && !holder->m_presented && !holder->m_presenting) {
        holder = holder->m_parentViewController;
    }
    if (!holder) {
        LPLOG(lcPlatform) << "dismissViewController: nothing is presented";
        return;
    }
    // A screen that has presented another closes that one and stays itself; otherwise it is the
    // one closed. If A presents B and B presents C, a first call on B closes C and a second closes
    // B. A call from a child inside B climbs to B first.
    if (holder->m_presented) {
        holder->finishDismissal(holder->m_presented, animated, std::move(completion));
    } else {
        holder->m_presenting->finishDismissal(holder, animated, std::move(completion));
    }
}

void ViewController::finishDismissal(ViewController* presented, bool animated,
                                     std::function<void()> completion)
{
    // When the presented screen presents one of its own, that one goes with it.
    if (presented->m_presented) {
        // The inner screen is closed before the state of the outer one is read below: if A
        // presents B and B presents C, closing C lets B appear again, and B then gets its own
        // disappearing calls.
        presented->finishDismissal(presented->m_presented, false, {});
    }
    animated = animated && areAnimationsEnabled();
    const bool visible = presented->isShown();
    // Cleared before the slide rather than after it, so this screen can present another while the
    // old one is still moving out, and a second dismissal does not take the same one again.
    m_presented = nullptr;
    presented->m_presenting = nullptr;
    if (visible) {
        presented->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }
    QPointer<ViewController> self(this);
    QPointer<ViewController> guardPresented(presented);
    auto done = [self, guardPresented, visible, completion = std::move(completion)] {
        if (guardPresented) {
            if (QWidget* host = guardPresented->parentWidget(); host && self) {
                FocusHandOver::swapScreens(host, guardPresented, self,
                                           [guardPresented] { guardPresented->hide(); });
            } else {
                guardPresented->hide();
            }
            if (visible) {
                guardPresented->endAppearanceTransition();
            }
            // Deletion waits for the event loop, so a dismissal started from the screen's own
            // button can still return through it, and the completion below runs before the screen
            // is gone. Pointers to it must not be kept after that.
            guardPresented->deleteLater();
        }
        if (visible && self) {
            self->endAppearanceTransition();
        }
        if (completion) {
            completion();
        }
    };
    // Without a parent widget there is no height to slide down to, so the dismissal finishes at
    // once.
    if (animated && presented->parentWidget()) {
        SlideAnimation::slide(presented, presented->pos(),
                              QPoint(0, presented->parentWidget()->height()),
                              transitionDurationMs(), std::move(done));
    } else {
        done();
    }
}

void ViewController::addSegue(const QString& identifier, const Segue& segue)
{
    m_segues.insert(identifier, segue);
}

bool ViewController::performSegue(const QString& identifier, const QVariant& sender)
{
    const auto it = m_segues.constFind(identifier);
    if (it == m_segues.constEnd()) {
        LPLOG(lcPlatform) << "performSegue refused: no segue " << identifier << " on "
                          << metaObject()->className();
        return false;
    }
    // A copy, since an addSegue() made while the destination is created or prepared could
    // invalidate the iterator.
    const Segue segue = *it;
    ViewController* destination = Storyboard::instantiate(segue.storyboard, segue.identifier);
    if (!destination) {
        return false;
    }
    StoryboardSegue performed{identifier, this, destination, segue.kind};
    // Runs before the push or presentation, so that what the sender hands to the destination is in
    // place when it appears.
    prepareForSegue(performed, sender);
    NavigationController* nav = navigationController();
    // A push segue on a screen outside any navigation controller is presented instead.
    if (segue.kind == SegueKind::Push && nav) {
        nav->pushViewController(destination, true);
    } else {
        presentViewController(destination, true);
    }
    return true;
}

// Takes the focus from a text input or spin box within this screen and returns true if there was
// one. A focused button keeps its focus and gives false.
bool ViewController::endEditing(bool force)
{
    Q_UNUSED(force)
    QWidget* focus = focusWidget();
    if (!focus || (focus != this && !isAncestorOf(focus))) {
        return false;
    }
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
        qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus)) {
        focus->clearFocus();
        return true;
    }
    return false;
}
