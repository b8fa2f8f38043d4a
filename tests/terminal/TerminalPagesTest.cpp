// The terminals of children or a class, and the older paged screen of the student cards.
#include "TerminalTestSupport.h"
#include "platform/Button.h"
#include "platform/RefreshControl.h"
#include "terminal/classlist/CGMainTerminalListViewController.h"
#include "terminal/older/MyTerminalMain.h"
#include "ui/ListScreenKit.h"

#include <QLabel>
#include <QLineEdit>

using testsupport::waitUntil;

namespace
{
class TerminalPagesTest : public TerminalFixture
{
protected:
    CGMainTerminalListViewController* openTerminals(qlonglong classID = 0)
    {
        auto* list = push<CGMainTerminalListViewController>(
            "Main", "CGMainTerminalListViewController",
            classID ? QVariantMap{{"classID", classID}} : QVariantMap());
        EXPECT_TRUE(waitUntil([list] { return !list->kit()->isLoading(); }));
        return list;
    }
};

TEST_F(TerminalPagesTest, ParentAndTeacherRowsAndTheShoesWithoutFamilyNumbers)
{
    logIn("parent", 1);
    CGMainTerminalListViewController* list = openTerminals();
    ASSERT_EQ(list->dataSource().size(), 4);
    shoot("terminals-of-children");
    for (int row = 0; row < list->dataSource().size(); ++row) {
        if (list->dataSource().at(row).type.toInt() == 1) {
            list->selectRow(row);
            EXPECT_TRUE(alertShows(QStringLiteral("童鞋无亲情号码")));
            EXPECT_EQ(nav->topViewController(), list);
        }
    }
    nav->popToRootViewController(false);

    server.clearRecords();
    logIn("teacher", 0);
    list = openTerminals(101);
    const QVariantMap sent = contextsOf(7, 37).value(0);
    EXPECT_EQ(sent.value("class_id").toLongLong(), 101);
    EXPECT_EQ(sent.value("school_id").toLongLong(), 1);
    ASSERT_FALSE(list->dataSource().isEmpty());
    EXPECT_FALSE(list->dataSource().at(0).real_name.isEmpty());
}

TEST_F(TerminalPagesTest, AnIdentityThatAsksNothingStopsRefreshingWithAnEmptyList)
{
    logIn("user", 4);
    CGMainTerminalListViewController* list = openTerminals();
    EXPECT_FALSE(list->kit()->tableView()->refreshHeader()->isRefreshing());
    EXPECT_TRUE(list->kit()->isEmptyShown());
    EXPECT_TRUE(contextsOf(7, 45).isEmpty() && contextsOf(7, 37).isEmpty());
}

TEST_F(TerminalPagesTest, TheOlderPagesSaveWhatChangedAndDeleteTheirOwnCard)
{
    logIn("parent", 1);
    auto* pages = push<MyTerminalMain>("Setting", "MyTerminalMain");
    ASSERT_TRUE(waitUntil([pages] { return !pages->cards().isEmpty(); }));
    EXPECT_EQ(contextsOf(3, 21).value(0).value("uid").toLongLong(), 2001);
    ASSERT_TRUE(waitUntil(
        [pages] { return pages->addressLabel(0)->text() != QStringLiteral("正在获取中..."); }));
    shoot("older-pages");

    pages->editIMEI(0);
    EXPECT_TRUE(alertShows(QStringLiteral("当前没有修改内容，无需进行保存!")));
    const QString oldName = pages->tab(0)->titleForState(Button::ControlState::Normal);
    pages->telField(0)->setText("13911112222");
    pages->editIMEI(0);
    ASSERT_TRUE(alertShows(QStringLiteral("保存修改成功!")));
    const QVariantMap sent = contextsOf(3, 20).value(0);
    EXPECT_EQ(sent.value("type").toInt(), 1);
    EXPECT_EQ(sent.value("name").toString(), QStringLiteral("0"));
    EXPECT_EQ(pages->tab(0)->titleForState(Button::ControlState::Normal), oldName);
    pages->telField(0)->setText("1391111");
    XZAlertView::shareInstance().removeAllObject();
    pages->editIMEI(0);
    EXPECT_TRUE(alertShows(QStringLiteral("请输入正确的手机号码")));

    XZAlertView::shareInstance().removeAllObject();
    pages->deleteIMEI(0);
    ASSERT_TRUE(alertShows(QStringLiteral("确定要删除当前绑定的智能学生卡?")));
    answerAlert(1);
    // The only card is gone: the screen says so and goes on to adding one.
    ASSERT_TRUE(alertShows(QStringLiteral("当前未绑定智能学生卡，请绑定")));
    EXPECT_EQ(contextsOf(3, 23).value(0).value("imei").toString(),
              QStringLiteral("860000000000001"));
    EXPECT_NE(nav->topViewController(), pages);
}

} // namespace
