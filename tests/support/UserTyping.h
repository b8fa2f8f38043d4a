#pragma once
// A user's tap into a text input and typing there, delivered through the input's window as the
// platform delivers them: the widget under the tapped place gets the press, the focus moves as
// a click moves it, the release goes where the press went, and typed keys go to whatever has
// the window's focus when they arrive. So a screen that takes the focus away from a text box
// the user tapped into loses the typed text here, as it would for the user.
#include "support/Lookup.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport
{

// The window that shows w, made the active one (keys go to the active window's focus), or a
// failed test when w is not on screen.
inline QWindow* activeWindowOf(QWidget* w)
{
    found(w, QStringLiteral("a widget to tap"));
    if (!w->isVisible()) {
        throw LookupFailed(("not on screen: " + w->objectName()).toStdString());
    }
    QWidget* top = w->window();
    QWindow* window =
        found(top->windowHandle(), QStringLiteral("the window of ") + w->objectName());
    if (!top->isActiveWindow()) {
        top->activateWindow();
        waitUntil([top] { return top->isActiveWindow(); }, 5000);
    }
    return window;
}

// A press and a release at pos (w's coordinates; its middle when not given), as a user's
// tap. Something over w at that place (a progress overlay, a notice) is waited out, as a user
// waits; the test fails when it stays.
inline void tap(QWidget* w, QPoint pos = QPoint(-1, -1))
{
    QWindow* window = activeWindowOf(w);
    if (pos == QPoint(-1, -1)) {
        pos = w->rect().center();
    }
    QWidget* top = w->window();
    const QPoint at = w->mapTo(top, pos);
    QWidget* hit = nullptr;
    const auto reachable = [&] {
        hit = top->childAt(at);
        return hit == w || w->isAncestorOf(hit);
    };
    if (!waitUntil(reachable, 5000)) {
        // Names what covers it, with the widgets it sits in.
        QString cover;
        for (QWidget* c = hit; c && c != top; c = c->parentWidget()) {
            cover += QStringLiteral(" < %1 \"%2\"")
                         .arg(QString::fromLatin1(c->metaObject()->className()), c->objectName());
        }
        throw LookupFailed(("something covers the tapped widget \"" + w->objectName() +
                            "\":" + (hit ? cover : QStringLiteral(" nothing")))
                               .toStdString());
    }
    screentest::waitForListsToStandStill(w, pos);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
}

// Types text into the focus of w's window, one key press and release for each character
// (Chinese included, each character as the key's text, as an input method commits them).
inline void typeText(QWidget* w, const QString& text)
{
    QWindow* window = activeWindowOf(w);
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        const Qt::Key key = one == QStringLiteral("\n") ? Qt::Key_Return : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, one == QStringLiteral("\n") ? "\r" : one,
                            Qt::NoModifier);
    }
}

// One key (Backspace, End, Return...) to the focus of w's window.
inline void typeKey(QWidget* w, Qt::Key key)
{
    QTest::keyClick(activeWindowOf(w), key);
}

// A tap in the middle of the input, then the text typed.
inline void tapAndType(QWidget* input, const QString& text)
{
    tap(input);
    typeText(input, text);
}

// A tap into the input, all its text selected with the keyboard and erased, then the text
// typed (nothing left when it is empty).
inline void tapAndRetype(QWidget* input, const QString& text)
{
    tap(input);
    QTest::keyClick(activeWindowOf(input), Qt::Key_A, Qt::ControlModifier);
    typeKey(input, Qt::Key_Backspace);
    typeText(input, text);
}

} // namespace testsupport
