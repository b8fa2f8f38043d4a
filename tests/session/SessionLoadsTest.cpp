// The loads that belong to the session rather than to the screen that asked: the rights, the
// teacher's classes and the time buckets land even when a screen that did not ask for them is
// left while they are on their way (leaving a screen gives up what it and every request
// without an owner wait for).
#include "IdentityServerFixture.h"

#include "session/PermissionRequests.h"
#include "session/TeacherSelectionRequests.h"

#include <QSemaphore>
#include <atomic>

using testsupport::waitUntil;

namespace
{

const QVariantMap kTeacher{{"uid", "1003"}, {"user_type", 0}, {"school_id", 5}};

class SessionLoadsTest : public IdentityServerFixture
{
};

TEST_F(SessionLoadsTest, LeavingAScreenThatDidNotAskLeavesThemToLand)
{
    server.setHandler(7, 3, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext({19, 123});
    });
    server.setHandler(7, 2, [](const QVariantMap&) {
        return QVariantMap{
            {"gradeClassInfoResultList", QVariantList{QVariantMap{{"class_id", 11},
                                                                  {"class_name", "1班"},
                                                                  {"grade_name", "一年级"},
                                                                  {"grade_type_id", 1}}}}};
    });
    server.setHandler(7, 1, [](const QVariantMap&) { return QVariantMap{{"schoolClasses", 4}}; });
    server.setHandler(4, 6, [](const QVariantMap&) {
        return sandbox::SandboxServer::listContext(
            {QVariantMap{{"id", 7}, {"name", "早读"}, {"type", 0}, {"time_end", "0730"}}});
    });

    struct Case {
        const char* load;
        int command;
        int command2;
        // Starts the load; landed() once its answer has been handled.
        std::function<void(std::function<void()> landed)> start;
    };
    const Case cases[] = {
        {"rights", 7, 3,
         [](std::function<void()> landed) {
             PermissionRequests::TeacherGetPermissionWithBlock(nullptr,
                                                               [landed](const auto& result) {
                                                                   if (result.value) {
                                                                       landed();
                                                                   }
                                                               });
         }},
        {"classes", 7, 2,
         [](std::function<void()> landed) {
             TeacherSelectionRequests::requestPermissionInAllClassSuccess(
                 [landed](const TeacherSharedSelections::GradeList&) { landed(); }, {});
         }},
        {"time buckets", 4, 6,
         [](std::function<void()> landed) {
             TeacherSelectionRequests::netWorkRequestTimeBucket(
                 0, [landed](const TeacherSharedSelections::TimeList&) { landed(); }, {});
         }},
    };
    QObject otherScreen; // a screen that asked for none of them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        signIn({kTeacher});
        resetSelections();
        server.clearRecords();
        auto release = std::make_shared<QSemaphore>();
        const auto serve = server.handler(c.command, c.command2);
        server.setHandler(c.command, c.command2, [release, serve](const QVariantMap& request) {
            release->tryAcquire(1, 5000);
            return serve(request);
        });

        std::atomic<int> landed{0};
        c.start([&landed] { ++landed; });
        ASSERT_TRUE(waitUntil([&] { return contextsOf(c.command, c.command2).size() == 1; }));
        Connector::cancelRequestsLeftBy(&otherScreen);
        release->release();

        EXPECT_TRUE(waitUntil([&] { return landed.load() == 1; }));
        server.setHandler(c.command, c.command2, serve);
    }
    EXPECT_TRUE(BaseUser::shareInstance().permissionModel());
    EXPECT_TRUE(TeacherSharedSelections::shareInstance().TPermissionTimeIV());
}

} // namespace
