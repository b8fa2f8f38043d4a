/*
 * Merges focus changes and input panel signals into one path: each ends in update, which compares
 * the focused text input and the panel's frame with the last report and posts a show or hide
 * notice when they differ. The last report lives in m_visible, m_input and m_frame, which are set
 * before posting, so an observer asking back during the notice reads the new state. Nothing is
 * followed until start runs with an application object in place.
 */
#include "platform/KeyboardMonitor.h"

#include "platform/NotificationCenter.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QInputMethod>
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
    // Never deleted, so no destructor runs at exit, when the application object may be gone
    // already.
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
    QInputMethod* inputMethod = QGuiApplication::inputMethod();
    // The panel signals carry no widget, so the input last remembered is used; the guarded pointer
    // is null once that widget is destroyed, which counts as no input.
    const auto panelChanged = [this] { update(m_input ? m_input.data() : nullptr); };
    connect(inputMethod, &QInputMethod::visibleChanged, this, panelChanged);
    connect(inputMethod, &QInputMethod::keyboardRectangleChanged, this, panelChanged);
}

void KeyboardMonitor::setInputPanelForTesting(int height)
{
    m_testPanelHeight = qMax(0, height);
    QWidget* focus = QApplication::focusWidget();
    // Evaluated at once, so a change of height is reported without waiting for the focus to move.
    update(isTextInput(focus) ? focus : nullptr);
}

// Disabled and read-only widgets do not count, since typing cannot change them.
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

bool KeyboardMonitor::pressIsInTextInput(QWidget* surface, QPointF position)
{
    QWidget* hit = surface->childAt(position.toPoint());
    // Climbs from the deepest child under the press, or from surface itself when no child is
    // there. The parent of surface is still tested before the loop stops, because a press on a
    // viewport has its text box one level up.
    for (QWidget* w = hit ? hit : surface; w != nullptr; w = w->parentWidget()) {
        if (isTextInput(w)) {
            return true;
        }
        if (w == surface->parentWidget()) {
            break;
        }
    }
    return false;
}

std::optional<QRect> KeyboardMonitor::panelFrame(const QWidget* window) const
{
    if (window == nullptr) {
        return std::nullopt;
    }
    if (m_testPanelHeight > 0) {
        // With a window 800 high and a panel of 300, the frame starts at y 500.
        return QRect(0, window->height() - m_testPanelHeight, window->width(), m_testPanelHeight);
    }
    // The input method gives the panel in the coordinates of the focused window. A panel
    // whose place is unknown (a floating one) or that covers nothing of the window hides
    // nothing, so nothing needs to move for it.
    const QInputMethod* inputMethod = QGuiApplication::inputMethod();
    if (inputMethod == nullptr || !inputMethod->isVisible()) {
        return std::nullopt;
    }
    // Only the part of the panel inside the window is reported.
    const QRect frame = inputMethod->keyboardRectangle().toAlignedRect() & window->rect();
    if (frame.isEmpty()) {
        return std::nullopt;
    }
    return frame;
}

void KeyboardMonitor::focusChanged(QWidget* old, QWidget* now)
{
    Q_UNUSED(old)
    // Focus changes may nest (an input handing its focus on while it gains it); the current
    // focus widget is what decides.
    QWidget* input = QApplication::focusWidget();
    // now is the fallback for when the current focus widget takes no text.
    if (!isTextInput(input)) {
        input = isTextInput(now) ? now : nullptr;
    }
    update(input);
}

void KeyboardMonitor::update(QWidget* input)
{
    const std::optional<QRect> frame = input ? panelFrame(input->window()) : std::optional<QRect>();
    if (!frame) {
        if (!m_visible) {
            // Remembered even though nothing shows, so that a panel opening later is matched to
            // this input.
            m_input = input;
            return;
        }
        m_visible = false;
        m_input = input;
        // The end frame is the last one moved down by its own height: a panel 300 high at y 500
        // ends at y 800.
        NotificationCenter::defaultCenter().postNotification(
            keyboardWillHideNotification(), {},
            {{frameEndUserInfoKey(), m_frame.translated(0, m_frame.height())},
             {animationDurationUserInfoKey(), kAnimationDuration}});
        return;
    }
    // Several signals may tell of the same change; an identical state posts nothing twice.
    if (m_visible && m_input == input && m_frame == *frame) {
        return;
    }
    // A keyboard already up stays up when another input takes the focus; the notice is sent
    // again so screens realign to the new input.
    m_visible = true;
    m_input = input;
    m_frame = *frame;
    NotificationCenter::defaultCenter().postNotification(
        keyboardWillShowNotification(), {},
        {{frameEndUserInfoKey(), m_frame}, {animationDurationUserInfoKey(), kAnimationDuration}});
}
