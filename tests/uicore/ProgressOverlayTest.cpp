#include "uicore/ProgressOverlay.h"
#include "platform/Application.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace
{

QList<ProgressOverlay*> overlaysOf(QWidget* window)
{
    return window->findChildren<ProgressOverlay*>("progressOverlay", Qt::FindDirectChildrenOnly);
}

TEST(ProgressOverlay, StacksOnePerStartAndStopTakesTheMostRecent)
{
    auto window = std::make_unique<QWidget>();
    window->resize(375, 667);
    window->show();
    Application::sharedApplication().setKeyWindow(window.get());

    ProgressOverlay::start(QString());
    ProgressOverlay::start("正在上传");
    std::thread worker([] { ProgressOverlay::start("第三个"); }); // carried to the main thread
    worker.join();
    ASSERT_TRUE(testsupport::waitUntil([] { return ProgressOverlay::visibleCount() == 3; }));
    EXPECT_TRUE(Application::sharedApplication().isNetworkActivityIndicatorVisible());
    auto shown = overlaysOf(window.get());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0]->detailText(), "加载中...");
    EXPECT_EQ(shown[0]->geometry(), window->rect());
    EXPECT_TRUE(shown[2]->isVisible());

    ProgressOverlay::stop();
    EXPECT_EQ(ProgressOverlay::visibleCount(), 2);
    EXPECT_FALSE(Application::sharedApplication().isNetworkActivityIndicatorVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return overlaysOf(window.get()).size() == 2; }));
    shown = overlaysOf(window.get());
    EXPECT_EQ(shown[0]->detailText(), "加载中...");
    EXPECT_EQ(shown[1]->detailText(), "正在上传");

    // The overlays follow the window's size.
    window->resize(320, 480);
    EXPECT_EQ(shown[1]->geometry(), window->rect());

    ProgressOverlay::start("再来一个");
    ProgressOverlay::stopAll();
    EXPECT_EQ(ProgressOverlay::visibleCount(), 0);
    for (auto* overlay : overlaysOf(window.get())) {
        EXPECT_FALSE(overlay->isVisible()); // gone at once, no fade
    }
    // deleteLater called outside a running event loop waits for one; the app always has one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlaysOf(window.get()).isEmpty());

    ProgressOverlay::stop(); // nothing left to stop: harmless
    Application::sharedApplication().setKeyWindow(nullptr);
}

} // namespace
