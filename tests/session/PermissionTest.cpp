// Feature rights: the type-to-item table, the loaded state, the loaders' requests and the
// rule that a reply for an identity that is no longer current is not stored.
#include "IdentityServerFixture.h"

#include "session/FeatureRights.h"
#include "session/PermissionRequests.h"

#include <QSemaphore>
#include <atomic>

using testsupport::waitUntil;

namespace
{

// The three identities share one uid and differ in user_type, which decides the load: type 0 reads
// rights with 7/3, type 1 with 7/44, and type 4 has none to load.
const QVariantMap kTeacher{{"uid", "1003"}, {"user_type", 0}, {"school_id", 5}};
const QVariantMap kParent{{"uid", "1003"}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 2003}};
const QVariantMap kOrdinary{{"uid", "1003"}, {"user_type", 4}, {"school_id", 0}};

// Puts the session into one of three states: nullopt removes the model (not loaded), an empty list
// is loaded but grants nothing, and a filled list grants its items. The tests call it after
// signIn, so it sets the rights of the identity just chosen.
void setRights(const std::optional<QVariantList>& ids)
{
    if (!ids) {
        BaseUser::shareInstance().setPermissionModel(nullptr);
        return;
    }
    auto model = std::make_shared<FeatureRightsModel>();
    model->setContext(ids);
    BaseUser::shareInstance().setPermissionModel(model);
}

// What a loader's completion block leaves for the test to read. Only calls is atomic, so model and
// error may be read once calls has been seen to reach 1.
struct Outcome {
    std::atomic<int> calls{0};
    std::shared_ptr<FeatureRightsModel> model;
    std::optional<Error> error;
};

// The block shares ownership of the outcome, so a reply that lands after a failed ASSERT has ended
// the test still writes to live memory.
PermissionRequests::PermissionBlock recordInto(const std::shared_ptr<Outcome>& outcome)
{
    return [outcome](const Result<std::shared_ptr<FeatureRightsModel>>& result) {
        // A result without a value and one holding a null model both end up as nullptr here.
        outcome->model = result.value.value_or(nullptr);
        outcome->error = result.error;
        // Counted last: the tests poll calls, and an earlier increment would let them read model
        // and error before they are written.
        ++outcome->calls;
    };
}

class PermissionTest : public IdentityServerFixture
{
protected:
    // The alerts shown once the presenter has run (it shows them from the main queue); when
    // none is expected, a short wait shows that none arrives.
    QStringList shownAlerts(bool expectSome)
    {
        // The wait's result is not used. A timeout simply leaves the recorded list empty, and the
        // caller's comparison decides whether that is right, so callers clear the presenter before
        // the step they measure.
        waitUntil([this] { return presenter->isVisible(); }, expectSome ? 2000 : 30);
        return alertTexts();
    }
};

TEST_F(PermissionTest, ChecksMapTypesToItemsAndTellRefusals)
{
    struct Case {
        const char* name;
        qint32 type;
        QVariant schoolId;
        std::optional<QVariantList> rights;
        bool allowed;
    };
    // The nullopt rows have no list at all, a state in which a checked type is refused, so their
    // true shows that the type passes without the list being consulted. In the first row type 25
    // passes on an empty list because school_id is 0; with school 5 the same type needs item 2.
    const QList<Case> cases = {
        {"type 25 without a school is not checked", 25, 0, QVariantList{}, true},
        {"type 25 with a school needs item 2", 25, 5, QVariantList{1, 3}, false},
        {"type 25 with item 2", 25, 5, QVariantList{2}, true},
        {"16 needs 19", 16, 5, QVariantList{19}, true},
        {"19 needs 19", 19, 5, QVariantList{18, 20}, false},
        {"1 needs 123", 1, 5, QVariantList{123}, true},
        {"2 needs 123", 2, 5, QVariantList{123}, true},
        {"4 needs 123", 4, 5, QVariantList{123}, true},
        {"21 needs 123", 21, 5, QVariantList{19}, false},
        {"ids given as texts match by value", 16, 5, QVariantList{"19"}, true},
        {"an empty list refuses", 18, 5, QVariantList{}, false},
        {"30 is never checked", 30, 5, std::nullopt, true},
        {"0 is never checked", 0, 5, std::nullopt, true},
        {"negatives are never checked", -1, 5, std::nullopt, true},
        {"types above 29 are never checked", 31, 5, std::nullopt, true},
        {"3 is never checked", 3, 5, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap identity = kTeacher;
        identity.insert("school_id", c.schoolId);
        signIn({identity});
        setRights(c.rights);
        // Cleared after the session is set up, so that the comparison below sees just the alerts
        // of this one check.
        presenter->removeAll();

        EXPECT_EQ(FeatureRights::checkPermissionSetting(c.type), c.allowed);
        // Comparing whole lists checks the count too: a refusal shows its text exactly once, and a
        // permitted type shows nothing.
        EXPECT_EQ(shownAlerts(!c.allowed), c.allowed ? QStringList() : QStringList{"您没有此权限"});
    }
}

// A screen may check a right before the list is in (it opened while the rights loaded, or
// after their load failed): a teacher or parent is told the rights are being loaded and they
// are asked for, rather than refused a right they may have; the next check answers from the
// list. An identity without rights to load is refused as before.
TEST_F(PermissionTest, ACheckBeforeTheRightsAreInLoadsThemRatherThanRefusing)
{
    // Each service list holds the one item its row needs: 17 lets type 20 through for the teacher,
    // and 3 lets type 26 through for the parent.
    server.setHandler(7, 3,
                      [](const QVariantMap&) { return sandbox::SandboxServer::listContext({17}); });
    server.setHandler(7, 44,
                      [](const QVariantMap&) { return sandbox::SandboxServer::listContext({3}); });
    struct Case {
        const char* name;
        QVariantMap identity;
        qint32 type;
        int command2; // the rights asked for; 0: none
    };
    const Case cases[] = {
        {"a teacher publishing a notice", kTeacher, 20, 3},
        {"a parent's school-family tile", kParent, 26, 44},
        {"an ordinary user", kOrdinary, 26, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRecords();
        signIn({c.identity});
        setRights(std::nullopt);
        presenter->removeAll();

        // No loader is called in this test; the refused check itself has to start the request that
        // is awaited below.
        EXPECT_FALSE(FeatureRights::checkPermissionSetting(c.type));
        if (c.command2 == 0) {
            EXPECT_EQ(shownAlerts(true), QStringList{"您没有此权限"});
            // Events run for a while before the server's records are read, since a request sent by
            // mistake would need time to arrive.
            testsupport::processEventsFor(100);
            EXPECT_TRUE(server.receivedRequests().isEmpty());
            continue;
        }
        EXPECT_EQ(shownAlerts(true), QStringList{"正在加载配置信息"});
        // Polled with hasPermissionInfo because isLoadedPermissionInfo, when nothing is loaded,
        // shows an alert and starts a load, which would upset the count of one request below.
        ASSERT_TRUE(waitUntil([] { return FeatureRights::hasPermissionInfo(); }));
        EXPECT_EQ(contextsOf(7, c.command2).size(), 1);
        presenter->removeAll();
        EXPECT_TRUE(FeatureRights::checkPermissionSetting(c.type));
        EXPECT_EQ(shownAlerts(false), QStringList());
    }
}

TEST_F(PermissionTest, NotLoadedTellsTheUserAndLoadsForTheIdentityType)
{
    server.setHandler(7, 3, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext({19, 123});
    });
    server.setHandler(7, 44,
                      [](const QVariantMap&) { return sandbox::SandboxServer::listContext({3}); });

    // An empty list counts as loaded.
    signIn({kTeacher});
    setRights(QVariantList{});
    EXPECT_TRUE(FeatureRights::isLoadedPermissionInfo());
    EXPECT_TRUE(shownAlerts(false).isEmpty());

    struct Case {
        QVariantMap identity;
        int command2; // 0: nothing is loaded
        QVariantMap context;
        QVariantList granted;
    };
    // The two loads identify the user differently: the teacher's sends user_type and no uid_child,
    // the parent's sends uid_child and no user_type. Both send uid and school_id.
    const QList<Case> cases = {
        {kTeacher, 3, {{"school_id", 5}, {"uid", "1003"}, {"user_type", 0}}, {19, 123}},
        {kParent, 44, {{"school_id", 5}, {"uid", "1003"}, {"uid_child", 2003}}, {3}},
        {kOrdinary, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command2);
        server.clearRecords();
        presenter->removeAll();
        signIn({c.identity});
        setRights(std::nullopt);

        EXPECT_FALSE(FeatureRights::isLoadedPermissionInfo());
        // The ordinary identity gets the loading text here as well, although no request follows;
        // checkPermissionSetting answers the same identity with a refusal instead.
        EXPECT_EQ(shownAlerts(true), QStringList{"正在加载配置信息"});
        if (c.command2 == 0) {
            testsupport::processEventsFor(100);
            EXPECT_TRUE(server.receivedRequests().isEmpty());
            EXPECT_EQ(BaseUser::shareInstance().permissionModel(), nullptr);
            continue;
        }
        // Waits for the list and not just for a model, because a failed load also stores a model,
        // one whose context is unset.
        ASSERT_TRUE(waitUntil([] {
            const auto model = BaseUser::shareInstance().permissionModel();
            return model && model->context();
        }));
        EXPECT_EQ(*BaseUser::shareInstance().permissionModel()->context(), c.granted);
        // Has to be an ASSERT, as first() on the next line must not be called on an empty list.
        ASSERT_EQ(contextsOf(7, c.command2).size(), 1);
        QVariantMap sent = contextsOf(7, c.command2).first();
        EXPECT_EQ(sent.value("uid").toString(), c.context.value("uid").toString());
        EXPECT_EQ(sent.value("school_id").toInt(), 5);
        // Presence and value are compared separately because a missing key also reads as 0. For
        // the teacher user_type is 0, so the value alone could not show that the key was sent.
        for (const char* key : {"user_type", "uid_child"}) {
            EXPECT_EQ(sent.contains(key), c.context.contains(key)) << key;
            EXPECT_EQ(sent.value(key).toInt(), c.context.value(key).toInt()) << key;
        }
        // Saved with the session: a restart has the rights without a request.
        const auto saved = BaseUser::unSaveBaseUser();
        ASSERT_TRUE(saved && saved->permissionModel());
        EXPECT_EQ(saved->permissionModel()->context(), c.granted);
    }
}

TEST_F(PermissionTest, LoadClearsRightsFirstAndAFailedLoadLeavesThemUnloaded)
{
    signIn({kTeacher});
    setRights(QVariantList{19});
    // Queued before the load starts, so that it is this load's request that fails.
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);

    auto outcome = std::make_shared<Outcome>();
    PermissionRequests::TeacherGetPermissionWithBlock(nullptr, recordInto(outcome));
    // Checked straight after the call, with no wait: the loader drops the old rights before it
    // returns, both in the live session and in its saved copy. Otherwise item 19 would stay in
    // force while the read is under way.
    EXPECT_EQ(BaseUser::shareInstance().permissionModel(), nullptr);
    const auto saved = BaseUser::unSaveBaseUser();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->permissionModel(), nullptr);

    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    EXPECT_TRUE(outcome->error.has_value());
    // A failed load still hands over a model, and the session stores that same object. Its unset
    // context is what marks the rights as not loaded, so a non-null model alone proves nothing.
    ASSERT_TRUE(outcome->model);
    EXPECT_FALSE(outcome->model->context().has_value());
    EXPECT_EQ(BaseUser::shareInstance().permissionModel(), outcome->model);
    // Kept last, since on unloaded rights this call also starts a new load, which would disturb
    // the checks above.
    EXPECT_FALSE(FeatureRights::isLoadedPermissionInfo());
}

TEST_F(PermissionTest, ContextThatIsNotAListCountsAsLoadedAndGrantsNothing)
{
    // The service answers, but with an empty map as the context where a list is expected. Unlike a
    // failed read, this ends the loading state, so type 16, which needs item 19, is refused.
    server.setHandler(7, 3, [](const QVariantMap&) { return QVariantMap{}; });
    signIn({kTeacher});
    auto outcome = std::make_shared<Outcome>();
    PermissionRequests::TeacherGetPermissionWithBlock(nullptr, recordInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));

    EXPECT_TRUE(FeatureRights::isLoadedPermissionInfo());
    EXPECT_FALSE(FeatureRights::checkPermissionSetting(16));
}

// The teacher identity's rights answer late, after the user switched to the parent identity
// and that identity's rights arrived: the late read neither replaces them nor, when it fails,
// tells its failure over the parent's screens. So also when the user has come back to the
// teacher meanwhile: a newer read of the teacher's is on its way, and tells what it finds.
TEST_F(PermissionTest, ALateReadOfAnIdentityLeftBehindIsDropped)
{
    struct Case {
        const char* name;
        bool fails;
        bool backToTeacher;
        QVariantList stored;
    };
    const Case cases[] = {
        {"answered", false, false, {3}},
        {"failed", true, false, {3}},
        {"failed, after coming back", true, true, {17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shared with the handler, which stays installed on the server after this round's locals
        // are gone.
        auto release = std::make_shared<QSemaphore>();
        auto teacherReads = std::make_shared<std::atomic<int>>(0);
        server.setHandler(7, 3, [release, teacherReads, fails = c.fails](const QVariantMap&) {
            // fetch_add returns the count before this read: 0 for the first, which is held back,
            // and 1 for the one sent after coming back to the teacher, which gets item 17 at once.
            if (teacherReads->fetch_add(1) > 0) {
                return sandbox::SandboxServer::listContext({17});
            }
            // The wait is bounded at five seconds, so a test that stops early at an ASSERT does
            // not leave the handler blocked for good.
            release->tryAcquire(1, 5000);
            return fails ? sandbox::SandboxServer::noReply()
                         : sandbox::SandboxServer::listContext({19, 123});
        });
        server.setHandler(
            7, 44, [](const QVariantMap&) { return sandbox::SandboxServer::listContext({3}); });
        signIn({kTeacher, kParent}, 0);
        presenter->removeAll();

        auto teacherLoad = std::make_shared<Outcome>();
        PermissionRequests::TeacherGetPermissionWithBlock(nullptr, recordInto(teacherLoad));
        // The first read must have reached the service before the identity changes. Otherwise a
        // later teacher read could be the one held back, and the order under test would be lost.
        ASSERT_TRUE(waitUntil([&] { return teacherReads->load() == 1; }));

        BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 1});
        auto parentLoad = std::make_shared<Outcome>();
        PermissionRequests::parentGetPermissionWithBlock(nullptr, recordInto(parentLoad));
        ASSERT_TRUE(waitUntil([&] { return parentLoad->calls.load() == 1; }));
        if (c.backToTeacher) {
            BaseUser::shareInstance().setSelectedIndexPath(IndexPath{0, 0});
            auto again = std::make_shared<Outcome>();
            PermissionRequests::TeacherGetPermissionWithBlock(nullptr, recordInto(again));
            ASSERT_TRUE(waitUntil([&] { return again->calls.load() == 1; }));
        }

        // Released only after the newer reads have finished, so the old answer is the last to
        // arrive and would overwrite theirs if it were stored.
        release->release();
        ASSERT_TRUE(waitUntil([&] { return teacherLoad->calls.load() == 1; }));
        // The dropped read still calls its block, so the caller is not left waiting. It gets no
        // model, and an error only if the read failed; no alert is shown in either case.
        EXPECT_EQ(teacherLoad->model, nullptr);
        EXPECT_EQ(teacherLoad->error.has_value(), c.fails);
        EXPECT_EQ(shownAlerts(false), QStringList());
        const auto stored = BaseUser::shareInstance().permissionModel();
        ASSERT_TRUE(stored);
        // The parent's {3} survives in the first two rows. In the third the newer teacher read has
        // stored {17}, and the old failure does not clear it.
        EXPECT_EQ(stored->context(), c.stored);
        const auto saved = BaseUser::unSaveBaseUser();
        ASSERT_TRUE(saved && saved->permissionModel());
        EXPECT_EQ(saved->permissionModel()->context(), c.stored);
    }
}

// A read still current tells its failure, once: the request layer leaves it to the loader.
TEST_F(PermissionTest, AFailedReadOfTheCurrentIdentityIsTold)
{
    signIn({kTeacher});
    presenter->removeAll();
    server.queueMisbehaviour(sandbox::Misbehaviour::CloseEarly);
    auto outcome = std::make_shared<Outcome>();
    PermissionRequests::TeacherGetPermissionWithBlock(nullptr, recordInto(outcome));
    ASSERT_TRUE(waitUntil([&] { return outcome->calls.load() == 1; }));
    ASSERT_TRUE(outcome->error.has_value());
    // Equality with a one-element list proves that the failure is told once; a second alert from
    // the request layer would make the list longer.
    EXPECT_EQ(shownAlerts(true), QStringList{outcome->error->localizedDescription});
}

} // namespace
