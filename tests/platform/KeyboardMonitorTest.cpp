// The keyboard stand-in: a desktop has no input panel, so focusing text inputs reports no
// keyboard; where a panel shows (a phone's, stood in here), a text input taking the focus brings
// it up at the bottom of its window and the focus leaving text inputs takes it down.
#include "platform/KeyboardMonitor.h"
#include "platform/NotificationCenter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using testsupport::waitUntil;

namespace
{

class KeyboardMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeyboardMonitor::shared().start();
        window.resize(375, 667);
        field = new QLineEdit(&window);
        other = new QTextEdit(&window);
        readOnly = new QLineEdit(&window);
        readOnly->setReadOnly(true);
        button = new QPushButton(QStringLiteral("按钮"), &window);
        button->setFocusPolicy(Qt::StrongFocus);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(waitUntil([this] { return window.isActiveWindow(); }));
        auto& center = NotificationCenter::defaultCenter();
        center.addObserver(KeyboardMonitor::keyboardWillShowNotification(), &window,
                           [this](const Notification& n) { notices << "show" << n.userInfo; });
        center.addObserver(KeyboardMonitor::keyboardWillHideNotification(), &window,
                           [this](const Notification& n) { notices << "hide" << n.userInfo; });
    }

    void TearDown() override
    {
        KeyboardMonitor::shared().setInputPanelForTesting(0);
        NotificationCenter::defaultCenter().removeObserver(&window);
    }

    // Focuses w and returns the notices it caused ("show"/"hide" each followed by userInfo).
    QVariantList focus(QWidget* w)
    {
        notices.clear();
        w->setFocus(Qt::OtherFocusReason);
        waitUntil([w] { return QApplication::focusWidget() == w; });
        return notices;
    }

    QWidget window;
    QLineEdit* field = nullptr;
    QTextEdit* other = nullptr;
    QLineEdit* readOnly = nullptr;
    QPushButton* button = nullptr;
    QVariantList notices;
};

TEST_F(KeyboardMonitorTest, ADesktopWithoutAnInputPanelReportsNoKeyboard)
{
    focus(button);
    EXPECT_TRUE(focus(field).isEmpty());
    EXPECT_TRUE(focus(other).isEmpty());
    EXPECT_TRUE(focus(button).isEmpty());
    EXPECT_FALSE(KeyboardMonitor::shared().isKeyboardVisible());
    EXPECT_TRUE(KeyboardMonitor::shared().keyboardFrame().isNull());
}

TEST_F(KeyboardMonitorTest, AnInputPanelComesUpOverTextInputsAndGoesWithThem)
{
    constexpr int kPanel = 216;
    KeyboardMonitor::shared().setInputPanelForTesting(kPanel);
    focus(button);
    QVariantList got = focus(field);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].toString(), "show");
    const QVariantMap info = got[1].toMap();
    EXPECT_EQ(info.value(KeyboardMonitor::frameEndUserInfoKey()).toRect(),
              QRect(0, 667 - kPanel, 375, kPanel));
    EXPECT_GT(info.value(KeyboardMonitor::animationDurationUserInfoKey()).toDouble(), 0.0);
    EXPECT_TRUE(KeyboardMonitor::shared().isKeyboardVisible());

    // Another input while the keyboard is up: shown again so screens realign to it.
    got = focus(other);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].toString(), "show");

    // A read-only field takes no typing: the keyboard goes down, and only once.
    got = focus(readOnly);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].toString(), "hide");
    EXPECT_TRUE(focus(button).isEmpty());
    EXPECT_FALSE(KeyboardMonitor::shared().isKeyboardVisible());

    // The panel going away under a focused input takes the keyboard down with it.
    focus(field);
    notices.clear();
    KeyboardMonitor::shared().setInputPanelForTesting(0);
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0].toString(), "hide");
    EXPECT_FALSE(KeyboardMonitor::shared().isKeyboardVisible());
}

} // namespace
