// The fence editor on the shared map against the sandbox: a new fence named by the place
// service and saved, an edit saved under its id, the pin's drop point as the centre, and a
// slow answer for an earlier spot never renaming the fence.
#include "OutsideServices.h"
#include "geo/CoordinateConverter.h"
#include "location/LocationScenes.h"
#include "location/fence/FenceEditorScreen.h"
#include "location/fence/FenceListScreen.h"
#include "location/fence/FenceRadiusSheetView.h"
#include "location/fence/FenceSettingView.h"
#include "location/fence/TerminalFenceListScreen.h"
#include "location/map/SharedMapView.h"
#include "location/search/MapReverseGeocoder.h"
#include "net/GateFrames.h"
#include "net/GateTransport.h"
#include "session/FeatureRightsModel.h"
#include "support/HeldReply.h"
#include "support/Lookup.h"
#include "support/LostAnswers.h"
#include "support/ScreenTestEvents.h"
#include "support/WriteMessages.h"
#include "terminal/TerminalTestSupport.h"
#include "ui/ListScreenKit.h"
#include "write/PressJournal.h"
#include "write/UnsettledWrites.h"
#include "write/WriteFlow.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

using testsupport::waitUntil;

namespace
{
const QString kImei = QStringLiteral("860000000000001");

class FenceEditorTest : public TerminalFixture
{
protected:
    void SetUp() override
    {
        TerminalFixture::SetUp();
        registerLocationScenes();
        SharedMapView::shareInstance()->removeAnnotations();
        SharedMapView::shareInstance()->removeOverlays();
        const QByteArray web = "http://127.0.0.1:" + QByteArray::number(server.httpPort());
        qputenv("LUMAPOST_GEOCODER", web);
        // The device stands on 学府路 of the sandbox town (WGS-84).
        qputenv("LUMAPOST_POSITION", "39.90275,116.39010");
        logIn("parent", 1);
    }

    void TearDown() override
    {
        qunsetenv("LUMAPOST_GEOCODER");
        qunsetenv("LUMAPOST_POSITION");
        TerminalFixture::TearDown();
    }

    FenceEditorScreen* openEditor(const QVariantMap& properties)
    {
        return push<FenceEditorScreen>("Main", "AddNewFenceViewController", properties);
    }

    static QString nameShown(FenceEditorScreen* editor)
    {
        return editor->fencePanelView()->fenceNameLabel()->text();
    }

    void chooseRadius(FenceEditorScreen* editor, int row)
    {
        editor->fencePanelTaped(1, 1);
        ASSERT_TRUE(editor->radiuList());
        editor->radiuList()->didSelectRow(editor->radiuList()->tableView(), IndexPath{0, row});
    }

    // The user's press on "保存".
    static void save(FenceEditorScreen* editor)
    {
        screentest::click(testsupport::found(editor->rightBtnItem(), "the editor's save button"));
    }

    // The fences the service holds for the terminal, by id.
    QMap<qint64, QVariantMap> storedFences()
    {
        QMap<qint64, QVariantMap> fences;
        const QVariantMap listed =
            server.handler(7, 29)({{"context", QVariantMap{{"imei", kImei}}}});
        for (const QVariant& row : listed.value("mt_fence").toList()) {
            fences.insert(row.toMap().value("id").toLongLong(), row.toMap());
        }
        return fences;
    }

    bool isOpen(FenceEditorScreen* editor) const { return nav->viewControllers().contains(editor); }
};

TEST_F(FenceEditorTest, ANewFenceIsNamedByThePlaceServiceAndSaved)
{
    FenceEditorScreen* editor = openEditor({{"IMEI", kImei}, {"fenceId", 0}});
    SharedMapView* map = SharedMapView::shareInstance();
    // The device's position is looked up and named.
    ASSERT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
    EXPECT_TRUE(editor->fenceName().startsWith(QStringLiteral("北京市北京市东城区")))
        << editor->fenceName().toStdString();
    EXPECT_TRUE(editor->isAlarm()) << "a new fence starts with its alarm on";
    EXPECT_TRUE(editor->circleId() > 0 && map->overlay(editor->circleId()));

    // Saving before a radius is chosen.
    editor->navBarButtonItemAction(editor->rightBtnItem());
    EXPECT_TRUE(alertShows(QStringLiteral("先选择一个半径！")));
    ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 3));
    EXPECT_EQ(editor->fenceRadius(), 500);
    EXPECT_EQ(editor->fencePanelView()->radiuLabel()->text(), QStringLiteral("半径：500米"));
    const auto* circle = std::get_if<MapCircle>(map->overlay(editor->circleId()));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->radiusMetres, 500);

    // A named place names the fence at once.
    const MapCoordinate place = map->region().center;
    map->reportPlaceTap(QStringLiteral("阳光实验小学"), place);
    EXPECT_EQ(editor->fenceName(), QStringLiteral("阳光实验小学"));
    editor->fencePanelTaped(0, 0);
    AlertPresenter::shareInstance().removeAllObject();
    shoot("fence-editor-new");
    editor->navBarButtonItemAction(editor->rightBtnItem());
    ASSERT_TRUE(alertShows(QStringLiteral("新增围栏成功！")));
    const QVariantMap sent = contextsOf(7, 30).last();
    EXPECT_EQ(testsupport::entry(sent, "type").toInt(), 0);
    const QVariantMap fence = sent.value("mt_fence").toMap();
    EXPECT_EQ(testsupport::entry(fence, "id").toInt(), 0);
    EXPECT_EQ(fence.value("name").toString(), QStringLiteral("阳光实验小学"));
    EXPECT_EQ(fence.value("radius").toInt(), 500);
    EXPECT_EQ(fence.value("alarm"), QVariant(false));
    EXPECT_EQ(fence.value("imei").toString(), kImei);
    EXPECT_NEAR(fence.value("lat").toDouble(), place.latitude, 1e-9);
    ASSERT_TRUE(waitUntil([this, editor] { return nav->topViewController() != editor; }));
}

// The editor's messages in their forms: its checks and its answers close by themselves.
TEST_F(FenceEditorTest, WriteMessagesHaveTheirTitlesButtonsAndKinds)
{
    using writemessages::Kind;
    const QString tip = QStringLiteral("提示");
    const auto save = [this](bool withRadius) {
        if (nav) { // the first editor opens the window
            nav->popToRootViewController(false);
        }
        FenceEditorScreen* editor = openEditor({{"IMEI", kImei}, {"fenceId", 0}});
        ASSERT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
        if (withRadius) {
            ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 3));
        }
        editor->navBarButtonItemAction(editor->rightBtnItem());
    };
    writemessages::expectWriteMessages({
        {"fence editor",
         "no radius",
         [&] { save(false); },
         {QStringLiteral("先选择一个半径！"), tip, {}, Kind::ClosesItself}},
        {"fence editor",
         "saved",
         [&] { save(true); },
         {QStringLiteral("新增围栏成功！"), tip, {}, Kind::ClosesItself}},
    });
}

TEST_F(FenceEditorTest, AFenceAddedFromTheListShowsInItWhenTheEditorCloses)
{
    BaseUser::shareInstance().setPermissionModel(
        FeatureRightsModel::fromDictionary({{"context", QVariantList{2}}}));
    auto* list = push<TerminalFenceListScreen>("LocationSetting", "FenceSettingViewController",
                                               {{"imei", kImei}});
    ASSERT_TRUE(waitUntil([list] { return list->dataSource().size() == 3; }));
    list->goAddNewFenceVC();
    auto* editor = qobject_cast<FenceEditorScreen*>(nav->topViewController());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
    ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 4));
    editor->navBarButtonItemAction(editor->rightBtnItem());
    ASSERT_TRUE(waitUntil([this, list] { return nav->topViewController() == list; }));
    ASSERT_TRUE(waitUntil([list] { return list->dataSource().size() == 4; }));
    const FenceModel added = list->dataSource().last();
    EXPECT_EQ(added.radius.toInt(), 1000);
    EXPECT_EQ(added.alarm.toInt(), 1) << "a new fence's alarm starts on";
    EXPECT_TRUE(added.name.startsWith(QStringLiteral("北京市"))) << added.name.toStdString();
}

// A new fence whose answer was lost: told as unknown, then the terminal's fences are asked
// before it goes again, so that a fence the service stored is not made a second time (the
// question "再次提交" made it twice).
TEST_F(FenceEditorTest, ANewFenceWhoseAnswerWasLostIsLookedForBeforeItGoesAgain)
{
    int opened = 0;
    lostanswers::expectLookedUpBeforeSentAgain(
        server,
        {{"fence editor", 7, 30, 7, 29,
          [&]() -> WriteFlow* {
              if (nav) {
                  nav->popToRootViewController(false);
              }
              FenceEditorScreen* editor = openEditor({{"IMEI", kImei}, {"fenceId", 0}});
              if (!waitUntil([editor] { return !editor->fenceName().isEmpty(); })) {
                  return nullptr;
              }
              // Each round a fence of its own radius, so that one stored before is not it.
              chooseRadius(editor, 1 + opened++);
              return editor->saveFlow();
          },
          [&] {
              auto* editor =
                  testsupport::found(qobject_cast<FenceEditorScreen*>(nav->topViewController()),
                                     QStringLiteral("the fence editor on top"));
              editor->navBarButtonItemAction(editor->rightBtnItem());
          }}},
        lostanswers::alertPresenterFixture([] { waitForRequests(); }));
}

// A new fence saved just before the program ended, held by the service, and saved again from
// the editor opened anew after a restart: it is looked for among the terminal's fences at once
// and, not there yet, the press waits, saying why, with back free; once the service has taken
// the first it is found there, and the fence is made once.
TEST_F(FenceEditorTest, ANewFenceSavedAgainAfterARestartIsMadeOnce)
{
    WriteFlow::setLastRunLookUpIntervalForTesting(200);
    auto first = std::make_shared<std::atomic<bool>>(true);
    HeldWrite held(server, 7, 30, [first](const QVariantMap&) { return first->exchange(false); });
    const qsizetype before = storedFences().size();
    const auto openFilled = [this] {
        QPointer<FenceEditorScreen> editor = openEditor({{"IMEI", kImei}, {"fenceId", 0}});
        EXPECT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
        chooseRadius(editor, 2);
        return editor;
    };
    QPointer<FenceEditorScreen> editor = openFilled();
    shortReplyWait(true);
    save(editor);
    ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    ASSERT_TRUE(waitUntil([&] { return !editor->saveFlow()->isInFlight(); }));
    shortReplyWait(false);
    waitForRequests();
    AlertPresenter::shareInstance().removeAllObject();
    nav->popToRootViewController(false);
    restart(60000);
    server.clearRecords();

    editor = openFilled();
    save(editor);
    ASSERT_TRUE(waitUntil([&] { return editor && editor->saveFlow()->isWaitingForEarlierWrite(); }))
        << "looked for, and waits while the first may still land";
    EXPECT_TRUE(waitUntil([&] { return !contextsOf(7, 29).isEmpty(); }))
        << "the fences were asked at once";
    EXPECT_TRUE(waitUntil([&] { return tellsLastRunLookUp(); })) << "saying why";
    EXPECT_TRUE(testsupport::found(editor->backBtnItem(), "the back button")->isEnabled());
    testsupport::processEventsFor(300);
    EXPECT_TRUE(contextsOf(7, 30).isEmpty()) << "nothing more goes meanwhile";
    shoot("restart-fence");
    held.land();
    EXPECT_TRUE(alertShows(QStringLiteral("新增围栏成功！"))) << "found once the first has landed";
    EXPECT_TRUE(waitUntil([&] { return !editor || !isOpen(editor); }));
    waitForRequests();
    EXPECT_TRUE(contextsOf(7, 30).isEmpty());
    EXPECT_EQ(storedFences().size(), before + 1) << "made once";
    WriteFlow::setLastRunLookUpIntervalForTesting(0);
}

// A fence's change held by the service over a quit, and a newer change saved after the
// restart: the newer goes at once and is told saved; when the held one lands after it, the
// fence, read while the older may still land (no screen open), shows the older, and the newer
// goes again, once, long before the held one's bound: the service ends with the newer radius.
TEST_F(FenceEditorTest, AfterARestartTheNewerChangeIsWhatTheServiceKeeps)
{
    PressJournal::setReadIntervalForTesting(300);
    const QVariantMap fence{{"IMEI", kImei},
                            {"fenceId", 2},
                            {"fenceLatitude", 39.9087},
                            {"fenceLongitude", 116.3975},
                            {"fenceRadius", 300},
                            {"fenceName", "学校"},
                            {"isAlarm", true}};
    const auto radiusOf = [](const QVariantMap& context) {
        return context.value("mt_fence").toMap().value("radius").toInt();
    };
    HeldWrite held(server, 7, 30, [radiusOf](const QVariantMap& c) { return radiusOf(c) == 200; });
    FenceEditorScreen* editor = openEditor(fence);
    ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 2));
    shortReplyWait(true);
    save(editor);
    ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    ASSERT_TRUE(waitUntil([editor] { return !editor->saveFlow()->isInFlight(); }));
    shortReplyWait(false);
    AlertPresenter::shareInstance().removeAllObject();
    nav->popToRootViewController(false);
    // The held save may land for a minute more.
    restart(60000);
    waitForRequests();
    server.clearRecords();

    editor = openEditor(fence);
    ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 3));
    save(editor);
    ASSERT_TRUE(alertShows(QStringLiteral("编辑围栏成功！"))) << "the newer goes at once";
    ASSERT_TRUE(waitUntil([&] { return !isOpen(editor); }));
    EXPECT_EQ(held.landed(), 0);
    EXPECT_EQ(storedFences().value(2).value("radius").toInt(), 500);

    held.land();
    ASSERT_TRUE(waitUntil([&] { return held.landed() == 1; }));
    EXPECT_TRUE(waitUntil([&] {
        return contextsOf(7, 30).size() == 2 &&
               storedFences().value(2).value("radius").toInt() == 500;
    })) << "the newer sent again once the older was read";
    testsupport::processEventsFor(4 * PressJournal::readIntervalMs());
    waitForRequests();
    const QList<QVariantMap> sent = contextsOf(7, 30);
    ASSERT_EQ(sent.size(), 2) << "nothing more goes";
    EXPECT_EQ(radiusOf(sent.at(1)), 500);
    EXPECT_EQ(storedFences().value(2).value("radius").toInt(), 500);
    EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("编辑围栏失败！"), 100));
    EXPECT_FALSE(testsupport::alertWasShown(WriteFlow::unknownOutcomeText(), 100));
    PressJournal::setReadIntervalForTesting(0);
}

// Back during a new fence's save: the list loads on return, and the service reads its fences
// before the save lands but answers after the save has ended. That answer lacks the fence; the
// list loads again once the save has ended, also while its own load is still on the way: the
// one terminal's list, and the teacher's list of a class (which waits for its fences).
TEST_F(FenceEditorTest, TheListLoadsAgainWhenASaveLeftByBackEndsDuringItsLoad)
{
    BaseUser::shareInstance().setPermissionModel(
        FeatureRightsModel::fromDictionary({{"context", QVariantList{2}}}));
    const auto store = server.handler(7, 30);
    const auto fences = server.handler(7, 29);
    int radius = 2;
    // add opens the editor from the list; shown counts the fences the list shows of the
    // terminal, -1 before they have come.
    const auto saveLeftByBack = [&](BaseScreen* list, const std::function<void()>& add,
                                    const std::function<qsizetype()>& shown) {
        ASSERT_TRUE(waitUntil([&] { return shown() >= 0; }));
        waitForRequests();
        const qsizetype before = shown();
        auto saveGoes = std::make_shared<std::atomic<bool>>(false);
        auto listGoes = std::make_shared<std::atomic<bool>>(false);
        auto listRead = std::make_shared<std::atomic<int>>(0);
        server.setHandler(7, 30, [store, saveGoes](const QVariantMap& request) {
            testsupport::holdUntil(*saveGoes);
            return store(request);
        });
        // The fences asked on return are read now and answered once the save has ended.
        server.setHandler(7, 29, [fences, listGoes, listRead](const QVariantMap& request) {
            const QVariantMap reply = fences(request);
            ++*listRead;
            testsupport::holdUntil(*listGoes);
            return reply;
        });
        bool ended = false;
        QObject watcher;
        UnsettledWrites::observe(&watcher, [&ended] { ended = true; });

        add();
        auto* editor = qobject_cast<FenceEditorScreen*>(nav->topViewController());
        ASSERT_TRUE(editor);
        ASSERT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
        // Each round a fence of its own radius.
        ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, radius++));
        server.clearRecords();
        editor->navBarButtonItemAction(editor->rightBtnItem());
        ASSERT_TRUE(waitUntil([this] { return contextsOf(7, 30).size() == 1; }));
        screentest::click(testsupport::found(editor->backBtnItem(), "the editor's back button"));
        ASSERT_EQ(nav->topViewController(), list);
        ASSERT_TRUE(waitUntil([listRead] { return listRead->load() > 0; }));

        saveGoes->store(true);
        ASSERT_TRUE(waitUntil([&ended] { return ended; })) << "the save ended";
        listGoes->store(true);
        EXPECT_TRUE(waitUntil([&] { return shown() == before + 1; }))
            << "loaded again after the save ended";
        waitForRequests();
        EXPECT_EQ(contextsOf(7, 30).size(), 1) << "sent once";
        server.setHandler(7, 30, store);
        server.setHandler(7, 29, fences);
    };

    {
        SCOPED_TRACE("one terminal's list");
        auto* list = push<TerminalFenceListScreen>("LocationSetting", "FenceSettingViewController",
                                                   {{"imei", kImei}});
        saveLeftByBack(
            list, [list] { list->goAddNewFenceVC(); },
            [list] { return list->kit()->isLoading() ? -1 : list->dataSource().size(); });
    }
    {
        SCOPED_TRACE("a class's list");
        nav->popToRootViewController(false);
        logIn("teacher", 0);
        auto* list = push<FenceListScreen>("Main", "CGMainFenceViewController", {{"classID", 101}});
        ASSERT_TRUE(waitUntil([list] { return !list->dataSource().isEmpty(); }));
        const QString imei = list->dataSource().first().imei;
        saveLeftByBack(
            list, [list] { list->addFence(0); },
            [list, imei] {
                const auto shown = list->fencesOf(imei);
                return shown ? shown->size() : qsizetype(-1);
            });
    }
}

TEST_F(FenceEditorTest, AnEditSavesUnderItsIdAndThePinsPointBecomesTheCentre)
{
    FenceEditorScreen* editor = openEditor({{"IMEI", kImei},
                                            {"fenceId", 2},
                                            {"fenceLatitude", 39.9087},
                                            {"fenceLongitude", 116.3975},
                                            {"fenceRadius", 300},
                                            {"fenceName", "学校"},
                                            {"isAlarm", true}});
    SharedMapView* map = SharedMapView::shareInstance();
    EXPECT_TRUE(editor->isEditing());
    EXPECT_EQ(nameShown(editor), QStringLiteral("围栏名称：学校"));
    ASSERT_TRUE(editor->pinId() > 0);
    EXPECT_TRUE(map->annotation(editor->pinId())->draggable);

    map->reportAnnotationDrag(editor->pinId(), MapViewDelegate::DragStateStarting,
                              {39.9087, 116.3975});
    EXPECT_EQ(editor->circleId(), 0) << "the circle goes while the pin is dragged";
    const MapCoordinate drop{39.9101, 116.4002};
    map->reportAnnotationDrag(editor->pinId(), MapViewDelegate::DragStateEnding, drop);
    EXPECT_EQ(editor->fenceCoordinate(), drop);
    ASSERT_TRUE(editor->circleId() > 0);
    EXPECT_EQ(std::get<MapCircle>(*map->overlay(editor->circleId())).center, drop);
    // The place service then names the spot; the fence stays where the pin was dropped.
    ASSERT_TRUE(waitUntil([editor] { return editor->fenceName() != QStringLiteral("学校"); }));
    waitForRequests();
    EXPECT_EQ(editor->fenceCoordinate(), drop);

    editor->navBarButtonItemAction(editor->rightBtnItem());
    ASSERT_TRUE(alertShows(QStringLiteral("编辑围栏成功！")));
    const QVariantMap sent = contextsOf(7, 30).last();
    EXPECT_EQ(sent.value("type").toInt(), 1);
    EXPECT_EQ(sent.value("mt_fence").toMap().value("id").toInt(), 2);
    EXPECT_EQ(sent.value("mt_fence").toMap().value("radius").toInt(), 300);
    EXPECT_EQ(sent.value("mt_fence").toMap().value("name").toString(), editor->fenceName());
}

// A change whose answer was given up for lost while the service still holds it, changed again:
// from the same editor, or from the editor opened again after back. The later change goes only
// once the first has ended, so that the service keeps it; the lost answer is told as unknown,
// never as a failure.
TEST_F(FenceEditorTest, AChangePressedAgainWhileTheFirstIsKeptGoesAfterItAndIsTheOneKept)
{
    const QVariantMap fence{{"IMEI", kImei},
                            {"fenceId", 2},
                            {"fenceLatitude", 39.9087},
                            {"fenceLongitude", 116.3975},
                            {"fenceRadius", 300},
                            {"fenceName", "学校"},
                            {"isAlarm", true}};
    const auto stored = [this] {
        const QVariantMap listed =
            server.handler(7, 29)({{"context", QVariantMap{{"imei", kImei}}}});
        for (const QVariant& row : listed.value("mt_fence").toList()) {
            if (row.toMap().value("id").toInt() == 2) {
                return row.toMap().value("radius").toInt();
            }
        }
        return -1;
    };
    for (const bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "the editor opened again" : "the same editor");
        if (nav) {
            nav->popToRootViewController(false);
        }
        waitForRequests();
        server.clearRecords();
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        testsupport::HeldReply held(server, 7, 30);
        FenceEditorScreen* editor = openEditor(fence);
        ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 1));
        const int first = editor->fenceRadius();
        editor->navBarButtonItemAction(editor->rightBtnItem());
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
        ASSERT_TRUE(waitUntil([editor] { return !editor->saveFlow()->isInFlight(); }));
        AlertPresenter::shareInstance().removeAllObject();
        if (reopened) {
            screentest::click(testsupport::found(editor->backBtnItem(), "the back button"));
            editor = openEditor(fence);
        }
        ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 4));
        const int later = editor->fenceRadius();
        ASSERT_NE(first, later);
        editor->navBarButtonItemAction(editor->rightBtnItem());
        ASSERT_TRUE(waitUntil([editor] { return editor->saveFlow()->isWaitingForEarlierWrite(); }));
        testsupport::processEventsFor(300);
        EXPECT_EQ(held.count(), 1) << "nothing more goes while the first is open";

        held.release();
        ASSERT_TRUE(alertShows(QStringLiteral("编辑围栏成功！")));
        ASSERT_TRUE(waitUntil([this, editor] { return nav->topViewController() != editor; }));
        waitForRequests();
        const QList<QVariantMap> sent = contextsOf(7, 30);
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent.at(0).value("mt_fence").toMap().value("radius").toInt(), first);
        EXPECT_EQ(sent.at(1).value("mt_fence").toMap().value("radius").toInt(), later);
        EXPECT_EQ(stored(), later) << "the service keeps the later change";
        EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("编辑围栏失败！"), 100));
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }
}

// A change whose late answer comes while the editor shows it unchanged, its radius list open:
// told as made, the editor closes onto the list, and the radius list goes with it rather than
// staying over the list.
TEST_F(FenceEditorTest, ALateAnswerClosesTheEditorAndTheRadiusListOverIt)
{
    GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
    testsupport::HeldReply held(server, 7, 30);
    FenceEditorScreen* editor = openEditor({{"IMEI", kImei},
                                            {"fenceId", 2},
                                            {"fenceLatitude", 39.9087},
                                            {"fenceLongitude", 116.3975},
                                            {"fenceRadius", 300},
                                            {"fenceName", "学校"},
                                            {"isAlarm", true}});
    ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 4));
    editor->navBarButtonItemAction(editor->rightBtnItem());
    ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
    EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
    ASSERT_TRUE(waitUntil([editor] { return !editor->saveFlow()->isInFlight(); }));
    AlertPresenter::shareInstance().removeAllObject();
    editor->fencePanelTaped(1, 1);
    QPointer<FenceRadiusSheetView> sheet = editor->radiuList();
    ASSERT_TRUE(sheet);

    held.release();
    EXPECT_TRUE(alertShows(QStringLiteral("编辑围栏成功！")));
    ASSERT_TRUE(waitUntil([this, editor] { return nav->topViewController() != editor; }));
    EXPECT_TRUE(waitUntil([&sheet] { return !sheet || !sheet->isVisible(); }));
}

TEST_F(FenceEditorTest, AnOutsideNameNamesTheTappedSpotWithoutMovingItOrSpillingOut)
{
    // A place service that finds its road 300 m off the asked point, with a name of 300
    // characters.
    const QString road(300, QChar(0x957F));
    OutsideServices places([&road](const QByteArray& path) {
        const QUrlQuery query(QString::fromUtf8(path.mid(path.indexOf('?') + 1)));
        const QJsonObject answer{
            {"lat", QString::number(query.queryItemValue("lat").toDouble() + 0.0027, 'f', 7)},
            {"lon", query.queryItemValue("lon")},
            {"address", QJsonObject{{"road", road}}}};
        return OutsideServices::whole("application/json", QJsonDocument(answer).toJson());
    });
    qputenv("LUMAPOST_GEOCODER", places.base());
    qputenv("LUMAPOST_POSITION", "none");
    FenceEditorScreen* editor = openEditor({{"IMEI", kImei}, {"fenceId", 0}});
    SharedMapView* map = SharedMapView::shareInstance();
    const MapCoordinate tap{39.9101, 116.4002};
    map->reportBlankTap(tap);
    ASSERT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
    EXPECT_EQ(editor->fenceName(), road.left(64));
    EXPECT_EQ(editor->fenceCoordinate(), tap);
    ASSERT_TRUE(editor->circleId() > 0);
    EXPECT_EQ(std::get<MapCircle>(*map->overlay(editor->circleId())).center, tap);
    EXPECT_EQ(editor->fencePanelView()->lantitudeLabel()->text(),
              QStringLiteral("纬度：%1").arg(double(float(tap.latitude)), 0, 'f', 6));
    // The name line ends in "…" on its second line rather than running out of the panel.
    const QStringList lines = nameShown(editor).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    shoot("fence-editor-long-name");
}

// A place service that answers its first question late, naming the road after the order of
// the questions.
class SlowPlaces : public QTcpServer
{
public:
    // The question asked slowOrder-th is answered after delayMs (below 0: once answerHeld() is
    // called), the others at once.
    explicit SlowPlaces(int slowOrder = 1, int delayMs = 400)
    {
        connect(this, &QTcpServer::newConnection, this, [this, slowOrder, delayMs] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                const int order = ++m_asked;
                connect(
                    socket, &QTcpSocket::readyRead, socket,
                    [this, socket, order, slowOrder, delayMs] {
                        // The road lies at the asked point.
                        const QByteArray head = socket->readAll();
                        const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
                        const QUrlQuery query(QString::fromUtf8(path.mid(path.indexOf('?') + 1)));
                        const QByteArray body =
                            QStringLiteral(R"({"lat":"%1","lon":"%2","address":{"road":"第%3路"}})")
                                .arg(query.queryItemValue(QStringLiteral("lat")),
                                     query.queryItemValue(QStringLiteral("lon")))
                                .arg(order)
                                .toUtf8();
                        const QByteArray reply =
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                            "Content-Length: " +
                            QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                            body;
                        QPointer<QTcpSocket> alive(socket);
                        auto answer = [alive, reply] {
                            if (alive) {
                                alive->write(reply);
                                alive->disconnectFromHost();
                            }
                        };
                        if (order == slowOrder && delayMs < 0) {
                            m_held = answer;
                        } else {
                            QTimer::singleShot(order == slowOrder ? delayMs : 0, socket, answer);
                        }
                    });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                    ++m_closed;
                    socket->deleteLater();
                });
            }
        });
    }

    // Questions asked so far.
    int asked() const { return m_asked; }
    // Answers the held question (none: nothing); false when none has been asked yet.
    bool answerHeld()
    {
        if (!m_held) {
            return false;
        }
        std::exchange(m_held, nullptr)();
        return true;
    }
    // Connections whose answer went out and which the client then closed.
    int closed() const { return m_closed; }

private:
    int m_asked = 0;
    int m_closed = 0;
    std::function<void()> m_held;
};

TEST_F(FenceEditorTest, AnAnswerForAnEarlierSpotNeverRenamesTheFence)
{
    SlowPlaces places;
    ASSERT_TRUE(places.listen(QHostAddress::LocalHost));
    MapReverseGeocoder geocoder;
    qputenv("LUMAPOST_GEOCODER", "http://127.0.0.1:" + QByteArray::number(places.serverPort()));
    QStringList named;
    auto keep = [&named](int error, const MapReverseGeocoder::Result& r) {
        if (error == MapReverseGeocoder::kNoError) {
            named.append(r.streetName);
        }
    };
    ASSERT_TRUE(geocoder.reverseGeoCode({39.91, 116.40}, keep));
    ASSERT_TRUE(waitUntil([&] { return places.isListening(); }));
    QTimer::singleShot(50, &geocoder, [&] { geocoder.reverseGeoCode({39.92, 116.41}, keep); });
    ASSERT_TRUE(waitUntil([&] { return !named.isEmpty(); }));
    // The late first answer has been read by the time its connection closes.
    ASSERT_TRUE(waitUntil([&] { return places.closed() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(named, QStringList({"第2路"}));
}

// The place service's late answer places the new fence while another screen covers the editor:
// the shared map is left alone, and the fence is drawn when the editor shows again.
TEST_F(FenceEditorTest, ALateAnswerWhileCoveredDrawsTheFenceOnlyWhenTheEditorShows)
{
    SlowPlaces places;
    ASSERT_TRUE(places.listen(QHostAddress::LocalHost));
    qputenv("LUMAPOST_GEOCODER", "http://127.0.0.1:" + QByteArray::number(places.serverPort()));
    FenceEditorScreen* editor = openEditor({{"IMEI", kImei}, {"fenceId", 0}});
    SharedMapView* map = SharedMapView::shareInstance();
    // The device's fix is shown and its name asked for.
    ASSERT_TRUE(waitUntil([&places] { return places.asked() == 1; }));
    auto* cover = new ViewController;
    nav->pushViewController(cover, false);
    ASSERT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
    EXPECT_TRUE(map->overlayIds().isEmpty());
    EXPECT_TRUE(map->annotationIds().isEmpty());

    nav->popViewController(false);
    ASSERT_TRUE(waitUntil(
        [map, editor] { return editor->circleId() > 0 && map->overlay(editor->circleId()); }));
    EXPECT_EQ(map->overlayIds().size(), 1);
    EXPECT_EQ(map->annotationIds().size(), 1);
}

// A new fence saved, its answer lost while the service holds it, then changed and saved again:
// the editor stays open over the change, the second save goes only once the first has ended, and
// one fence comes of it, as the editor showed it at the second save: where the first made the
// fence, the second changes that fence (looked up among the terminal's fences) rather than
// making another; where the first was refused, the second makes it. Also when the first's answer
// comes before the second press, and when the change comes while the first is on its way (a
// place's name answered late).
TEST_F(FenceEditorTest, ANewFenceChangedAfterItsFirstSaveEndsAsOneFenceAsShown)
{
    enum class When { PressedWhileTheFirstIsHeld, AnsweredBeforeThePress, ChangedOnItsWay };
    struct Case {
        const char* name;
        When when;
        bool firstRefused;
        // The radius row of the first save; a change takes the next row. Each case saves a
        // fence of its own: one saved again as an earlier case made it is asked about first.
        int row;
    };
    const Case cases[] = {
        {"pressed while the first is held", When::PressedWhileTheFirstIsHeld, false, 0},
        {"the first answered before the press", When::AnsweredBeforeThePress, false, 2},
        {"the first refused late", When::AnsweredBeforeThePress, true, 4},
        {"changed while the first was on its way", When::ChangedOnItsWay, false, 6},
    };
    const auto store = server.handler(7, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (nav) {
            nav->popToRootViewController(false);
        }
        waitForRequests();
        AlertPresenter::shareInstance().removeAllObject();
        // The first save is refused, the others taken.
        auto saves = std::make_shared<std::atomic<int>>(0);
        server.setHandler(7, 30, [store, saves, refuse = c.firstRefused](const QVariantMap& r) {
            return ++*saves == 1 && refuse ? QVariantMap{{"res", 0}} : store(r);
        });
        SlowPlaces places(2, -1);
        ASSERT_TRUE(places.listen(QHostAddress::LocalHost));
        qputenv("LUMAPOST_GEOCODER", "http://127.0.0.1:" + QByteArray::number(places.serverPort()));
        const bool onItsWay = c.when == When::ChangedOnItsWay;
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             onItsWay ? gateframes::kDefaultReplyTimeoutMs : 1500);
        const QMap<qint64, QVariantMap> before = storedFences();
        FenceEditorScreen* editor = openEditor({{"IMEI", kImei}, {"fenceId", 0}});
        ASSERT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
        ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, c.row));
        server.clearRecords();
        {
            testsupport::HeldReply held(server, 7, 30);
            if (onItsWay) {
                // A spot tapped just before the save: its name comes while the save is on its way.
                SharedMapView::shareInstance()->reportBlankTap({39.9101, 116.4002});
            }
            save(editor);
            ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
            if (onItsWay) {
                const QString pressed = editor->fenceName();
                ASSERT_TRUE(waitUntil([&] { return places.answerHeld(); }));
                ASSERT_TRUE(waitUntil([&] { return editor->fenceName() != pressed; }));
            } else {
                EXPECT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
                ASSERT_TRUE(waitUntil([editor] { return !editor->addFlow()->isInFlight(); }));
                AlertPresenter::shareInstance().removeAllObject();
                ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, c.row + 1));
            }
            switch (c.when) {
            case When::PressedWhileTheFirstIsHeld:
                save(editor);
                ASSERT_TRUE(
                    waitUntil([editor] { return editor->addFlow()->isWaitingForEarlierWrite(); }));
                testsupport::processEventsFor(300);
                EXPECT_EQ(held.count(), 1) << "nothing more goes while the first is open";
                EXPECT_TRUE(isOpen(editor));
                held.release();
                break;
            case When::AnsweredBeforeThePress:
                held.release();
                ASSERT_TRUE(waitUntil([editor] { return !editor->addFlow()->isUnsettled(); }));
                testsupport::processEventsFor(300);
                EXPECT_TRUE(isOpen(editor)) << "the change is not closed under the user";
                EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("新增围栏成功！"), 100));
                EXPECT_EQ(testsupport::alertWasShown(QStringLiteral("新增围栏失败！"), 100),
                          c.firstRefused);
                EXPECT_FALSE(testsupport::alertWasShown(WriteFlow::unknownOutcomeText(), 100))
                    << "the unknown outcome no longer stands";
                AlertPresenter::shareInstance().removeAllObject();
                save(editor);
                break;
            case When::ChangedOnItsWay:
                // The second press while the first is on its way goes once it has ended.
                save(editor);
                testsupport::processEventsFor(300);
                EXPECT_EQ(held.count(), 1);
                held.release();
                break;
            }
        }
        const QString name = editor->fenceName();
        const int radius = editor->fenceRadius();
        ASSERT_TRUE(waitUntil([&] { return !isOpen(editor); })) << "closed once saved";
        waitForRequests();
        const QList<QVariantMap> sent = contextsOf(7, 30);
        ASSERT_EQ(sent.size(), 2);
        QMap<qint64, QVariantMap> made = storedFences();
        for (const qint64 id : before.keys()) {
            made.remove(id);
        }
        ASSERT_EQ(made.size(), 1) << "one fence";
        const QVariantMap fence = made.first();
        EXPECT_EQ(fence.value("name").toString(), name);
        EXPECT_EQ(fence.value("radius").toInt(), radius);
        const QVariantMap second = sent.at(1);
        EXPECT_EQ(second.value("type").toInt(), c.firstRefused ? 0 : 1);
        if (!c.firstRefused) {
            EXPECT_EQ(second.value("mt_fence").toMap().value("id").toLongLong(), made.firstKey())
                << "the second save changes the fence the first made";
        }
        EXPECT_FALSE(testsupport::alertWasShown(QStringLiteral("编辑围栏失败！"), 100));
        server.setHandler(7, 30, store);
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }
}

// Back after a save whose answer did not come asks first, as every form does ("取消" stays,
// "退出" leaves), for a new fence and for a change; and so it does while a new fence changed
// after its lost answer waits for the terminal's fences to tell whether the first was made.
TEST_F(FenceEditorTest, BackAfterALostAnswerAsksBeforeLeaving)
{
    const QString question = QStringLiteral("上次提交未收到答复，可能已经成功。确认退出？");
    const QVariantMap fence{{"IMEI", kImei},
                            {"fenceId", 2},
                            {"fenceLatitude", 39.9087},
                            {"fenceLongitude", 116.3975},
                            {"fenceRadius", 300},
                            {"fenceName", "学校"},
                            {"isAlarm", true}};
    enum class Wait { LostAnswer, LookUp };
    struct Case {
        const char* name;
        bool edit;
        Wait wait;
        // The radius row saved first; a change takes the next row. Each new fence is one of
        // its own: saved again as an earlier case left it, it would be asked about first.
        int row;
    };
    const Case cases[] = {
        {"a new fence", false, Wait::LostAnswer, 1},
        {"a change", true, Wait::LostAnswer, 2},
        {"a new fence changed, the fences asked", false, Wait::LookUp, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (nav) {
            nav->popToRootViewController(false);
        }
        waitForRequests();
        AlertPresenter::shareInstance().removeAllObject();
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs, 1500);
        auto held = std::make_unique<testsupport::HeldReply>(server, 7, 30);
        FenceEditorScreen* editor =
            openEditor(c.edit ? fence : QVariantMap{{"IMEI", kImei}, {"fenceId", 0}});
        ASSERT_TRUE(waitUntil([editor] { return !editor->fenceName().isEmpty(); }));
        ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, c.row));
        save(editor);
        ASSERT_TRUE(waitUntil([&] { return held->arrived(); }));
        ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
        ASSERT_TRUE(waitUntil([editor] { return !editor->saveFlow()->isInFlight(); }));
        AlertPresenter::shareInstance().removeAllObject();
        std::unique_ptr<testsupport::HeldReply> lookUp;
        if (c.wait == Wait::LookUp) {
            // The first lands late; the fences asked for it are held.
            ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, c.row + 1));
            held->release();
            ASSERT_TRUE(waitUntil([editor] { return !editor->addFlow()->isUnsettled(); }));
            GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                                 gateframes::kDefaultReplyTimeoutMs);
            lookUp = std::make_unique<testsupport::HeldReply>(server, 7, 29);
            save(editor);
            ASSERT_TRUE(waitUntil([&] { return lookUp->arrived(); }));
        }
        screentest::click(testsupport::found(editor->backBtnItem(), "the editor's back button"));
        ASSERT_TRUE(waitUntil([&] { return alertTexts().contains(question); }));
        for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
            if (alert->text() == question) {
                screentest::click(alert->buttons().at(0));
            }
        }
        testsupport::processEventsFor(100);
        EXPECT_EQ(nav->topViewController(), editor) << "取消 stays";
        screentest::click(editor->backBtnItem());
        ASSERT_TRUE(waitUntil([&] { return alertTexts().contains(question); }));
        for (AlertView* alert : AlertPresenter::shareInstance().alertViews()) {
            if (alert->text() == question) {
                screentest::click(alert->buttons().at(1));
            }
        }
        EXPECT_TRUE(waitUntil([&] { return nav->topViewController() != editor; })) << "退出 leaves";
        lookUp.reset();
        held.reset();
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }
}

// A save answered while another screen covers the editor, in time or late: the covering screen
// stays on top (the editor is not closed under it, nor is the other screen closed in its stead),
// and the shared map the covering screen may be showing is not touched.
TEST_F(FenceEditorTest, AnAnswerWhileCoveredLeavesTheScreenOnTopAndTheMapAlone)
{
    const QVariantMap fence{{"IMEI", kImei},
                            {"fenceId", 2},
                            {"fenceLatitude", 39.9087},
                            {"fenceLongitude", 116.3975},
                            {"fenceRadius", 300},
                            {"fenceName", "学校"},
                            {"isAlarm", true}};
    SharedMapView* map = SharedMapView::shareInstance();
    for (const bool late : {false, true}) {
        SCOPED_TRACE(late ? "late" : "in time");
        if (nav) {
            nav->popToRootViewController(false);
        }
        waitForRequests();
        AlertPresenter::shareInstance().removeAllObject();
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             late ? 1500 : gateframes::kDefaultReplyTimeoutMs);
        testsupport::HeldReply held(server, 7, 30);
        FenceEditorScreen* editor = openEditor(fence);
        ASSERT_NO_FATAL_FAILURE(chooseRadius(editor, 4));
        save(editor);
        ASSERT_TRUE(waitUntil([&] { return held.arrived(); }));
        if (late) {
            ASSERT_TRUE(waitUntil([editor] { return !editor->saveFlow()->isInFlight(); }));
            AlertPresenter::shareInstance().removeAllObject();
        }
        auto* cover = new ViewController;
        nav->pushViewController(cover, false);
        // What the covering screen shows on the map.
        map->removeOverlays();
        map->removeAnnotations();
        map->addAnnotation(MapPointAnnotation{});
        const QList<int> annotations = map->annotationIds();

        held.release();
        if (late) {
            ASSERT_TRUE(
                waitUntil([editor] { return !editor->saveFlow()->isLastOutcomeUnknown(); }));
        } else {
            ASSERT_TRUE(alertShows(QStringLiteral("编辑围栏成功！")));
            ASSERT_TRUE(waitUntil([] { return testsupport::alertTexts().isEmpty(); }));
        }
        testsupport::processEventsFor(300);
        EXPECT_EQ(nav->topViewController(), cover);
        EXPECT_TRUE(isOpen(editor));
        EXPECT_EQ(map->annotationIds(), annotations);
        EXPECT_TRUE(map->overlayIds().isEmpty());
        GateTransport::setTimeoutsForTesting(gateframes::kDefaultConnectTimeoutMs,
                                             gateframes::kDefaultReplyTimeoutMs);
    }
}

} // namespace
