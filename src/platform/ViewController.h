#pragma once
// A screen: a widget with the platform's appearance calls (viewDidLoad once, then
// will/did appear and disappear), a navigation item and tab item, its own table of segues,
// and modal presentation over its window.
#include "platform/NavigationItem.h"
#include "platform/StoryboardSegue.h"
#include "platform/TabBarItem.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class NavigationController;
class TabBarController;

class ViewController : public QWidget
{
    Q_OBJECT
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    enum InterfaceOrientation {
        InterfaceOrientationPortrait = 1,
        InterfaceOrientationPortraitUpsideDown = 2,
        InterfaceOrientationLandscapeLeft = 4,
        InterfaceOrientationLandscapeRight = 8,
    };
    using InterfaceOrientationMask = int;

    explicit ViewController(QWidget* parent = nullptr);
    ~ViewController() override;

    // Runs viewDidLoad once. Containers call it before a screen first appears.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_loaded; }

    // The navigation item's title.
    QString title() const;
    void setTitle(const QString& title);
    NavigationItem* navigationItem() { return &m_navigationItem; }
    TabBarItem* tabBarItem() { return &m_tabBarItem; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }

    // The container holding this screen (a navigation or tab bar controller), or none.
    ViewController* parentViewController() const { return m_parentViewController; }
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;

    // Covers the window of this screen with vc (which it takes over) until dismissed.
    void presentViewController(ViewController* vc, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen presents, or, when it presents nothing, the presentation
    // this screen (or its container) belongs to. The dismissed screen is deleted later.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented; }
    ViewController* presentingViewController() const;

    void addSegue(const QString& identifier, const Segue& segue);
    // Instantiates the segue's scene, calls prepareForSegue, then pushes or presents it.
    // False, with a log line, for an identifier this screen has no segue for or a scene that
    // is not registered.
    bool performSegue(const QString& identifier, const QVariant& sender = {});

    // The focused text input inside this screen gives up its focus (the keyboard closes).
    bool endEditing(bool force = true);

    Appearance appearance() const { return m_appearance; }
    // On screen, or on its way there.
    bool isShown() const
    {
        return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing;
    }
    // Called by containers around a change of visibility; each hook runs once per change
    // and the change is passed on to the visible children.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const;
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const
    {
        return InterfaceOrientationPortrait;
    }
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation) const;

    // Whether screen transitions animate (tests turn them off to run at once).
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);
    static int transitionDurationMs();

signals:
    // The screen is about to appear (after its own viewWillAppear), for helpers that act on
    // what the screen shows.
    void aboutToAppear();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void didReceiveMemoryWarning() {}
    virtual void prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
    {
        Q_UNUSED(segue)
        Q_UNUSED(sender)
    }
    // Containers name the children that share their visibility (the top or selected one).
    virtual QList<ViewController*> visibleChildViewControllers() const { return {}; }

    void setParentViewController(ViewController* parent) { m_parentViewController = parent; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class AppWindow;

    ViewController* presentationRoot();
    void finishDismissal(ViewController* presented, bool animated,
                         std::function<void()> completion);

    NavigationItem m_navigationItem;
    TabBarItem m_tabBarItem;
    QHash<QString, Segue> m_segues;
    QPointer<ViewController> m_parentViewController;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
    QObject* m_presentationTracker = nullptr;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_animatedTransition = false;
    bool m_loaded = false;
    bool m_hidesBottomBar = false;
};
