// The rule of the lists a write of unknown outcome changes, on a real navigation stack: when such
// a write ends the list loads again if its screen shows, else when the screen comes back, and once
// more when the first load after that is answered; a load that fails leaves that one owed.
#include "ui/ReloadAfterUnsettledWrites.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "support/TestSupport.h"
#include "write/UnsettledWrites.h"

#include <gtest/gtest.h>

namespace
{

class ReloadAfterUnsettledWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ViewController::setAnimationsEnabled(false);
        list = new ViewController;
        nav = new NavigationController(list);
        window.setRootViewController(nav);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
        rule = new ReloadAfterUnsettledWrites(list, [this] { ++loads; });
    }
    void TearDown() override { ViewController::setAnimationsEnabled(true); }

    AppWindow window;
    NavigationController* nav = nullptr;
    ViewController* list = nullptr;
    ReloadAfterUnsettledWrites* rule = nullptr;
    int loads = 0;
};

TEST_F(ReloadAfterUnsettledWritesTest, AListLoadsWhenAWriteEndsAndOnceMoreAtTheFirstAnswer)
{
    // Steps: "end" a write ends; "cover"/"uncover" a screen goes over the list and away;
    // "ok"/"fail" the list's latest load is answered with the list or fails. After each step,
    // the loads started so far.
    struct Case {
        const char* name;
        QStringList steps;
        QList<int> loads;
    };
    const QList<Case> cases = {
        {"shown: at once, and once more after the first answer", {"end", "ok", "ok"}, {1, 2, 2}},
        {"covered: when it shows again", {"cover", "end", "uncover", "ok"}, {0, 0, 1, 2}},
        {"a failed load leaves the load once more owed",
         {"end", "fail", "fail", "ok", "ok"},
         {1, 1, 1, 2, 2}},
        {"no write, no loads", {"ok", "cover", "uncover", "ok"}, {0, 0, 0, 0}},
        {"a second end while loading asks once more again",
         {"end", "end", "ok", "ok"},
         {1, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rule for each case, with nothing owed.
        delete rule;
        loads = 0;
        rule = new ReloadAfterUnsettledWrites(list, [this] { ++loads; });
        ASSERT_EQ(c.steps.size(), c.loads.size());
        for (int i = 0; i < c.steps.size(); ++i) {
            const QString& step = c.steps.at(i);
            if (step == QLatin1String("end")) {
                UnsettledWrites::ended();
            } else if (step == QLatin1String("cover")) {
                nav->pushViewController(new ViewController, false);
                ASSERT_FALSE(list->isShown());
            } else if (step == QLatin1String("uncover")) {
                nav->popViewController(false);
                ASSERT_TRUE(list->isShown());
            } else {
                rule->answered(step == QLatin1String("ok"));
            }
            EXPECT_EQ(loads, c.loads.at(i)) << "after step " << i << " " << step.toStdString();
        }
    }
}

} // namespace
