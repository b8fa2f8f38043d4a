// What a child's profile and the older card pages set is read back while a save of the last run
// may still land: after a restart the newer save goes at once, the service is read meanwhile, and
// once it shows the older save landed after all, the newer goes again; as long as it shows the
// newer, nothing more goes.
#include "TerminalTestSupport.h"
#include "support/UserTyping.h"
#include "terminal/older/StudentCardPagesScreen.h"
#include "terminal/people/ChildProfileScreen.h"
#include "write/PressJournal.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QLineEdit>

using testsupport::waitUntil;

namespace
{
class PeopleAndCardReadBackTest : public TerminalFixture
{
protected:
    ChildProfileScreen* openProfile()
    {
        auto* profile = qobject_cast<ChildProfileScreen*>(
            Storyboard::instantiate("Setting", "StudentMaterialVC"));
        EXPECT_TRUE(profile);
        profile->setStudentModel(CaredChildModel::fromReply(QVariantMap{{"real_name", "张小明"},
                                                                        {"uid_child", "2001"},
                                                                        {"birth", "20170305"},
                                                                        {"gender", "1"}}));
        if (!nav) {
            showWindow();
        }
        nav->pushViewController(profile, false);
        return profile;
    }

    StudentCardPagesScreen* openCardPages()
    {
        auto* pages = push<StudentCardPagesScreen>("Setting", "MyTerminalMain");
        EXPECT_TRUE(waitUntil([pages] { return !pages->cards().isEmpty(); }));
        waitForRequests();
        return pages;
    }
};

TEST_F(PeopleAndCardReadBackTest, AfterARestartTheNewestSaveIsWhatTheServiceKeeps)
{
    logIn("parent", 1);
    PressJournal::setReadIntervalForTesting(200);
    const QString card = QStringLiteral("860000000000001");
    struct Row {
        const char* what;
        int command;
        int command2;
        QString subject;
        // Opens the page and saves value; the notice a save the service made tells.
        std::function<void(const QString& value)> save;
        QString done;
        // The value held over the restart, and the newer one saved after it.
        QString older;
        QString newer;
        // What of a request's context carries the value.
        std::function<QString(const QVariantMap& context)> value;
    };
    const Row rows[] = {
        {"a child's sex", 7, 42, WriteSubject::of("caredchild", "2001"),
         [this](const QString& sex) { openProfile()->networkWithChangeMaterial({}, sex); },
         QStringLiteral("修改成功"), QStringLiteral("女"), QStringLiteral("男"),
         [](const QVariantMap& c) {
             return c.value("gender").toInt() == 1 ? QStringLiteral("男") : QStringLiteral("女");
         }},
        {"a card's number", 3, 20, WriteSubject::of("terminal", card, "card"),
         [this](const QString& tel) {
             StudentCardPagesScreen* pages = openCardPages();
             testsupport::tapAndRetype(pages->telField(0), tel);
             pages->editIMEI(0);
         },
         QStringLiteral("保存修改成功!"), QStringLiteral("13911112222"),
         QStringLiteral("13933334444"),
         [](const QVariantMap& c) { return c.value("tel").toString(); }},
        {"a card's name", 3, 20, WriteSubject::of("terminal", card, "card"),
         [this](const QString& name) {
             StudentCardPagesScreen* pages = openCardPages();
             testsupport::tapAndRetype(pages->nameField(0), name);
             pages->editIMEI(0);
         },
         QStringLiteral("保存修改成功!"), QStringLiteral("书包卡"), QStringLiteral("校服卡"),
         [](const QVariantMap& c) { return c.value("name").toString(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto first = std::make_shared<std::atomic<bool>>(true);
        HeldWrite held(server, row.command, row.command2,
                       [first](const QVariantMap&) { return first->exchange(false); });
        shortReplyWait(true);
        row.save(row.older);
        ASSERT_TRUE(alertShows(WriteFlow::unknownOutcomeText()));
        shortReplyWait(false);
        waitForRequests();
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
        // The program quits with the save held; the service may take it for a minute more.
        restart(60000);
        server.clearRecords();

        row.save(row.newer);
        ASSERT_TRUE(alertShows(row.done)) << "the newer save goes at once";
        waitForRequests();
        testsupport::processEventsFor(1000);
        ASSERT_EQ(contextsOf(row.command, row.command2).size(), 1)
            << "read meanwhile, the service shows the newer save: nothing goes again";
        EXPECT_EQ(row.value(contextsOf(row.command, row.command2).at(0)), row.newer);

        held.land();
        ASSERT_TRUE(waitUntil([&] { return held.landed() == 1; }));
        ASSERT_TRUE(
            waitUntil([&] { return contextsOf(row.command, row.command2).size() == 2; }, 5000))
            << "a read shows the older save landed: the newer goes again, well within the bound";
        EXPECT_EQ(row.value(contextsOf(row.command, row.command2).at(1)), row.newer);
        waitForRequests();
        testsupport::processEventsFor(1000);
        EXPECT_EQ(contextsOf(row.command, row.command2).size(), 2) << "and only once";
        EXPECT_FALSE(WriteExchanges::lastRunTo(row.subject).isOpen())
            << "the older save's landing was seen";
        nav->popToRootViewController(false);
        AlertPresenter::shareInstance().removeAllObject();
    }
    PressJournal::setReadIntervalForTesting(0);
}

} // namespace
