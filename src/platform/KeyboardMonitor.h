#pragma once
// Stands in for the phone's on-screen keyboard notices: when a text input gains the focus the
// keyboard "will show" (a keyboard of fixed height at the bottom of the input's window), when
// the focus leaves text inputs it "will hide". Posted through the NotificationCenter.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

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

    static constexpr int kDefaultKeyboardHeight = 216;
    static constexpr double kAnimationDuration = 0.25;

    static KeyboardMonitor& shared();

    // Starts following the application's focus; calling again does nothing.
    void start();
    bool isKeyboardVisible() const { return m_visible; }
    int keyboardHeight() const { return m_height; }
    void setKeyboardHeight(int height) { m_height = height; }
    // The keyboard's frame in the window's coordinates.
    QRect keyboardFrame(const QWidget* window) const;

    // Whether a widget takes typed text (and so brings the keyboard up).
    static bool isTextInput(const QWidget* widget);

private:
    KeyboardMonitor() = default;
    void focusChanged(QWidget* old, QWidget* now);

    bool m_started = false;
    bool m_visible = false;
    int m_height = kDefaultKeyboardHeight;
    QPointer<QWidget> m_input;
};
