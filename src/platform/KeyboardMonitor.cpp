#include "platform/KeyboardMonitor.h"

#include "platform/NotificationCenter.h"
#include "platform/PlatformLog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QString KeyboardMonitor::keyboardWillShowNotification()
{
    return QStringLiteral("UIKeyboardWillShowNotification");
}

QString KeyboardMonitor::keyboardWillHideNotification()
{
    return QStringLiteral("UIKeyboardWillHideNotification");
}

QString KeyboardMonitor::frameEndUserInfoKey()
{
    return QStringLiteral("UIKeyboardFrameEndUserInfoKey");
}

QString KeyboardMonitor::animationDurationUserInfoKey()
{
    return QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
}

KeyboardMonitor& KeyboardMonitor::shared()
{
    static KeyboardMonitor* monitor = new KeyboardMonitor;
    return *monitor;
}

void KeyboardMonitor::start()
{
    if (m_started || qApp == nullptr) {
        return;
    }
    m_started = true;
    connect(qApp, &QApplication::focusChanged, this, &KeyboardMonitor::focusChanged);
}

QRect KeyboardMonitor::keyboardFrame(const QWidget* window) const
{
    if (window == nullptr) {
        return {};
    }
    return QRect(0, window->height() - m_height, window->width(), m_height);
}

bool KeyboardMonitor::isTextInput(const QWidget* widget)
{
    if (widget == nullptr || !widget->isEnabled()) {
        return false;
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return !spin->isReadOnly();
    }
    return false;
}

void KeyboardMonitor::focusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old)
    // Focus changes may nest (an input handing its focus on while it gains it); the current
    // focus widget is what decides.
    QWidget* input = QApplication::focusWidget();
    if (!isTextInput(input)) {
        input = isTextInput(now) ? now : nullptr;
    }
    if (input == nullptr) {
        if (!m_visible) {
            return;
        }
        m_visible = false;
        const QWidget* window = m_input ? m_input->window() : nullptr;
        m_input = nullptr;
        NotificationCenter::defaultCenter().postNotification(
            keyboardWillHideNotification(), {},
            {{frameEndUserInfoKey(),
              window ? keyboardFrame(window).translated(0, m_height) : QRect()},
             {animationDurationUserInfoKey(), kAnimationDuration}});
        return;
    }
    if (m_visible && m_input == input) {
        return;
    }
    // A keyboard already up stays up when another input takes the focus; the notice is sent
    // again so screens realign to the new input.
    m_visible = true;
    m_input = input;
    NotificationCenter::defaultCenter().postNotification(
        keyboardWillShowNotification(), {},
        {{frameEndUserInfoKey(), keyboardFrame(input->window())},
         {animationDurationUserInfoKey(), kAnimationDuration}});
}
