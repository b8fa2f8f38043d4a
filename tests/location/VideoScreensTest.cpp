/*
 * Drives the camera grid, the player and the recording period chooser by mouse clicks in a shown
 * window, against a sandbox and a video platform on loopback. The fixture starts both servers,
 * publishes the platform's address in LUMAPOST_VIDEO and puts a navigation controller into the
 * window. The player tests log in a seed identity first and then go through openPlayer(), since
 * the identity decides which toolbar the player gets. The platform's login and logout counts show
 * what reached it. The chooser test works without logging in.
 */
#include "location/LocationScenes.h"
#include "location/video/CameraGridScreen.h"
#include "location/video/CameraTileCell.h"
#include "location/video/RecordingPeriodScreen.h"
#include "location/video/VideoPlayerScreen.h"
#include "platform/AppPaths.h"
#include "platform/AppWindow.h"
#include "platform/Button.h"
#include "platform/NavigationController.h"
#include "sandbox/VideoPlatformServer.h"
#include "support/SandboxScreenFixture.h"
#include "support/SeedLogIn.h"
#include "support/TestSupport.h"
#include "ui/DatePanelView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using testsupport::waitUntil;

// Members are destroyed in reverse order of declaration, so the window goes before the video
// platform and the profile directory.
class VideoScreensTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function leaves only that function; the wrapper makes it
        // end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        ASSERT_TRUE(profile.isValid());
        AppPaths::setDataDir(profile.path());
        registerLocationScenes();
        ASSERT_TRUE(video.start());
        // The port is known only once the platform has started, and the variable has to be in
        // place before a player is opened.
        qputenv("LUMAPOST_VIDEO", QByteArray("127.0.0.1:") + QByteArray::number(video.port()));
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
    }

    void TearDown() override
    {
        qunsetenv("LUMAPOST_VIDEO");
        stopSandbox();
    }

    // The grid, and the player its first tile opens.
    VideoPlayerScreen* openPlayer()
    {
        auto* grid = new CameraGridScreen;
        nav->pushViewController(grid, false);
        EXPECT_EQ(grid->cells().size(), CameraGridScreen::kTileCount);
        testsupport::saveGrab(&window, QStringLiteral("video-grid"));
        QTest::mouseClick(grid->cells().first()->playBtn(), Qt::LeftButton);
        // Null when the click led to some other screen, so callers check the pointer before using
        // it.
        return qobject_cast<VideoPlayerScreen*>(nav->topViewController());
    }

    QTemporaryDir profile;
    sandbox::VideoPlatformServer video;
    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(VideoScreensTest, TeacherLogsInTakesASnapshotAndLogsOutOnLeaving)
{
    ASSERT_TRUE(testsupport::logInSeedIdentity(sandbox::SeedData(), QStringLiteral("teacher"), 0));
    VideoPlayerScreen* player = openPlayer();
    // Has no value while the login is still running; 0 is the result of a login that succeeded.
    ASSERT_NE(player, nullptr);
    // The login runs on a worker: the window kept running while it went on.
    ASSERT_TRUE(waitUntil([player] { return player->loginResult().has_value(); }, 10000));
    EXPECT_EQ(*player->loginResult(), 0);
    EXPECT_EQ(video.logins(), 1);
    testsupport::saveGrab(&window, QStringLiteral("video-player-teacher"));

    VideoToolbar* toolbar = player->toolbar();
    EXPECT_EQ(toolbar->identityType(), 1);
    EXPECT_NE(toolbar->findChild<Button*>(QStringLiteral("controlUpForTeacherBtn")), nullptr);

    // The spy has to exist before the click, or a signal sent at once would be missed. Its first
    // argument tells whether saving worked, the second is the path of the picture.
    QSignalSpy saved(player, &VideoPlayerScreen::snapShotSaved);
    QTest::mouseClick(toolbar->findChild<Button*>(QStringLiteral("shotScreenForTeacherBtn")),
                      Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }, 5000));
    EXPECT_TRUE(saved.first().at(0).toBool());
    const QString path = saved.first().at(1).toString();
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(path.contains(QStringLiteral("/SnapShot/") + BaseUser::shareInstance().resText()));

    // Full screen hides the toolbar; a tap on the picture area brings it back.
    QTest::mouseClick(toolbar->findChild<Button*>(QStringLiteral("scaleToMaxForTeacherBtn")),
                      Qt::LeftButton);
    EXPECT_FALSE(toolbar->isShown());
    QTest::mouseClick(player->findChild<QWidget*>(QStringLiteral("playerArea")), Qt::LeftButton, {},
                      QPoint(150, 300));
    EXPECT_TRUE(toolbar->isShown());

    nav->popViewController(false);
    // A screen released with deleteLater is destroyed only when its deferred delete event is
    // handled, so those events are delivered here explicitly. The logout then still has to reach
    // the platform, hence the wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(waitUntil([&] { return video.logouts() == 1; }, 5000));
}

TEST_F(VideoScreensTest, AParentsToolbarHasNoDirectionButtons)
{
    ASSERT_TRUE(testsupport::logInSeedIdentity(sandbox::SeedData(), QStringLiteral("parent"), 1));
    VideoPlayerScreen* player = openPlayer();
    ASSERT_NE(player, nullptr);
    // Checked before the login has finished: the kind of toolbar follows from the identity, not
    // from the platform's answer.
    EXPECT_EQ(player->toolbar()->identityType(), 0);
    EXPECT_EQ(player->toolbar()->findChild<Button*>(QStringLiteral("controlUpForTeacherBtn")),
              nullptr);
    // Finding the parents' own button shows that the toolbar was built, so the missing direction
    // button above is not just the sign of an empty one.
    EXPECT_NE(player->toolbar()->findChild<Button*>(QStringLiteral("shotScreenForParentsBtn")),
              nullptr);
    ASSERT_TRUE(waitUntil([player] { return player->loginResult().has_value(); }, 10000));
    testsupport::saveGrab(&window, QStringLiteral("video-player-parent"));
}

TEST_F(VideoScreensTest, PeriodChooserChecksTheSpan)
{
    // An empty message means that the span is accepted. Exactly 24 hours still pass and one minute
    // more does not; equal times are refused, so the start has to lie strictly before the end.
    const struct {
        const char* start;
        const char* end;
        const char* message;
    } cases[] = {
        {"2016-03-01 10:00:00", "2016-03-02 10:00:00", ""},
        {"2016-03-01 10:00:00", "2016-03-02 10:01:00", "请选择24小时内的时间段进行查询！"},
        {"2016-03-01 10:00:00", "2016-03-01 10:00:00", "开始时间必须小于终止时间！"},
        {"", "2016-03-01 10:00:00", "请选择时间段!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordingPeriodScreen::checkPeriod(QString::fromUtf8(c.start),
                                                     QString::fromUtf8(c.end)),
                  QString::fromUtf8(c.message))
            << c.start << " " << c.end;
    }

    auto* chooser = new RecordingPeriodScreen;
    nav->pushViewController(chooser, false);
    const QString before = chooser->startDateTF()->text();
    EXPECT_EQ(chooser->datePicker()->opacity(), 0.0) << "no panel until a field is chosen";
    testsupport::saveGrab(&window, QStringLiteral("video-period"));
    // Choosing a field makes it the one being edited and brings up the date panel, which the steps
    // below then cancel.
    QTest::mouseClick(chooser->startDateTF(), Qt::LeftButton);
    EXPECT_EQ(chooser->editingField(), chooser->startDateTF());
    EXPECT_LE(
        chooser->datePicker()->findChild<QWidget*>(QStringLiteral("cancelBtn"))->geometry().right(),
        chooser->width())
        << "the panel is laid out for the screen's size";
    testsupport::processEventsFor(250);
    testsupport::saveGrab(&window, QStringLiteral("video-period-picker"));
    // "取消" leaves the field as it was; a span of a day back until now opens the playback.
    chooser->datePicker()->buttonAction(chooser->datePicker()->cancelBtn());
    EXPECT_EQ(chooser->startDateTF()->text(), before);
    // The fields still hold their initial span, so this also shows that the chooser's own defaults
    // pass the period check.
    QTest::mouseClick(chooser->confirmBtn(), Qt::LeftButton);
    // Compares the class by its meta-object name, which needs no header of the playback screen.
    // QLatin1String makes this a comparison of the text and not of two pointers.
    EXPECT_EQ(QLatin1String(nav->topViewController()->metaObject()->className()),
              QLatin1String("RecordingPlaybackScreen"));
    testsupport::processEventsFor(50);
    testsupport::saveGrab(&window, QStringLiteral("video-playback"));
}
