#pragma once
// A navigation stack: a bar over the top screen, push and pop (animated or not), and a drag
// from the left edge that pops (the interactive-pop gesture). Popped screens are deleted
// later, so replies that still hold them through a QPointer find them gone, never dangling.
#include "platform/NavigationBar.h"
#include "platform/SlideAnimation.h"
#include "platform/ViewController.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>

class EdgePanArea;

class NavigationController : public ViewController
{
    Q_OBJECT
public:
    explicit NavigationController(ViewController* rootViewController = nullptr,
                                  QWidget* parent = nullptr);
    ~NavigationController() override;

    // Takes vc over and shows it on top. A screen already in a stack is refused.
    void pushViewController(ViewController* vc, bool animated);
    // Pops the top screen (never the root); returns it (deleted later) or nullptr.
    ViewController* popViewController(bool animated);
    // Pops every screen above vc; returns them, bottom first (deleted later).
    QList<ViewController*> popToViewController(ViewController* vc, bool animated);
    QList<ViewController*> popToRootViewController(bool animated);
    // Replaces the whole stack; screens left out are deleted later.
    void setViewControllers(const QList<ViewController*>& controllers, bool animated = false);

    QList<ViewController*> viewControllers() const { return m_stack; }
    ViewController* topViewController() const;
    // The presented screen over the top one, else the top one.
    ViewController* visibleViewController() const;

    NavigationBar* navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    bool isInteractivePopGestureEnabled() const { return m_interactivePop; }
    void setInteractivePopGestureEnabled(bool enabled);
    // True while a push or pop is being animated.
    bool isTransitioning() const { return m_transition != nullptr; }

signals:
    // The stack changed (push, pop, replace); the top screen may be new.
    void viewControllersChanged();

protected:
    QList<ViewController*> visibleChildViewControllers() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class EdgePanArea;

    void adopt(ViewController* vc);
    void release(const QList<ViewController*>& removed);
    void updateBar();
    void updateEdgeArea();
    void finishTransition();
    // Shows `to` in place of `from`; removed screens are released when it is done.
    void transition(ViewController* from, ViewController* to, bool push, bool animated,
                    const QList<ViewController*>& removed, int startOffset = 0);

    // Left-edge drag: begin (true when a pop can start), move, end.
    bool edgeDragBegin();
    void edgeDragMove(int dx);
    void edgeDragEnd(int dx);

    QList<ViewController*> m_stack;
    NavigationBar* m_bar;
    QStackedWidget* m_pages;
    EdgePanArea* m_edge;
    QPointer<SlideAnimation> m_transition;
    bool m_barHidden = false;
    bool m_interactivePop = true;
    bool m_edgeDragging = false;
};
