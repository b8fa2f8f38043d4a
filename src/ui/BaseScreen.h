#pragma once
// The screen most screens derive from: light gray background, a back button that cancels
// every request before it pops, an optional right button with title or image states,
// swipe-back, portrait only, tap-outside to end editing, and the push payload that opened it.
#include "platform/Button.h"
#include "platform/ViewController.h"
#include "ui/PublishLeaveQuestion.h"

#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class BaseScreen : public ViewController
{
    Q_OBJECT
public:
    explicit BaseScreen(QWidget* parent = nullptr);

    // The back button (none after setUseBackItem(false)) and the right button.
    Button* backBtnItem() const { return m_backBtnItem; }
    Button* rightBtnItem() const { return m_rightBtnItem; }

    bool isUseRightItem() const { return m_useRightItem; }
    // On enables the right button; off blanks its normal title and disables it.
    void setUseRightItem(bool use);
    QString rightItemTitle() const { return m_rightItemTitle; }
    // A title turns the button on; a null or empty one only blanks the title.
    void setRightItemTitle(const QString& title);
    QPixmap rightItemImage() const { return m_rightItemImage; }
    void setRightItemImage(const QPixmap& image);
    // A right button with a selected title (or image) toggles between the two on each tap.
    void rightBtnItemWithNormalTitle(const QString& normalTitle, const QString& selectedTitle);
    void rightBtnItemWithNormalImage(const QPixmap& normalImage, const QPixmap& selectedImage);

    bool isSwipeEnabled() const { return m_swipeEnabled; }
    void setSwipeEnabled(bool enabled);
    // false forgets the back button (it stays in the bar); true makes one when there is none.
    void setUseBackItem(bool use);

    // The payload of the push message that opened this screen; empty when opened by the user.
    QVariantMap userinfo() const;
    void setUserinfo(const QVariantMap& userinfo);

    // What a write of the screen asks of its back button (WriteFlowBinding): while stake holds
    // something to ask (a write whose outcome is unknown, a press that waits), back first asks
    // whether to leave, saying what leaving leaves behind, and leaves only on "退出"; left runs
    // once back has taken the screen off its stack. Both go with owner.
    void addLeaveGuard(QObject* owner, std::function<PublishLeaveQuestion::Stake()> stake,
                       std::function<void()> left);
    // The same, where mustAsk answering true stands for a write whose outcome is unknown.
    void addLeaveGuard(QObject* owner, std::function<bool()> mustAsk, std::function<void()> left);
    // What a guard answers may have changed: the question about leaving, while it shows, says
    // what holds now, or goes when leaving would lose nothing.
    void leaveGuardsChanged();

    // The action of both bar buttons. Subclasses handle their right button and pass every
    // other sender here.
    virtual void navBarButtonItemAction(QObject* sender);
    // Enables the back button again if a request of the screen left it disabled.
    void InternetReachabilityDidChangedAction(const QVariant& ignored = {});

    bool shouldAutorotate() const override { return false; }
    InterfaceOrientationMask supportedInterfaceOrientations() const override
    {
        return InterfaceOrientationPortrait;
    }
    InterfaceOrientation preferredInterfaceOrientationForPresentation() const override
    {
        return InterfaceOrientationPortrait;
    }
    bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation) const override
    {
        return false;
    }

protected:
    // Makes the scene from the storyboard registry, gives it the setting (feature screens of
    // other areas declare theirs as properties) and pushes it onto this screen's stack.
    // Returns the pushed screen; none when the scene is unknown or there is no stack.
    ViewController* pushScene(const QString& storyboard, const QString& identifier,
                              const char* property = nullptr, const QVariant& value = {});

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A tap on the screen's background closes the keyboard; one on a text box's margins
    // does not.
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct LeaveGuard {
        QPointer<QObject> owner;
        std::function<PublishLeaveQuestion::Stake()> stake;
        std::function<void()> left;
    };
    // What leaving now would leave behind, by every guard.
    PublishLeaveQuestion::Stake leaveStake() const;
    void installBackItem();
    // The back button's press: the leave guards, then the screen's own back action.
    void backPressed(QObject* back);
    void leaveByBack(QObject* back);
    void turnRightItemOn();

    QPointer<Button> m_backBtnItem;
    QList<LeaveGuard> m_leaveGuards;
    QPointer<PublishLeaveQuestion> m_leaveQuestion;
    QPointer<Button> m_rightBtnItem;
    bool m_useRightItem = false;
    QString m_rightItemTitle;
    QPixmap m_rightItemImage;
    bool m_swipeEnabled = false;
    mutable QMutex m_userinfoMutex;
    QVariantMap m_userinfo;
};
