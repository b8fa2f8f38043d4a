// The Me tab against the in-process sandbox: its rows by identity count and type, what each
// row opens, the header lines, the one-time terminal list, and the avatar change from the
// picker through the upload to the session and the picture cache.
#include "app/FakeWebView.h"
#include "app/SeedSession.h"
#include "app/home/HomeImages.h"
#include "app/identity/IdentityChooserScreen.h"
#include "app/identity/IdentityScenes.h"
#include "app/me/AvatarUpload.h"
#include "app/me/MeRowCell.h"
#include "app/me/MeScenes.h"
#include "app/me/MeScreen.h"
#include "app/web/WebPageScreen.h"
#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateTransport.h"
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/CameraPicker.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/UserDefaults.h"
#include "platform/WebImageManager.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"
#include "session/BaseUser.h"
#include "session/UserBaseInfo.h"
#include "support/AlertTexts.h"
#include "support/HeldUploadReply.h"
#include "support/RestartedRun.h"
#include "support/SandboxScreenFixture.h"
#include "support/ScreenTestEvents.h"
#include "support/TestSupport.h"
#include "support/UploadHost.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"
#include "write/WriteFlow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{
using testsupport::alertWasShown;

struct StubScene {
    const char* storyboard;
    const char* identifier;
};

// Screens of other areas, stood in for so that what a row opens shows.
const StubScene kStubs[] = {
    {"Setting", "ManageStudentMaterialVC"},  {"Setting", "CGSetting_MyAttentionPeopleVC"},
    {"Setting", "CGSetting_TerminalVC"},     {"Setting", "SettingViewController"},
    {"Homework", "Homework_Teacher_MainVC"}, {"Main", "CGAddTerminalViewController"},
};

QVariantMap identity(int type, qint64 schoolId)
{
    return {{"uid", 1002},           {"user_type", type},   {"school_id", schoolId},
            {"school_name", "一小"}, {"real_name", "王芳"}, {"real_name_child", "王小明"},
            {"class_id", 11}};
}

class MeTabTest : public SandboxScreenFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startSandbox());
        Connector::setWebHost(QStringLiteral("http://127.0.0.1:%1").arg(server.httpPort()));
        registerMeScenes();
        registerIdentityScenes();
        for (const StubScene& stub : kStubs) {
            const QString id = QString::fromLatin1(stub.identifier);
            Storyboard::registerScene(QString::fromLatin1(stub.storyboard), id, [id] {
                auto* vc = new ViewController;
                vc->setObjectName(id);
                return vc;
            });
        }
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
    }

    void TearDown() override
    {
        for (const StubScene& stub : kStubs) {
            Storyboard::registerScene(QString::fromLatin1(stub.storyboard),
                                      QString::fromLatin1(stub.identifier), {});
        }
        CameraPicker::setImageForTesting(std::nullopt);
        MeScreen::setCameraAccessDeniedForTesting(std::nullopt);
        Connector::setWebHost(QString());
        stopSandbox();
    }

    // A session with identities of these types, the one at row chosen.
    void logIn(const QList<QVariantMap>& identities, int row = 0, bool demo = false)
    {
        BaseUser::IdentityList list;
        for (const QVariantMap& map : identities) {
            list.append(UserIdentity::fromDictionary(map));
        }
        BaseUser& session = BaseUser::shareInstance();
        session.setTokenText(QStringLiteral("token"));
        session.setResText(1002);
        session.setUserIndentityArr(list);
        session.setSelectedIndexPath(IndexPath{0, row});
        session.setIsFreeExperience(demo);
    }

    MeScreen* showMe()
    {
        auto* me = qobject_cast<MeScreen*>(Storyboard::instantiate(
            QStringLiteral("Main"), QStringLiteral("CGMainMeViewController")));
        nav->pushViewController(me, false);
        return me;
    }

    void tapRow(MeScreen* me, const QString& title)
    {
        const int row = int(me->nameArr().indexOf(title));
        ASSERT_GE(row, 0) << title.toStdString();
        TableViewCell* cell = me->tableView()->cellForRow(IndexPath{0, row});
        ASSERT_NE(cell, nullptr);
        screentest::click(cell);
    }

    QString topName() const { return nav->topViewController()->objectName(); }

    AppWindow window;
    NavigationController* nav = nullptr;
};

TEST_F(MeTabTest, RowsFollowTheIdentityCountAndType)
{
    struct Case {
        QList<QVariantMap> identities;
        int row;
        QStringList titles;
    };
    const QString pw = "修改密码", cared = "我关爱的人", terms = "我的终端",
                  scan = "扫一扫添加终端", services = "我的服务", orders = "我的订单",
                  change = "切换身份", settings = "设置";
    const Case cases[] = {
        {{identity(1, 7), identity(0, 7)},
         0,
         {pw, cared, terms, scan, services, orders, change, settings}},
        {{identity(1, 7)}, 0, {pw, cared, terms, scan, services, orders, settings}},
        {{identity(4, 0)}, 0, {pw, cared, terms, scan, services, orders, settings}},
        {{identity(0, 7)}, 0, {pw, cared, terms, scan, orders, settings}},
        {{identity(1, 7), identity(0, 7)}, 1, {pw, cared, terms, scan, orders, change, settings}},
    };
    for (const Case& c : cases) {
        logIn(c.identities, c.row);
        MeScreen* me = showMe();
        EXPECT_EQ(me->nameArr(), c.titles);
        ASSERT_EQ(me->tableView()->numberOfRows(0), c.titles.size());
        auto* cell = static_cast<MeRowCell*>(me->tableView()->cellForRow(IndexPath{0, 0}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->nameLbl()->text(), pw);
        EXPECT_FALSE(cell->iconImg()->pixmap().isNull());
        nav->popViewController(false);
    }
}

TEST_F(MeTabTest, HeaderShowsTheCurrentIdentity)
{
    struct Case {
        QVariantMap identity;
        const char* name;
        const char* line;
    };
    const Case cases[] = {
        {identity(1, 7), "家  长：王芳", "孩  子：王小明"},
        {identity(1, 0), "身份：普通用户", ""},
        {identity(4, 0), "身份：普通用户", ""},
        {identity(0, 7), "用户名：王芳", "身份：教师"},
    };
    for (const Case& c : cases) {
        logIn({c.identity});
        MeScreen* me = showMe();
        EXPECT_EQ(me->title(), QStringLiteral("我"));
        EXPECT_TRUE(me->TeacherInfoView()->isVisible());
        EXPECT_FALSE(me->singleInfoView()->isVisible());
        EXPECT_EQ(me->schoolLbl()->text(), QStringLiteral("一小"));
        EXPECT_EQ(me->teacherOrParentUserNameLbl()->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(me->teacherOrParentIdentityLbl()->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(me->userInfoView()->palette().color(QPalette::Window), QColor(25, 172, 195));
        nav->popViewController(false);
    }
}

TEST_F(MeTabTest, RowsOpenTheirScreensByMeaning)
{
    struct Case {
        int type;
        bool demo;
        const char* row;
        const char* opens; // "CGMainMeViewController": nothing opened
        const char* property;
        int value;
    };
    const Case cases[] = {
        {1, false, "修改密码", "ManageStudentMaterialVC", "form", 1},
        {1, true, "修改密码", "CGMainMeViewController", nullptr, 0},
        {0, false, "我关爱的人", "Homework_Teacher_MainVC", "type", 5},
        {1, false, "我关爱的人", "CGSetting_MyAttentionPeopleVC", nullptr, 0},
        {0, false, "我的终端", "Homework_Teacher_MainVC", "type", 4},
        {4, false, "我的终端", "CGSetting_TerminalVC", nullptr, 0},
        {1, false, "扫一扫添加终端", "CGAddTerminalViewController", nullptr, 0},
        {1, true, "扫一扫添加终端", "CGMainMeViewController", nullptr, 0},
        {0, false, "设置", "SettingViewController", nullptr, 0},
        {1, false, "设置", "SettingViewController", nullptr, 0},
        {2, false, "设置", "CGMainMeViewController", nullptr, 0}, // no home, no actions
    };
    MeScreen::setCameraAccessDeniedForTesting(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.row);
        logIn({identity(c.type, 7)}, 0, c.demo);
        MeScreen* me = showMe();
        tapRow(me, QString::fromUtf8(c.row));
        EXPECT_EQ(topName(), QString::fromUtf8(c.opens));
        if (c.property) {
            EXPECT_EQ(nav->topViewController()->property(c.property).toInt(), c.value);
        }
        nav->popToRootViewController(false);
    }
}

TEST_F(MeTabTest, WebRowsOpenServicesAndOrders)
{
    ScopedFakeWebViewFactory web; // which page opens is the tab's business, not the engine's
    logIn({identity(1, 7)});
    MeScreen* me = showMe();
    for (auto [row, type] : {std::pair{"我的服务", 6}, std::pair{"我的订单", 4}}) {
        tapRow(me, QString::fromUtf8(row));
        auto* web = qobject_cast<WebPageScreen*>(nav->topViewController());
        ASSERT_NE(web, nullptr) << row;
        EXPECT_EQ(web->urlType(), type);
        nav->popViewController(false);
    }
}

TEST_F(MeTabTest, SwitchIdentityOpensTheChooserInSwitchingMode)
{
    logIn({identity(1, 7), identity(0, 7)});
    MeScreen* me = showMe();
    tapRow(me, QStringLiteral("切换身份"));
    auto* chooser = qobject_cast<IdentityChooserScreen*>(nav->topViewController());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->jumpType(), 1);
}

TEST_F(MeTabTest, RefusedCameraShowsTheAlertInsteadOfTheScanner)
{
    MeScreen::setCameraAccessDeniedForTesting(true);
    logIn({identity(1, 7)});
    MeScreen* me = showMe();
    tapRow(me, QStringLiteral("扫一扫添加终端"));
    EXPECT_TRUE(alertWasShown(QStringLiteral(
        "此应用无法使用你的相机，请在iPhone的“设置 -> 隐私 -> 相机”选项中开启相机功能!")));
    EXPECT_EQ(topName(), QStringLiteral("CGMainMeViewController"));
}

TEST_F(MeTabTest, PushNextOpensTheTerminalListOnce)
{
    logIn({identity(1, 7)});
    MeScreen* me = showMe();
    tapRow(me, QStringLiteral("我关爱的人"));
    ASSERT_EQ(topName(), QStringLiteral("CGSetting_MyAttentionPeopleVC"));
    // The cared-people screen asks for the terminal list and returns.
    me->setIsPushNext(true);
    nav->popToViewController(me, false);
    EXPECT_EQ(topName(), QStringLiteral("CGSetting_TerminalVC"));
    EXPECT_FALSE(me->isPushNext());
    nav->popViewController(false);
    EXPECT_EQ(nav->topViewController(), me);
}

TEST_F(MeTabTest, DemoAccountCannotChangeTheAvatar)
{
    logIn({identity(1, 7)}, 0, true);
    MeScreen* me = showMe();
    screentest::click(me->icomImg());
    EXPECT_TRUE(alertWasShown(QStringLiteral("体验用户，不能使用该功能！")));
    EXPECT_EQ(window.findChild<ActionSheet*>(), nullptr);
}

TEST_F(MeTabTest, ChosenPictureIsUploadedStoredAndCached)
{
    logIn({identity(1, 7)});
    QImage picked(200, 120, QImage::Format_RGB32);
    picked.fill(Qt::red);
    CameraPicker::setImageForTesting(picked);
    MeScreen* me = showMe();
    screentest::click(me->icomImg());
    auto* sheet = window.findChild<ActionSheet*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("选择图片方式"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), QStringLiteral("相册"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), QStringLiteral("相机"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), QStringLiteral("取消"));
    sheet->buttonAtIndex(0)->click();

    ASSERT_TRUE(waitUntil([] {
        const auto info = BaseUser::shareInstance().baseInfo();
        return info && !info->img_thumbnail().isEmpty();
    }));
    const auto info = BaseUser::shareInstance().baseInfo();
    const QString base = Connector::webHost() + QStringLiteral("/images/Avatar/1002/");
    EXPECT_TRUE(info->img().startsWith(base)) << info->img().toStdString();
    EXPECT_TRUE(info->img_thumbnail().endsWith(QStringLiteral("_100x100.jpg")));
    // Uploaded as the square crop, and both addresses answer from the cache.
    const auto uploads = server.receivedHttpRequests();
    ASSERT_FALSE(uploads.isEmpty());
    EXPECT_EQ(uploads.last().path, QByteArray("/api/Avatar/FileUploadAvatar"));
    EXPECT_EQ(uploads.last().query, QByteArray("uid=1002"));
    // Both addresses answer from the picture cache with the square crop...
    for (const QString& address : {info->img(), info->img_thumbnail()}) {
        EXPECT_EQ(WebImageManager::shared().cachedImage(QUrl(address)).size(), QSize(120, 120))
            << address.toStdString();
        EXPECT_TRUE(WebImageManager::shared().diskCacheContains(QUrl(address)));
    }
    // ...so the avatar shows the new picture when the tab appears again, without a download.
    const QImage placeholder = HomeImages::defaultHead(me->icomImg()->width()).toImage();
    nav->pushViewController(new ViewController, false);
    nav->popViewController(false);
    // Read at once: a picture that had to be downloaded would still be the placeholder.
    const QImage shown =
        me->icomImg()->backgroundImageForState(Button::ControlState::Normal).toImage();
    ASSERT_FALSE(shown.isNull());
    EXPECT_NE(shown, placeholder);
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::red));
    for (const auto& request : server.receivedHttpRequests()) {
        EXPECT_FALSE(request.path.startsWith("/images/Avatar/")) << request.path.toStdString();
    }
    const auto saved = BaseUser::unSaveBaseUser();
    ASSERT_TRUE(saved && saved->baseInfo());
    EXPECT_EQ(saved->baseInfo()->img_thumbnail(), info->img_thumbnail());
}

// The web side holds the upload past its reply wait: the user is told the outcome is unknown,
// never that it failed, and the screen is free. A picture chosen meanwhile goes only once the
// first upload has been answered; each answer, late or not, is drawn on the tab at once, and the
// one chosen last is the avatar kept.
TEST_F(MeTabTest, AnAvatarUploadAnsweredLateIsToldAsUnknownAndTheLaterPictureGoesAfterIt)
{
    logIn({identity(1, 7)});
    testsupport::HeldUploadReply web;
    Connector::setWebHost(web.host());
    AvatarUpload::setWaitsForTesting(500, 60000);
    MeScreen* me = showMe();
    const auto choose = [&](const QColor& colour) {
        QImage picked(120, 120, QImage::Format_RGB32);
        picked.fill(colour);
        me->imagePickerController(picked);
    };
    const auto shownColour = [me] {
        const QImage shown =
            me->icomImg()->backgroundImageForState(Button::ControlState::Normal).toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };

    choose(Qt::red);
    ASSERT_TRUE(waitUntil([&] { return web.waiting() == 1; }));
    const QString unknown = QStringLiteral("未收到答复，无法确认是否已提交成功");
    ASSERT_TRUE(alertWasShown(unknown));
    EXPECT_FALSE(testsupport::alertTexts().join(QString()).contains(QStringLiteral("失败")));
    EXPECT_TRUE(waitUntil([] { return ProgressOverlay::visibleCount() == 0; }));

    choose(Qt::blue);
    testsupport::processEventsFor(300);
    EXPECT_EQ(web.waiting(), 1);
    EXPECT_EQ(server.receivedHttpRequests().size(), 0);

    // The first lands late: stored and drawn; then the later picture goes.
    web.answer(R"({"Status":1,"Message":"red.jpg"})");
    ASSERT_TRUE(waitUntil([&] { return shownColour() == QColor(Qt::red) && web.waiting() == 1; }));
    // The alert left up goes with the answer it waited for.
    EXPECT_TRUE(waitUntil([&] { return !testsupport::alertTexts().contains(unknown); }));
    EXPECT_TRUE(BaseUser::shareInstance().baseInfo()->img().endsWith(QStringLiteral("/red.jpg")));
    web.answer(R"({"Status":1,"Message":"blue.jpg"})");
    ASSERT_TRUE(waitUntil([&] { return shownColour() == QColor(Qt::blue); }));
    EXPECT_TRUE(BaseUser::shareInstance().baseInfo()->img().endsWith(QStringLiteral("/blue.jpg")));
    EXPECT_TRUE(waitUntil([] { return !AvatarUpload::isOpen(QStringLiteral("1002")); }));
    AvatarUpload::setWaitsForTesting(-1, -1);
}

// The program quits while the web side holds an avatar upload; started again, the user chooses
// another picture. No read tells which picture the web side holds, so the newer one waits until
// the held one can no longer be stored, under a sign that says why, and then goes; it is not
// shown as the avatar before its own answer.
TEST_F(MeTabTest, AfterARestartANewerPictureWaitsUntilTheHeldOneCanNoLongerBeStored)
{
    logIn({identity(1, 7)});
    testsupport::HeldUploadReply web;
    Connector::setWebHost(web.host());
    AvatarUpload::setWaitsForTesting(500, 60000);
    MeScreen* me = showMe();
    const auto choose = [&](const QColor& colour) {
        QImage picked(120, 120, QImage::Format_RGB32);
        picked.fill(colour);
        me->imagePickerController(picked);
    };
    const auto shownColour = [me] {
        const QImage shown =
            me->icomImg()->backgroundImageForState(Button::ControlState::Normal).toImage();
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    const auto signSays = [this](const QString& text) {
        const auto overlays = window.findChildren<ProgressOverlay*>();
        return std::any_of(overlays.cbegin(), overlays.cend(), [&text](ProgressOverlay* overlay) {
            return overlay->isVisible() && overlay->detailText() == text;
        });
    };
    choose(Qt::red);
    ASSERT_TRUE(waitUntil([&] { return web.waiting() == 1; }));
    ASSERT_TRUE(alertWasShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
    AlertPresenter::shareInstance().removeAllObject();

    // Started again; the held upload may be stored for 5 s more.
    testsupport::restartWithOpenWrites(5000);
    choose(Qt::blue);
    EXPECT_TRUE(waitUntil([&] { return signSays(WriteFlow::lastRunWaitText()); }))
        << "it says why it waits";
    testsupport::processEventsFor(500);
    EXPECT_EQ(web.waiting(), 1) << "it waits while the held one may be stored";
    // The last run's upload is answered to nobody who can hear it (refused here, so that the
    // program still running in the test stores nothing of it).
    web.answer(R"({"Status":0})");
    testsupport::processEventsFor(300);
    EXPECT_EQ(web.waiting(), 0);
    EXPECT_NE(shownColour(), QColor(Qt::blue)) << "not shown before its own answer";

    ASSERT_TRUE(waitUntil([&] { return web.waiting() == 1; }, 20000))
        << "it goes once the held one can no longer be stored";
    EXPECT_FALSE(signSays(WriteFlow::lastRunWaitText()));
    EXPECT_NE(shownColour(), QColor(Qt::blue));
    web.answer(R"({"Status":1,"Message":"blue.jpg"})");
    ASSERT_TRUE(waitUntil([&] { return shownColour() == QColor(Qt::blue); }));
    EXPECT_TRUE(BaseUser::shareInstance().baseInfo()->img().endsWith(QStringLiteral("/blue.jpg")));
    EXPECT_TRUE(waitUntil([] { return !AvatarUpload::isOpen(QStringLiteral("1002")); }));
    AvatarUpload::setWaitsForTesting(-1, -1);
}

// The web side drops an upload without an answer: the picture may have been stored, so the user
// is told the outcome is unknown, and the tab, when it appears again, reads the user's info and
// takes the avatar the service names.
TEST_F(MeTabTest, AnUploadEndedWithNoAnswerIsReadBackWhenTheTabAppears)
{
    logIn({identity(1, 7)});
    MeScreen* me = showMe();
    QImage picked(120, 120, QImage::Format_RGB32);
    picked.fill(Qt::red);
    // The service holds an avatar of the user, which the session does not show.
    me->imagePickerController(picked);
    ASSERT_TRUE(waitUntil([] {
        const auto info = BaseUser::shareInstance().baseInfo();
        return info && !info->img().isEmpty();
    }));
    const QString held = BaseUser::shareInstance().baseInfo()->img();
    BaseUser::shareInstance().baseInfo()->setImg(QStringLiteral("old"));
    // Reads each upload whole, then closes the connection unanswered.
    class DroppingHost : public testsupport::UploadHost
    {
    protected:
        void received(QTcpSocket* socket) override { socket->abort(); }
    } web;
    const QString sandboxHost = Connector::webHost();
    Connector::setWebHost(web.host());
    me->imagePickerController(picked);
    ASSERT_TRUE(alertWasShown(QStringLiteral("未收到答复，无法确认是否已提交成功")));
    AlertPresenter::shareInstance().removeAllObject();
    Connector::setWebHost(sandboxHost);

    server.clearRecords();
    nav->pushViewController(new ViewController, false);
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([this] {
        for (const sandbox::RecordedRequest& request : server.receivedRequests()) {
            if (request.json.value("command").toInt() == 3 &&
                request.json.value("command2").toInt() == 2) {
                return true;
            }
        }
        return false;
    }));
    EXPECT_TRUE(waitUntil([&held] { return BaseUser::shareInstance().baseInfo()->img() == held; }));
}

TEST_F(MeTabTest, OnlyASuccessfulReplyWithNamesChangesTheAvatar)
{
    logIn({identity(1, 7)});
    const QString base = Connector::webHost() + QStringLiteral("/images/Avatar/1002/");
    struct Case {
        QVariantMap reply;
        QString img; // empty: nothing changes
        QString thumbnail;
    };
    const Case cases[] = {
        {{{"Status", 1}, {"Message", "a.jpg"}}, base + "a.jpg", base + "a.jpg_100x100.jpg"},
        {{{"Status", 1}, {"Message", "a.jpg,b.jpg"}}, base + "a.jpg", base + "b.jpg_100x100.jpg"},
        {{{"Status", "1"}, {"Message", "c.jpg"}}, base + "c.jpg", base + "c.jpg_100x100.jpg"},
        {{{"Status", 0}, {"Message", "d.jpg"}}, {}, {}},
        {{{"Message", "d.jpg"}}, {}, {}},
        {{{"Status", 1}, {"Message", ""}}, {}, {}},
        {{{"Status", 1}}, {}, {}},
    };
    QImage edited(10, 10, QImage::Format_RGB32);
    edited.fill(Qt::blue);
    for (const Case& c : cases) {
        auto info = std::make_shared<UserBaseInfo>();
        info->setImg(QStringLiteral("old"));
        info->setImg_thumbnail(QStringLiteral("old_thumb"));
        BaseUser::shareInstance().setBaseInfo(info);
        const bool changed = MeScreen::storeAvatarReply(edited, c.reply);
        EXPECT_EQ(changed, !c.img.isEmpty()) << c.reply.value("Message").toString().toStdString();
        EXPECT_EQ(info->img(), c.img.isEmpty() ? QStringLiteral("old") : c.img);
        EXPECT_EQ(info->img_thumbnail(),
                  c.thumbnail.isEmpty() ? QStringLiteral("old_thumb") : c.thumbnail);
    }
}

} // namespace
