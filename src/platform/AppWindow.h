#pragma once
// The program's window: a phone screen (375 x 667 by default) showing one root screen, over
// which presented screens, sheets and overlays lie. Its showing and hiding drive the root
// screen's appearance calls. A click meant for a screen that has just gone does not land on the
// one that came up in its place (StaleClickFilter).
#include "platform/ViewController.h"

#include <QPointer>
#include <QWidget>

class AppWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPhoneWidth = 375;
    static constexpr int kPhoneHeight = 667;

    explicit AppWindow(QWidget* parent = nullptr);

    // Takes vc over; a previous root is deleted later.
    void setRootViewController(ViewController* vc);
    ViewController* rootViewController() const { return m_root; }
    // Becomes the application's key window and shows.
    void makeKeyAndVisible();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<ViewController> m_root;
};
