// The terminals of children or a class, and the older paged screen of the student cards.
#include "TerminalTestSupport.h"
#include "platform/Button.h"
#include "platform/RefreshControl.h"
#include "platform/UserDefaults.h"
#include "support/ScreenTestEvents.h"
#include "support/UserTyping.h"
#include "terminal/classlist/PhoneListTerminalsScreen.h"
#include "terminal/older/StudentCardPagesScreen.h"
#include "ui/ListScreenKit.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

using testsupport::waitUntil;

namespace
{
// Both kinds of page are tested on a fixture that pushes the screen, waits for its data and then
// looks at the rows, the alerts and the request contexts the sandbox recorded.
class TerminalPagesTest : public TerminalFixture
{
protected:
    PhoneListTerminalsScreen* openTerminals(qlonglong classID = 0)
    {
        // Without a class id the screen gets an empty parameter map rather than a classID of 0.
        auto* list = push<PhoneListTerminalsScreen>("Main", "CGMainTerminalListViewController",
                                                    classID ? QVariantMap{{"classID", classID}}
                                                            : QVariantMap());
        // A timeout is recorded as a plain failure and the list is still returned, since a fatal
        // assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(waitUntil([list] { return !list->kit()->isLoading(); }));
        return list;
    }
};

TEST_F(TerminalPagesTest, ParentAndTeacherRowsAndTheShoesWithoutFamilyNumbers)
{
    logIn("parent", 1);
    PhoneListTerminalsScreen* list = openTerminals();
    ASSERT_EQ(list->dataSource().size(), 4);
    shoot("terminals-of-children");
    // Selecting a row of type 1 has to raise the notice and leave the list on top, so no other
    // screen is pushed for such a row.
    for (int row = 0; row < list->dataSource().size(); ++row) {
        if (list->dataSource().at(row).type.toInt() == 1) {
            list->selectRow(row);
            EXPECT_TRUE(alertShows(QStringLiteral("童鞋无亲情号码")));
            EXPECT_EQ(nav->topViewController(), list);
        }
    }
    // The parent's list leaves the stack before the teacher logs in. The old pointer is not used
    // after this; it is set again by the next openTerminals.
    nav->popToRootViewController(false);

    // Drops the parent's requests, so that the contexts read below belong to the teacher's screen.
    server.clearRecords();
    logIn("teacher", 0);
    list = openTerminals(101);
    // value(0) gives an empty map if nothing was sent, so the id checks below then fail with 0
    // instead of reading past the end.
    const QVariantMap sent = contextsOf(7, 37).value(0);
    EXPECT_EQ(sent.value("class_id").toLongLong(), 101);
    EXPECT_EQ(sent.value("school_id").toLongLong(), 1);
    ASSERT_FALSE(list->dataSource().isEmpty());
    EXPECT_FALSE(list->dataSource().at(0).real_name.isEmpty());
}

TEST_F(TerminalPagesTest, AnIdentityThatAsksNothingStopsRefreshingWithAnEmptyList)
{
    logIn("user", 4);
    PhoneListTerminalsScreen* list = openTerminals();
    // With neither list request sent there is no reply that could end the refresh, so the screen
    // has to end it by itself.
    EXPECT_FALSE(list->kit()->tableView()->refreshHeader()->isRefreshing());
    EXPECT_TRUE(list->kit()->isEmptyShown());
    EXPECT_TRUE(contextsOf(7, 45).isEmpty() && contextsOf(7, 37).isEmpty());
}

TEST_F(TerminalPagesTest, TheOlderPagesSaveWhatChangedAndDeleteTheirOwnCard)
{
    logIn("parent", 1);
    auto* pages = push<StudentCardPagesScreen>("Setting", "MyTerminalMain");
    // The checks below reach into page 0 by index, which needs the card list to have arrived.
    ASSERT_TRUE(waitUntil([pages] { return !pages->cards().isEmpty(); }));
    EXPECT_EQ(contextsOf(3, 21).value(0).value("uid").toLongLong(), 2001);
    // The label starts with a text saying that the address is being fetched. Waiting until it is
    // replaced also makes the picture show the finished page.
    ASSERT_TRUE(waitUntil(
        [pages] { return pages->addressLabel(0)->text() != QStringLiteral("正在获取中..."); }));
    shoot("older-pages");

    pages->editIMEI(0);
    EXPECT_TRUE(alertShows(QStringLiteral("当前没有修改内容，无需进行保存!")));
    // Kept for the comparison after the save: a change of the number alone must leave the tab's
    // title as it was.
    const QString oldName = pages->tab(0)->titleForState(Button::ControlState::Normal);
    testsupport::tapAndRetype(pages->telField(0), "13911112222");
    pages->editIMEI(0);
    ASSERT_TRUE(alertShows(QStringLiteral("保存修改成功!")));
    // With just the number changed the request carries type 1, and its name is the text "0"
    // instead of the card's name.
    const QVariantMap sent = contextsOf(3, 20).value(0);
    EXPECT_EQ(sent.value("type").toInt(), 1);
    EXPECT_EQ(sent.value("name").toString(), QStringLiteral("0"));
    EXPECT_EQ(pages->tab(0)->titleForState(Button::ControlState::Normal), oldName);
    AlertPresenter::shareInstance().removeAllObject();
    // Seven digits are too few for a mobile number, so the save stops at the notice about the
    // number.
    testsupport::tapAndRetype(pages->telField(0), "1391111");
    pages->editIMEI(0);
    EXPECT_TRUE(alertShows(QStringLiteral("请输入正确的手机号码")));
    // A name of blanks is no name.
    AlertPresenter::shareInstance().removeAllObject();
    // A full number that differs from the one saved above, so that the blank name is what the save
    // has to refuse.
    testsupport::tapAndRetype(pages->telField(0), "13911113333");
    testsupport::tapAndRetype(pages->nameField(0), QStringLiteral("  "));
    pages->editIMEI(0);
    EXPECT_TRUE(alertShows(QStringLiteral("请输入正确的名称")));

    AlertPresenter::shareInstance().removeAllObject();
    pages->deleteIMEI(0);
    ASSERT_TRUE(alertShows(QStringLiteral("确定要删除当前绑定的智能学生卡?")));
    // Button 1 confirms the deletion; the 3/23 request checked below goes out because of it.
    answerAlert(1);
    // The only card is gone: the screen says so and goes on to adding one.
    ASSERT_TRUE(alertShows(QStringLiteral("当前未绑定智能学生卡，请绑定")));
    EXPECT_EQ(contextsOf(3, 23).value(0).value("imei").toString(),
              QStringLiteral("860000000000001"));
    EXPECT_NE(nav->topViewController(), pages);
}

// Two cards: the pages change under a drag as under a tap on a tab, and each page's save speaks
// for itself, without network too, in notices that close by themselves.
TEST_F(TerminalPagesTest, TheOlderPagesChangeByADragAndTellAFailedSave)
{
    logIn("parent", 1);
    // The second card is a copy of the first with its own IMEI and name, so the second page has
    // the same fields filled. An empty list is left alone, as first() needs a row.
    editRows(3, 21, "iMEIInfoResult", [](QVariantList& rows) {
        if (!rows.isEmpty()) {
            QVariantMap second = rows.first().toMap();
            second.insert("imei", "860000000000099");
            second.insert("name", QStringLiteral("第二张卡"));
            rows.append(second);
        }
    });
    auto* pages = push<StudentCardPagesScreen>("Setting", "MyTerminalMain");
    ASSERT_TRUE(waitUntil([pages] { return pages->cards().size() == 2; }));
    auto* scroll = pages->findChild<QScrollArea*>(QStringLiteral("scrollView"));
    ASSERT_TRUE(scroll);
    QWidget* viewport = scroll->viewport();
    // The drag starts at x = 300, which must lie inside the viewport, and the width is settled
    // some time after the push.
    ASSERT_TRUE(waitUntil([&] { return viewport->width() > 300; }));

    // Dragged a good way to the left, the pages come to rest on the second card.
    const int y = viewport->height() / 2;
    screentest::press(viewport, QPoint(300, y));
    // 24 moves of 10 pixels, from 290 down to 60, with 5 ms of events before each, so that the
    // scroller sees a drag spread over time and not one jump.
    for (int x = 290; x >= 60; x -= 10) {
        testsupport::processEventsFor(5);
        screentest::move(viewport, QPoint(x, y));
    }
    screentest::release(viewport, QPoint(60, y));
    // The selected page alone is not enough: the scroller must be at rest too, because the next
    // check compares the scroll bar's value exactly.
    ASSERT_TRUE(waitUntil([&] {
        return pages->selectedPage() == 1 &&
               QScroller::scroller(viewport)->state() == QScroller::Inactive;
    }));
    // The second page begins one viewport width from the left, so the pages have not stopped
    // between two cards.
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), viewport->width());
    EXPECT_TRUE(pages->tab(1)->isSelected());
    EXPECT_FALSE(pages->tab(0)->isSelected());
    shoot("older-pages-dragged");

    // Without network the save says it failed; every message of the pages closes by itself.
    testsupport::tapAndRetype(pages->telField(1), "13911112222");
    // The setting is shared, so it is put back right after the failed save. While it is false no
    // 3/20 request goes out, as the check below shows.
    UserDefaults::standardUserDefaults().setBool(false, "com.isReachabilityKey");
    pages->editIMEI(1);
    EXPECT_TRUE(alertShows(QStringLiteral("保存修改失败!")));
    UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
    EXPECT_TRUE(contextsOf(3, 20).isEmpty());
    // The field gets the card's stored number back, so the next save finds nothing changed.
    pages->telField(1)->setText(pages->cards().at(1).tel);
    pages->editIMEI(1);
    EXPECT_TRUE(alertShows(QStringLiteral("当前没有修改内容，无需进行保存!")));
    for (const QString& closing :
         {QStringLiteral("保存修改失败!"), QStringLiteral("当前没有修改内容，无需进行保存!")}) {
        // Nothing in this test removes the alerts, so the wait ends when the presenter has dropped
        // the notice on its own.
        EXPECT_TRUE(waitUntil([&] {
            for (AlertView* item : AlertPresenter::shareInstance().alertViews()) {
                if (item->name() == closing) {
                    return false;
                }
            }
            return true;
        })) << closing.toStdString();
    }
}

} // namespace
