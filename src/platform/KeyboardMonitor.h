#pragma once
// Stands in for the phone's on-screen keyboard notices. A keyboard is reported only while the
// platform's input panel really shows (QInputMethod) over a focused text input: "will show"
// with the panel's frame in the input's window, "will hide" when it goes. A desktop has no
// input panel, so there nothing is reported and nothing moves. Posted through the
// NotificationCenter.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class KeyboardMonitor : public QObject
{
    Q_OBJECT
public:
    // Notification names and the userInfo keys of both notices: the keyboard's end frame
    // (a QRect in the coordinates of the input's window) and the animation duration (seconds).
    static QString keyboardWillShowNotification();
    static QString keyboardWillHideNotification();
    static QString frameEndUserInfoKey();
    static QString animationDurationUserInfoKey();

    static constexpr double kAnimationDuration = 0.25;

    static KeyboardMonitor& shared();

    // Starts following the application's focus and its input panel; calling again does nothing.
    void start();
    bool isKeyboardVisible() const { return m_visible; }
    // The frame last reported shown, in its window's coordinates; empty while none shows.
    QRect keyboardFrame() const { return m_visible ? m_frame : QRect(); }

    // Whether a widget takes typed text (and so may bring an input panel up).
    static bool isTextInput(const QWidget* widget);
    // Whether a press at position on surface lands in a text input: the widget there, or one
    // it sits in up to surface's own parent. A text box passes a press on its frame or
    // margins on to its parents, and a multi-line one is a scroll view whose viewport gets
    // the rest: such a press begins editing in the box, and whoever sees it must not end it.
    static bool pressIsInTextInput(QWidget* surface, QPointF position);

    // A phone's input panel for tests: while the height is above 0 a panel of that height
    // shows at the bottom of the window whenever a text input there has the focus, as a phone
    // brings its keyboard up; 0 leaves it to the platform's input method again.
    void setInputPanelForTesting(int height);

private:
    KeyboardMonitor() = default;
    void focusChanged(QWidget* old, QWidget* now);
    // Reports what the focus and the input panel now say, when it differs from the last report.
    void update(QWidget* input);
    std::optional<QRect> panelFrame(const QWidget* window) const;

    bool m_started = false;
    bool m_visible = false;
    QRect m_frame;
    QPointer<QWidget> m_input;
    int m_testPanelHeight = 0;
};
