/*
 * Holds one root screen at the full size of the window and passes the window's own showing, hiding
 * and resizing on to it. Each appearance change is a begin/end pair sent back to back, so the root
 * sees a completed transition. A root swapped in while the window is visible gets its pair from
 * the swap, and one set earlier gets it from the show event.
 */
#include "platform/AppWindow.h"

#include "platform/Application.h"
#include "platform/StaleClickFilter.h"

#include <QShowEvent>

AppWindow::AppWindow(QWidget* parent) : QWidget(parent)
{
    resize(kPhoneWidth, kPhoneHeight);
    setWindowTitle(QStringLiteral("lumapost"));
    // A screen that has just shown takes no click meant for the one before it.
    new StaleClickFilter(this);
}

void AppWindow::setRootViewController(ViewController* vc)
{
    // Without this return, setting the current root again would hide it and schedule its deletion.
    if (vc == m_root) {
        return;
    }
    const bool shown = isVisible();
    if (m_root) {
        ViewController* old = m_root;
        if (shown) {
            old->beginAppearanceTransition(false, false);
            old->endAppearanceTransition();
        }
        old->hide();
        // Deletion waits for the event loop, so a root may replace itself from its own handler.
        old->deleteLater();
    }
    m_root = vc;
    if (!vc) {
        return;
    }
    vc->setParent(this);
    vc->setGeometry(rect());
    vc->loadViewIfNeeded();
    vc->lower(); // presented screens and sheets stay above it
    vc->show();
    if (shown) {
        vc->beginAppearanceTransition(true, false);
        vc->endAppearanceTransition();
    }
}

void AppWindow::makeKeyAndVisible()
{
    Application::sharedApplication().setKeyWindow(this);
    show();
}

void AppWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising, and
    // cause no appearance calls.
    if (m_root && !event->spontaneous()) {
        m_root->beginAppearanceTransition(true, false);
        m_root->endAppearanceTransition();
    }
}

void AppWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_root && !event->spontaneous()) {
        m_root->beginAppearanceTransition(false, false);
        m_root->endAppearanceTransition();
    }
}

void AppWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_root) {
        m_root->setGeometry(rect());
    }
}
