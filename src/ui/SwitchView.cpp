/*
 * Centres a sliding switch in a larger view whose button fills the whole area behind it. A click
 * on the button and a press of space both end in touch(), which hands the switch its own button as
 * if that had been clicked, so the on/off state lives in the switch alone.
 */
#include "ui/SwitchView.h"

#include "platform/Button.h"
#include "ui/SlidingSwitch.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>

SwitchView::SwitchView(QWidget* parent)
    : QWidget(parent), m_button(new Button(this)), m_wkSwitch(nullptr)
{
    setFocusPolicy(Qt::StrongFocus);
    m_button->setFocusPolicy(Qt::NoFocus);
    auto* effect = new QGraphicsOpacityEffect(m_button);
    effect->setOpacity(0.3);
    m_button->setGraphicsEffect(effect);
    connect(m_button, &Button::clicked, this, &SwitchView::touch);
    // Made after the button, so it stacks above it: the button gets the clicks that land around
    // the switch.
    m_wkSwitch = SlidingSwitch::wkSwitch(this);
    // The view takes the keyboard for the whole area.
    m_wkSwitch->setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void SwitchView::touch()
{
    m_wkSwitch->btnClicked(m_wkSwitch->touchBtn());
}

void SwitchView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_button->setGeometry(rect());
    m_wkSwitch->move((width() - m_wkSwitch->width()) / 2, (height() - m_wkSwitch->height()) / 2);
}

void SwitchView::keyPressEvent(QKeyEvent* event)
{
    // Auto-repeat is left out so that holding space toggles once, not again and again.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        touch();
        return;
    }
    QWidget::keyPressEvent(event);
}
