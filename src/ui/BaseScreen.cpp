/*
 * Gives a screen its bar buttons, its keyboard dismissal and its way out. A back press enters
 * backPressed(), which may put a question first, then leaveByBack(), which runs the virtual
 * navBarButtonItemAction() and tells the leave guards if the screen has left its stack. That
 * action tells its senders apart by comparing them with the stored button pointers, so these
 * pointers decide what a press does. The right button exists only after viewDidLoad(), which is
 * why its setters check for it.
 */
#include "ui/BaseScreen.h"

#include "net/Connector.h"
#include "platform/Application.h"
#include "platform/BarButtonItem.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardMonitor.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "ui/PublishLeaveQuestion.h"
#include "ui/Theme.h"
#include "ui/UiLog.h"

#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>
#include <algorithm>

namespace
{
using State = Button::ControlState;

// The back arrow, drawn when the program carries no "All_back_button" picture.
QPixmap backArrow()
{
    QPixmap image = imageNamed(QStringLiteral("All_back_button"));
    if (!image.isNull()) {
        return image;
    }
    QPixmap drawn(24, 24);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(7, 12), QPointF(15, 20)}));
    return drawn;
}
} // namespace

BaseScreen::BaseScreen(QWidget* parent) : ViewController(parent) {}

void BaseScreen::viewDidLoad()
{
    ViewController::viewDidLoad();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Theme::kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    installBackItem();

    auto* right = new Button;
    right->setObjectName(QStringLiteral("rightBtnItem"));
    right->setFixedSize(80, 35);
    right->setContentHorizontalAlignment(Qt::AlignRight);
    QFont font = right->font();
    font.setPixelSize(15);
    right->setFont(font);
    right->setAdjustsFontSizeToFitWidth(true);
    right->setTitleColor(Qt::white);
    right->setBackgroundImage(imageNamed(QStringLiteral("All_opacity")));
    // The call is virtual, so a subclass's override receives the press first.
    connect(right, &Button::clicked, this, [this, right] { navBarButtonItemAction(right); });
    m_rightBtnItem = right;
    navigationItem()->setRightBarButtonItem(new BarButtonItem(right));

    if (NavigationController* nav = navigationController()) {
        nav->setInteractivePopGestureEnabled(true);
    }
    // Needs m_rightBtnItem, so it comes after the button is made. It also resets m_useRightItem,
    // so a subclass should set up its right button after calling this viewDidLoad().
    setUseRightItem(false);
}

void BaseScreen::installBackItem()
{
    auto* back = new Button;
    back->setObjectName(QStringLiteral("backBtnItem"));
    back->setFixedSize(45, 40);
    back->setImage(backArrow());
    back->setContentHorizontalAlignment(Qt::AlignLeft);
    connect(back, &Button::clicked, this, [this, back] { backPressed(back); });
    m_backBtnItem = back;
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));
}

void BaseScreen::addLeaveGuard(QObject* owner, std::function<PublishLeaveQuestion::Stake()> stake,
                               std::function<void()> left)
{
    m_leaveGuards.append({owner, std::move(stake), std::move(left)});
}

void BaseScreen::addLeaveGuard(QObject* owner, std::function<bool()> mustAsk,
                               std::function<void()> left)
{
    addLeaveGuard(
        owner,
        [mustAsk = std::move(mustAsk)] {
            PublishLeaveQuestion::Stake stake;
            // An empty mustAsk counts as nothing to ask about.
            stake.mayBeOnService = mustAsk && mustAsk();
            return stake;
        },
        std::move(left));
}

PublishLeaveQuestion::Stake BaseScreen::leaveStake() const
{
    PublishLeaveQuestion::Stake stake;
    for (const LeaveGuard& guard : m_leaveGuards) {
        // Once the owner is destroyed its QPointer is null, and the callbacks, which may refer to
        // the owner, must not run. The answers of the living guards are merged into one stake.
        if (guard.owner && guard.stake) {
            stake |= guard.stake();
        }
    }
    return stake;
}

void BaseScreen::leaveGuardsChanged()
{
    if (m_leaveQuestion) {
        m_leaveQuestion->review();
    }
}

void BaseScreen::backPressed(QObject* back)
{
    // Dead guards are dropped only at a back press, so the other loops over the list have to test
    // the owner themselves.
    m_leaveGuards.removeIf([](const LeaveGuard& guard) { return !guard.owner; });
    // The answer may come long after the press, when the button may be gone; the QPointer lets the
    // callback notice that.
    QPointer<QObject> button(back);
    m_leaveQuestion = PublishLeaveQuestion::ask(
        this, [this] { return leaveStake(); },
        [this, button] {
            if (button) {
                leaveByBack(button);
            }
        });
    // No question object means there is nothing to ask, so the screen leaves at once. Otherwise
    // leaving waits for the callback above.
    if (!m_leaveQuestion) {
        leaveByBack(back);
    }
}

void BaseScreen::leaveByBack(QObject* back)
{
    // The back action may destroy this screen. Both pointers are taken before it: self tells
    // whether members may still be touched, and nav is the stack the screen stood on at the time
    // of the press.
    QPointer<BaseScreen> self(this);
    QPointer<NavigationController> nav = navigationController();
    navBarButtonItemAction(back);
    if (!self) {
        return;
    }
    // A back action that only closed something of the screen (a picker, say) has not left.
    const bool left = !nav || !nav->viewControllers().contains(this);
    if (!left) {
        return;
    }
    // The loop runs over a copy, because a left callback may change m_leaveGuards or destroy the
    // screen.
    const QList<LeaveGuard> guards = m_leaveGuards;
    for (const LeaveGuard& guard : guards) {
        if (guard.owner && guard.left) {
            guard.left();
        }
    }
}

void BaseScreen::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) {
        // The bar is asked for at each appearance, so one hidden by another screen of the stack
        // comes back.
        nav->setNavigationBarHidden(false, animated);
    }
}

void BaseScreen::mousePressEvent(QMouseEvent* event)
{
    ViewController::mousePressEvent(event);
    if (!KeyboardMonitor::pressIsInTextInput(this, event->position())) {
        endEditing(true);
    }
}

void BaseScreen::setUseBackItem(bool use)
{
    if (!use) {
        // Only the pointer is cleared. The button's click still reaches navBarButtonItemAction(),
        // but no longer matches there, so the base action neither cancels requests nor pops.
        m_backBtnItem = nullptr;
        return;
    }
    if (!m_backBtnItem) {
        installBackItem();
    }
}

void BaseScreen::turnRightItemOn()
{
    // With the flag already on this does nothing, so a button disabled directly through
    // rightBtnItem() stays disabled when its title or image changes.
    if (!m_useRightItem) {
        setUseRightItem(true);
    }
}

void BaseScreen::setUseRightItem(bool use)
{
    m_useRightItem = use;
    if (!m_rightBtnItem) {
        return;
    }
    if (!use) {
        // Only the normal title goes; the images and the selected title stay on the button.
        m_rightBtnItem->setTitle(QStringLiteral(""), State::Normal);
    }
    m_rightBtnItem->setEnabled(use);
}

void BaseScreen::setRightItemTitle(const QString& title)
{
    // Stored even while there is no button, so rightItemTitle() reports the last title asked for,
    // not necessarily the one shown.
    m_rightItemTitle = title;
    if (title.isEmpty()) {
        // A missing title blanks the button and leaves it on or off as it was.
        if (m_rightBtnItem) {
            m_rightBtnItem->setTitle(QStringLiteral(""), State::Normal);
        }
        return;
    }
    turnRightItemOn();
    if (m_rightBtnItem) {
        m_rightBtnItem->setTitle(title, State::Normal);
    }
}

void BaseScreen::setRightItemImage(const QPixmap& image)
{
    turnRightItemOn();
    m_rightItemImage = image;
    if (m_rightBtnItem) {
        m_rightBtnItem->setImage(image, State::Normal);
    }
}

void BaseScreen::rightBtnItemWithNormalTitle(const QString& normalTitle,
                                             const QString& selectedTitle)
{
    turnRightItemOn();
    if (m_rightBtnItem) {
        m_rightBtnItem->setTitle(normalTitle, State::Normal);
        m_rightBtnItem->setTitle(selectedTitle, State::Selected);
    }
}

void BaseScreen::rightBtnItemWithNormalImage(const QPixmap& normalImage,
                                             const QPixmap& selectedImage)
{
    turnRightItemOn();
    if (m_rightBtnItem) {
        m_rightBtnItem->setImage(normalImage, State::Normal);
        m_rightBtnItem->setImage(selectedImage, State::Selected);
    }
}

void BaseScreen::setSwipeEnabled(bool enabled)
{
    m_swipeEnabled = enabled;
    if (NavigationController* nav = navigationController()) {
        nav->setInteractivePopGestureEnabled(enabled);
    }
}

QVariantMap BaseScreen::userinfo() const
{
    // The lock is held until the returned copy is made, so a setUserinfo() on another thread
    // cannot change the map halfway through.
    QMutexLocker lock(&m_userinfoMutex);
    return m_userinfo;
}

void BaseScreen::setUserinfo(const QVariantMap& userinfo)
{
    QMutexLocker lock(&m_userinfoMutex);
    m_userinfo = userinfo;
}

void BaseScreen::navBarButtonItemAction(QObject* sender)
{
    // The null test matters: after setUseBackItem(false) the stored pointer is null too, and a
    // null sender would otherwise match it and pop the screen.
    if (sender && sender == m_backBtnItem) {
        // One uninterruptible step: no touch gets in between the cancel and the pop.
        Application& app = Application::sharedApplication();
        app.beginIgnoringInteractionEvents();
        // What this screen waits for is given up; a screen below that still waits keeps its
        // requests.
        Connector::cancelRequestsLeftBy(this);
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        }
        // Must pair with the begin call above; an early return between the two would leave the
        // whole program ignoring input.
        app.endIgnoringInteractionEvents();
        return;
    }
    // Only the right button toggles; any other sender (a back button this screen has
    // forgotten, say) changes nothing.
    if (!sender || sender != m_rightBtnItem) {
        return;
    }
    // The test is for null, not empty, so a selected title that is an empty but non-null string
    // still makes the button toggle.
    const bool hasSelected = !m_rightBtnItem->titleForState(State::Selected).isNull() ||
                             !m_rightBtnItem->imageForState(State::Selected).isNull();
    if (hasSelected) {
        m_rightBtnItem->setSelected(!m_rightBtnItem->isSelected());
    }
}

void BaseScreen::InternetReachabilityDidChangedAction(const QVariant&)
{
    if (m_backBtnItem && !m_backBtnItem->isEnabled()) {
        m_backBtnItem->setEnabled(true);
    }
}

ViewController* BaseScreen::pushScene(const QString& storyboard, const QString& identifier,
                                      const char* property, const QVariant& value)
{
    ViewController* vc = Storyboard::instantiate(storyboard, identifier);
    if (!vc) {
        return nullptr; // the registry logged the missing scene
    }
    // Set before the push, so the scene already has its value when the stack takes it over.
    if (property) {
        vc->setProperty(property, value);
    }
    NavigationController* nav = navigationController();
    if (!nav) {
        LPLOG(lcUi) << "no navigation stack to push " << identifier << " on";
        // No stack has taken the new scene over, so it is disposed of here and the caller gets
        // null.
        vc->deleteLater();
        return nullptr;
    }
    nav->pushViewController(vc, true);
    return vc;
}
