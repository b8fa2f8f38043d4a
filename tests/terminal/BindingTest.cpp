// Binding a terminal: the scanner reading pictures of codes, the manual entry's checks, the
// service's answers to a binding by code, and where a successful binding returns to.
#include "CodePictures.h"
#include "MeTabStandIn.h"
#include "TerminalTestSupport.h"
#include "platform/Button.h"
#include "support/UserTyping.h"
#include "terminal/binding/BarcodeReaderView.h"
#include "terminal/binding/ManualTerminalEntryScreen.h"
#include "terminal/binding/NoTerminalScreen.h"
#include "terminal/binding/TerminalScannerScreen.h"
#include "terminal/binding/ZBarDecoder.h"
#include "terminal/list/MyTerminalsScreen.h"
#include "terminal/people/CaredChildCell.h"
#include "terminal/people/CaredChildrenScreen.h"
#include "ui/ListScreenKit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

using testsupport::waitUntil;

namespace
{
// Adds to the terminal fixture the steps the binding tests share. They stop short of choosing a
// child, so a test can first change the server's handler or count requests, then call
// selectChild() itself.
class BindingTest : public TerminalFixture
{
protected:
    // The manual entry filled in, its button pressed and the cared-children screen loaded.
    CaredChildrenScreen* bindWith(const QString& imei, const QString& tel)
    {
        // Opens the manual entry directly, without the scanner. Whatever was on top before the
        // call stays beneath it, which the tests of where a binding returns to rely on.
        auto* entry = push<ManualTerminalEntryScreen>("Setting", "MyTerminalVC");
        // The phone field can still be null right after the push. GoogleTest's ASSERT macros work
        // only in functions returning void, so this helper uses EXPECT, checks for null itself and
        // can return null; callers must assert the result.
        EXPECT_TRUE(waitUntil([entry] { return entry->phoneField() != nullptr; }));
        if (!entry->phoneField()) {
            return nullptr;
        }
        testsupport::tapAndRetype(entry->imeiField(), imei);
        testsupport::tapAndRetype(entry->phoneField(), tel);
        entry->pressButton();
        // No wait here: the button has to push the next screen before pressButton() returns. If
        // the entry refuses the input it stays on top, and the cast gives null.
        auto* people = qobject_cast<CaredChildrenScreen*>(nav->topViewController());
        EXPECT_TRUE(people);
        if (people) {
            // Rows arrive from a request, and selectChild() takes a row index, so the screen is
            // handed over only once it has rows.
            EXPECT_TRUE(waitUntil([people] { return !people->dataSource().isEmpty(); }));
        }
        return people;
    }
};

TEST(ZBarDecoderTest, ReadsTheTextOfAQrCodeWhateverItSays)
{
    ZBarDecoder decoder;
    EXPECT_EQ(decoder.decode(codepictures::imei()), QStringList({"860000000000003"}));
    EXPECT_EQ(decoder.decode(codepictures::text()), QStringList({"not an IMEI: 42"}));
    // Nothing to read gives an empty list, both for a real picture without a code and for a null
    // QImage.
    QImage blank(120, 120, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(decoder.decode(blank).isEmpty());
    EXPECT_TRUE(decoder.decode(QImage()).isEmpty());
}

TEST_F(BindingTest, TheScannerHandsAReadCodeToTheManualEntry)
{
    logIn("parent", 1);
    auto* scanner = push<TerminalScannerScreen>("Main", "CGAddTerminalViewController");
    ASSERT_TRUE(waitUntil([scanner] { return scanner->isTimerRunning(); }));
    EXPECT_TRUE(scanner->readerView()->isRunning());
    const QRect window = scanner->scanWindow();
    EXPECT_EQ(window.left(), 50);
    EXPECT_EQ(window.width(), window.height());
    shoot("scanner");

    // The button's title names what the next tap does, so a lit torch reads "关闭闪光灯" (turn off) and
    // a dark one "开启闪光灯" (turn on).
    scanner->openLight();
    EXPECT_EQ(scanner->torchButton()->titleForState(Button::ControlState::Normal),
              QStringLiteral("关闭闪光灯"));
    scanner->openLight();
    EXPECT_EQ(scanner->torchButton()->titleForState(Button::ControlState::Normal),
              QStringLiteral("开启闪光灯"));
    // A third toggle leaves the torch lit; without it, the later check that leaving the scanner
    // puts it out would pass trivially.
    scanner->openLight();

    scanner->readerView()->readImage(codepictures::imei());
    auto* entry = qobject_cast<ManualTerminalEntryScreen*>(nav->topViewController());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->IMEI(), QStringLiteral("860000000000003"));
    // IMEI() is set as soon as the screen is pushed, but the field's text may follow later, hence
    // a wait for this one only.
    ASSERT_TRUE(waitUntil([entry] { return entry->imeiText() == "860000000000003"; }));
    EXPECT_FALSE(scanner->readerView()->torchOn()) << "the torch goes off as the scanner leaves";
    EXPECT_FALSE(scanner->isTimerRunning());
    shoot("manual-entry-scanned");

    // Going back must start the reader and its timer again, so that another code can be scanned.
    nav->popViewController(false);
    ASSERT_TRUE(waitUntil([scanner] { return scanner->readerView()->isRunning(); }));
    EXPECT_TRUE(scanner->isTimerRunning());
}

TEST_F(BindingTest, TheManualEntryChecksWhatWasTyped)
{
    logIn("parent", 1);
    auto* entry = push<ManualTerminalEntryScreen>("Setting", "MyTerminalVC");
    ASSERT_TRUE(waitUntil([entry] { return entry->phoneField() != nullptr; }));
    // Both fields are empty here, and the message is about the device identifier: that check comes
    // before the one on the phone number.
    entry->pressButton();
    EXPECT_TRUE(alertShows(QStringLiteral("请输入正确的设备标识")));
    // An over-long paste is refused whole, not cut; typing stops at the limit; deleting works.
    entry->imeiField()->insert(QString(120, QLatin1Char('8')));
    EXPECT_TRUE(entry->imeiText().isEmpty());
    entry->imeiField()->insert(
        QString(ManualTerminalEntryScreen::kImeiMaxLength, QLatin1Char('8')));
    entry->imeiField()->insert(QStringLiteral("9"));
    EXPECT_EQ(entry->imeiText(),
              QString(ManualTerminalEntryScreen::kImeiMaxLength, QLatin1Char('8')));
    entry->imeiField()->backspace();
    EXPECT_EQ(entry->imeiText().size(), ManualTerminalEntryScreen::kImeiMaxLength - 1);
    // The clear button clears only while its field is edited.
    auto* clear = entry->imeiField()->parentWidget()->findChild<Button*>("clearButton");
    ASSERT_TRUE(clear);
    for (const auto& [type, enabled] :
         {std::pair{QEvent::FocusIn, true}, std::pair{QEvent::FocusOut, false}}) {
        // The focus events are sent straight to the field, so the result doesn't depend on the
        // test window really holding the focus.
        QFocusEvent focus(type);
        QApplication::sendEvent(entry->imeiField(), &focus);
        EXPECT_EQ(clear->isEnabled(), enabled);
    }
    // One number has 13 digits and the other 6, against the 11 of the accepted 13912345678. The
    // identifier left above, one digit under the limit, passes its own check, so the phone check
    // is reached.
    for (const char* bad : {"1613912345678", "139123"}) {
        entry->phoneField()->setText(bad);
        // Both rounds expect the same message; an alert left from the first could answer for the
        // second.
        AlertPresenter::shareInstance().removeAllObject();
        entry->pressButton();
        EXPECT_TRUE(alertShows(QStringLiteral("请输入正确的手机号"))) << bad;
    }
    entry->phoneField()->clear();
    entry->phoneField()->insert("8613912345678");
    EXPECT_TRUE(entry->phoneText().isEmpty()) << "longer is refused";
}

TEST_F(BindingTest, EachRefusalOfABindingSaysWhy)
{
    logIn("parent", 1);
    // The IMEI alone picks the server's answer, as the phone number is the same in each round. Two
    // IMEIs share "该终端已被绑定", and the space that opens one message is part of the text looked for.
    const std::pair<const char*, const char*> cases[] = {
        {"862000000000001", "已经存在该电话的绑定"}, {"862000000000002", "已经存在该IMEI的绑定"},
        {"862000000000003", "已经存在RFID的绑定"},   {"862000000000004", "填写的信息不匹配"},
        {"862000000000005", "该终端已被绑定"},       {"862000000000006", "绑定失败"},
        {"869999999999999", "终端不存在或未出库"},   {"862000000000008", " 终端不在当前销售区域"},
        {"860000000000001", "该终端已被绑定"},
    };
    for (const auto& [imei, message] : cases) {
        CaredChildrenScreen* people = bindWith(imei, "13912345678");
        ASSERT_TRUE(people);
        EXPECT_EQ(people->type(), 1);
        people->selectChild(0);
        EXPECT_TRUE(alertShows(QString::fromUtf8(message))) << imei;
        EXPECT_EQ(nav->topViewController(), people) << "the screen stays open";
        EXPECT_EQ(people->markedRow(), 0);
        // Requests add up over the rounds, so last() is the one this round sent.
        EXPECT_EQ(contextsOf(7, 39).last().value("psw").toString(), QStringLiteral("417352"));
        AlertPresenter::shareInstance().removeAllObject();
        nav->popToRootViewController(false);
    }
}

TEST_F(BindingTest, ABindingWhoseAnswerWasLostStaysMarkedAndIsLookedUpBeforeItGoesAgain)
{
    logIn("parent", 1);
    const auto bind = server.handler(7, 39);
    // The original handler still runs, so the server records the binding, but its answer is
    // dropped: the client can't tell success from failure.
    server.setHandler(7, 39, [bind](const QVariantMap& request) {
        bind(request);
        return sandbox::SandboxServer::noReply();
    });
    CaredChildrenScreen* people = bindWith("861000000000001", "13912345678");
    ASSERT_TRUE(people);
    // Row 1 is chosen below, so that a mark falling back to the first row would be noticed.
    ASSERT_GE(people->dataSource().size(), 2);
    // Counted after the first load, so a higher count later means the children were requested
    // again.
    const qsizetype loads = contextsOf(7, 43).size();
    people->selectChild(1);
    // The outcome is unknown, so the children are asked again; the chosen one keeps its mark.
    ASSERT_TRUE(waitUntil([&] {
        return alertShows(QStringLiteral("未收到答复，无法确认是否已提交成功")) &&
               contextsOf(7, 43).size() > loads && requestsIdle();
    }));
    EXPECT_EQ(nav->topViewController(), people);
    EXPECT_EQ(people->markedRow(), 1);
    auto* cell = qobject_cast<CaredChildCell*>(people->tableView()->cellForRow(IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->mark()->isSelected());

    // With the normal handler back, a repeated binding request would be answered and counted,
    // which the final count of 1 rules out.
    server.setHandler(7, 39, bind);
    AlertPresenter::shareInstance().removeAllObject();
    people->selectChild(1);
    ASSERT_TRUE(
        waitUntil([&] { return alertShows(QStringLiteral("绑定成功")) && requestsIdle(); }));
    EXPECT_EQ(contextsOf(7, 39).size(), 1) << "the look-up found the binding; nothing went twice";
}

TEST_F(BindingTest, ABindingFromTheListReturnsToTheReloadedList)
{
    logIn("parent", 1);
    auto* list = push<MyTerminalsScreen>("Setting", "CGSetting_TerminalVC");
    // The count taken next is a baseline for "one more", so the first load must be over.
    ASSERT_TRUE(waitUntil([list] { return !list->kit()->isLoading(); }));
    const qsizetype before = list->dataSource().size();
    CaredChildrenScreen* people = bindWith("861000000000001", "13912345678");
    ASSERT_TRUE(people);
    shoot("cared-children-binding");
    people->selectChild(0);
    ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == list; }));
    // The return to the list and its reload are waited for separately, since the new row may come
    // after the screen is back on top.
    ASSERT_TRUE(waitUntil([&] { return list->dataSource().size() == before + 1; }));
}

TEST_F(BindingTest, ABindingFromTheMeTabReturnsThereAndOpensTheList)
{
    // "multi" as a teacher cares for its own child, as the identity without a class asks.
    for (const auto& [user, type] : {std::pair{"parent", 1}, std::pair{"multi", 0}}) {
        logIn(user, type);
        if (!nav) {
            showWindow();
        }
        auto* me = new MeScreen;
        // Starts as false, so that true after the parent's binding can only have been set on the
        // way back; for "multi" it must remain false.
        me->setProperty("isPushNext", false);
        nav->pushViewController(me, false);
        CaredChildrenScreen* people =
            bindWith(type == 1 ? "861000000000002" : "861000000000003", "13912345678");
        ASSERT_TRUE(people);
        people->selectChild(0);
        ASSERT_TRUE(waitUntil([&] { return nav->topViewController() == me; })) << user;
        EXPECT_EQ(me->property("isPushNext").toBool(), type == 1) << user;
        nav->popToRootViewController(false);
    }
}

TEST_F(BindingTest, TheNoTerminalPageLeadsToTheScannerAndThePages)
{
    logIn("parent", 1);
    auto* page = push<NoTerminalScreen>("Main", "CGNotHaveTerminalViewController");
    EXPECT_EQ(page->title(), QStringLiteral("Lumapost"));
    shoot("no-terminal");
    page->buttonAction(page->aboutTerminalButton());
    // Either outcome is accepted, an alert or another page on top; the pop that follows brings
    // this page back in the second case.
    EXPECT_TRUE(alertShows(QStringLiteral("该功能即将开放")) || nav->topViewController() != page);
    nav->popToViewController(page, false);
    page->buttonAction(page->addTerminalButton());
    EXPECT_TRUE(qobject_cast<TerminalScannerScreen*>(nav->topViewController()));
}

} // namespace
