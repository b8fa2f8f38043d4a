/*
 * Lays a dimmed sheet over its parent with a small panel of two options and reports the one picked
 * through a callback. Both option buttons end in choose(), which moves the mark, calls back and
 * closes; a press beside the panel goes straight to close(). The view destroys itself after
 * closing, so a caller should not keep a plain pointer to it.
 */
#include "terminal/people/SexChooserView.h"

#include "platform/Button.h"
#include "terminal/TerminalPictures.h"
#include "terminal/net/TerminalConstants.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace
{
Button* option(QWidget* parent, const QString& title, int tag)
{
    auto* button = new Button(parent);
    button->setObjectName(QStringLiteral("option%1").arg(tag));
    button->setTitle(title);
    button->setMinimumHeight(44);
    TerminalPictures::toggle(button);
    return button;
}
} // namespace

SexChooserView::SexChooserView(QWidget* parent, const QString& defaultSex,
                               std::function<void(const QString&)> chosen)
    : QWidget(parent), m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("CGSetting_changeSexView"));
    setGeometry(parent ? parent->rect() : QRect(0, 0, 375, 667));
    m_backView = new QWidget(this);
    m_backView->setObjectName(QStringLiteral("backView"));
    m_backView->setStyleSheet(
        QStringLiteral("#backView { background: white; border-radius: 8px; }"));
    // The panel keeps 40 pixels free on each side up to a width of 260: a parent 320 wide gives
    // 240, one 375 wide gives 260.
    const int w = std::min(width() - 80, 260);
    m_backView->setGeometry((width() - w) / 2, height() / 2 - 80, w, 160);
    auto* layout = new QVBoxLayout(m_backView);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    m_male = option(m_backView, QStringLiteral("男"), 20);
    m_female = option(m_backView, QStringLiteral("女"), 10);
    layout->addWidget(m_male);
    layout->addWidget(m_female);
    (defaultSex == QStringLiteral("男") ? m_male : m_female)->setSelected(true);
    connect(m_male, &Button::clicked, this, [this] { choose(20); });
    connect(m_female, &Button::clicked, this, [this] { choose(10); });
    show();
    raise();
}

Button* SexChooserView::optionWithTag(int tag) const
{
    return tag == 20 ? m_male : (tag == 10 ? m_female : nullptr);
}

void SexChooserView::choose(int tag)
{
    Button* chosen = optionWithTag(tag);
    if (!chosen) {
        return;
    }
    m_male->setSelected(chosen == m_male);
    m_female->setSelected(chosen == m_female);
    if (m_chosen) {
        // The callback gets the button's title, so the titles set in the constructor are also the
        // values callers compare with.
        m_chosen(chosen->titleForState(Button::ControlState::Normal));
    }
    close();
}

void SexChooserView::close()
{
    hide();
    // close() runs inside a button's click or this view's own mouse handler, so deletion has to
    // wait for the event loop.
    deleteLater();
}

void SexChooserView::mousePressEvent(QMouseEvent* event)
{
    if (!m_backView->geometry().contains(event->position().toPoint())) {
        close();
    }
}

void SexChooserView::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 110));
}
