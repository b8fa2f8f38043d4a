// The form screen base on a real navigation stack: keeping the edited field above the keyboard,
// the comment bar and its reply marker, emoji refusal, footers, the photo browser, slides, the
// toast and the password rule.
#include "ui/FormScreen.h"

#include "net/Client.h"
#include "net/Connector.h"
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/KeyboardMonitor.h"
#include "platform/TableView.h"
#include "platform/UserDefaults.h"
#include "session/BaseUser.h"
#include "support/Lookup.h"
#include "support/TestSupport.h"
#include "support/UserTyping.h"
#include "ui/AppNavigationController.h"
#include "ui/PhotoBrowserZoomingPage.h"
#include "ui/PlaceholderTextView.h"

#include "ui/PhotoBrowser.h"
#include "uicore/AlertPresenter.h"
#include "uicore/ProgressOverlay.h"

#include <gtest/gtest.h>
#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

// A phone's keyboard, shown by the monitor's stand-in input panel; a desktop shows none.
constexpr int kKeyboard = 216;
// The window gets this height in SetUp(), so the keyboard's top edge is at kScreenH - kKeyboard in
// window coordinates, the line the tests measure from.
constexpr int kScreenH = AppWindow::kPhoneHeight;

// A screen that takes the comment bar's text.
class CommentScreen : public FormScreen
{
public:
    // Tells the base class that this screen handles the bar's text; commentBarText() then records
    // each sent text in order.
    bool implementsTextViewText() const override { return true; }
    void commentBarText(CommentBarView*, const QString& text) override { sent << text; }
    QStringList sent;
};

// Types text into w as key presses, one character (or surrogate pair) at a time.
void typeText(QWidget* w, const QString& text)
{
    // Going through UCS-4 keeps an emoji's two UTF-16 halves in one key event. Sent separately,
    // neither half would be a character that the emoji check could recognise.
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, one);
        QApplication::sendEvent(w, &release);
    }
}

// Puts a CommentScreen on top of a root screen in an active, phone-sized window. Keyboard monitor,
// alerts, user, toast delay and the animation switch are shared by the whole process, so what a
// test leaves in them would reach the next one; TearDown() resets them.
class FormScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With animations off, pushes, slides and keyboard moves reach their end position inside
        // the call, so tests can compare geometry right away.
        ViewController::setAnimationsEnabled(false);
        UserDefaults::standardUserDefaults().setBool(true, "com.isReachabilityKey");
        BaseUser::resetForTesting();
        KeyboardMonitor::shared().start();
        // The panel must be in place before a field gets focus, since its height is what makes the
        // monitor report a keyboard at all.
        KeyboardMonitor::shared().setInputPanelForTesting(kKeyboard);
        nav = new AppNavigationController(new BaseScreen);
        window.setRootViewController(nav);
        window.resize(AppWindow::kPhoneWidth, kScreenH);
        window.show();
        Application::sharedApplication().setKeyWindow(&window);
        QApplication::setActiveWindow(&window);
        // Qt gives keyboard focus to widgets of the active window, and activation may arrive
        // through the event loop. Without this wait the focus checks would depend on timing.
        ASSERT_TRUE(waitUntil([this] { return window.isActiveWindow(); }));
        screen = new CommentScreen;
        // The root screen stays underneath, so a test can pop this one and still have a screen to
        // land on.
        nav->pushViewController(screen, false);
        ASSERT_TRUE(waitUntil([this] { return screen->isVisible(); }));
    }

    void TearDown() override
    {
        // Focus goes first, while the screen still exists and the panel is still set, so the
        // keyboard hides along the normal path.
        if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
        }
        KeyboardMonitor::shared().setInputPanelForTesting(0);
        Client::shareInstance().operationQueue().waitUntilAllOperationsAreFinished();
        // Running operations are awaited and then the event loop gets a moment, so late results
        // arrive before the overlays and alerts are cleared, not after.
        processEventsFor(20);
        ProgressOverlay::stopAll();
        AlertPresenter::shareInstance().removeAllObject();
        // Ends the short delay of the toast test, which is static and would otherwise stay for
        // later tests.
        FormScreen::setToastDelayForTesting(-1);
        ViewController::setAnimationsEnabled(true);
        BaseUser::resetForTesting();
    }

    // A field of height 30 whose bottom edge lies `above` points above the keyboard's top.
    QLineEdit* fieldAbove(int above)
    {
        auto* field = new QLineEdit(screen);
        // The bottom edge is computed in window coordinates and then mapped into the screen,
        // because the screen may not start at the window's top. For 100 the field spans kScreenH -
        // 346 to kScreenH - 316; a negative value puts its bottom edge below the keyboard's top.
        // Call it while the screen is at rest.
        const int bottomInWindow = kScreenH - kKeyboard - above;
        const int top = screen->mapFrom(&window, QPoint(0, bottomInWindow - 30)).y();
        field->setGeometry(20, top, 200, 30);
        field->show();
        // Connects the field to the screen, which otherwise wouldn't know which field to keep
        // visible.
        screen->setDelegateOfTextField(field);
        return field;
    }

    static int bottomAboveKeyboard(QWidget* w)
    {
        // The reverse of fieldAbove(), measured in the window, so any shift of the screen is
        // included. A negative result means the bottom edge is under the keyboard.
        return kScreenH - kKeyboard - (w->mapTo(w->window(), QPoint(0, 0)).y() + w->height());
    }

    void focus(QWidget* w)
    {
        // The wait's result isn't checked here; if focus never arrives, the caller's own
        // expectations fail.
        w->setFocus(Qt::OtherFocusReason);
        waitUntil([w] { return QApplication::focusWidget() == w; });
    }

    CommentBarView* openBar()
    {
        auto* bar = screen->textView_keyboard();
        // A hidden bar counts as not open, so the result is null both without a bar and with one
        // that isn't visible.
        return bar && bar->isVisible() ? bar : nullptr;
    }

    AlertView* alertWithText(const QString& text)
    {
        // Alerts may appear after the call that causes them, so the list is read afresh on each
        // poll. The wait yields just true or false, hence the second search for the alert itself;
        // null means it didn't come in time.
        waitUntil(
            [&] {
                for (auto* item : AlertPresenter::shareInstance().alertViews()) {
                    if (item->text() == text) {
                        return true;
                    }
                }
                return false;
            },
            3000);
        for (auto* item : AlertPresenter::shareInstance().alertViews()) {
            if (item->text() == text) {
                return item;
            }
        }
        return nullptr;
    }

    // A member, so it outlives the test body and TearDown(), and widgets created with it as parent
    // live as long.
    AppWindow window;
    AppNavigationController* nav = nullptr;
    CommentScreen* screen = nullptr;
};

TEST_F(FormScreenTest, EditedFieldEndsFortyFivePointsAboveTheKeyboardWhenItWouldBeCovered)
{
    const int rest = screen->y();
    struct Case {
        int above;    // the field's bottom edge above the keyboard's top edge
        int expected; // where it ends
    };
    // A field already 45 or more above the keyboard stays put: 100 remains 100. Otherwise the
    // screen rises by the difference, 25 for a field at 20 and 95 for one at -50.
    for (const Case c : {Case{100, 100}, Case{20, 45}, Case{-50, 45}}) {
        SCOPED_TRACE(c.above);
        QLineEdit* field = fieldAbove(c.above);
        focus(field);
        EXPECT_EQ(screen->tempTextField(), field);
        EXPECT_EQ(bottomAboveKeyboard(field), c.expected);
        // Stays 0 when the screen didn't have to move and becomes 1 when it did.
        EXPECT_EQ(screen->index_first(), c.above == 100 ? 0 : 1);
        field->clearFocus();
        ASSERT_TRUE(waitUntil([] { return !KeyboardMonitor::shared().isKeyboardVisible(); }));
        // The screen must be back at rest before the next round, as fieldAbove() places the next
        // field from the screen's current position.
        EXPECT_EQ(screen->y(), rest);
        delete field;
    }
}

TEST_F(FormScreenTest, WithoutAnInputPanelNothingMovesAndTheBarStaysAtTheBottom)
{
    // Overrides the panel that SetUp() installed, which gives the desktop case: focus alone must
    // not move anything.
    KeyboardMonitor::shared().setInputPanelForTesting(0);
    const int rest = screen->y();
    QLineEdit* field = fieldAbove(-50); // where a phone's keyboard would cover it
    focus(field);
    // Gives a delayed move the chance to happen, so that an unchanged position means something.
    processEventsFor(20);
    EXPECT_EQ(screen->y(), rest);
    EXPECT_EQ(screen->index_first(), 0);

    screen->showCommentBar();
    CommentBarView* bar = openBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(waitUntil([bar] { return QApplication::focusWidget() == bar->textView(); }));
    processEventsFor(20);
    // The bar is 40 high and, with no keyboard to sit on, ends exactly at the window's bottom
    // edge.
    EXPECT_EQ(bar->geometry(), QRect(0, kScreenH - 40, 375, 40));
    EXPECT_EQ(screen->y(), rest);
    EXPECT_FALSE(KeyboardMonitor::shared().isKeyboardVisible());
}

TEST_F(FormScreenTest, KeyboardHideAlwaysReturnsToRestAndRegisteredViewSitsOnTheBar)
{
    const int rest = screen->y();
    // The screen keeps the block past this test's frame (the keyboard hides again at tear
    // down), so it must not hold a reference into it.
    auto hiddenAt = std::make_shared<QPointF>();
    screen->keyboardHide([hiddenAt](QPointF center, double) { *hiddenAt = center; });

    // Two fields in turn while the keyboard stays up: the view realigns to each, then
    // returns to rest once, wherever it had gone.
    QLineEdit* low = fieldAbove(-100);
    // Both fields are placed before either gets focus, while the screen is at rest. The low one
    // needs a rise of 100 + 45 = 145 and the middle one 45, so passing the focus on has to bring
    // the screen down again by 100, not push it further up.
    QLineEdit* middle = fieldAbove(0);
    focus(low);
    EXPECT_EQ(bottomAboveKeyboard(low), 45);
    focus(middle);
    EXPECT_EQ(bottomAboveKeyboard(middle), 45);
    middle->clearFocus();
    ASSERT_TRUE(waitUntil([] { return !KeyboardMonitor::shared().isKeyboardVisible(); }));
    EXPECT_EQ(screen->y(), rest);
    // The moved state is cleared along with the position, so the next keyboard starts from rest.
    EXPECT_EQ(screen->index_first(), 0);
    // The hide block receives the centre of the resting view, the same point the screen keeps in
    // signViewCenter().
    EXPECT_EQ(*hiddenAt, screen->signViewCenter());

    // A registered view covered by the keyboard ends 40 points above it, on top of the bar.
    delete low;
    delete middle;
    auto* cell = new QWidget(screen);
    // Its bottom edge is 10 above the screen's bottom, well under the keyboard.
    cell->setGeometry(0, screen->height() - 60, 375, 50);
    cell->show();
    // Registered before the bar opens, because the keyboard that the bar brings up is what
    // triggers the alignment.
    screen->view_keyboard_zhedang(cell);
    screen->showCommentBar();
    ASSERT_TRUE(waitUntil([] { return KeyboardMonitor::shared().isKeyboardVisible(); }));
    // The distance is 40 rather than the 45 of a text field, because the bar's own height of 40
    // fills the space between view and keyboard.
    EXPECT_EQ(bottomAboveKeyboard(cell), 40);
    ASSERT_NE(openBar(), nullptr);
    EXPECT_EQ(openBar()->geometry(), QRect(0, kScreenH - kKeyboard - 40, 375, 40));
}

TEST_F(FormScreenTest, CommentBarCarriesTheReplyMarkerAndStaysUntilRemoved)
{
    // With this type a tap on the field opens the comment bar in place of editing the field
    // itself.
    screen->setKeyboardType(2);
    QLineEdit* field = fieldAbove(200);
    // The placeholder carries a marker in front. The bar's label shows the part after it, and the
    // sent text keeps the marker, drops the colon and space after 回复, and puts a full-width colon
    // between the name and the typed words.
    screen->setFormPlaceholder(QStringLiteral("1234123回复: %1").arg(QStringLiteral("班主任")));
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([this] { return openBar() != nullptr; }));
    CommentBarView* bar = openBar();
    // The tapped field never keeps the keyboard: the bar has it.
    EXPECT_TRUE(waitUntil([bar] { return QApplication::focusWidget() == bar->textView(); }));
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(bar->placeHolderLabel()->text(), QStringLiteral("回复: 班主任"));
    EXPECT_EQ(bar->y(), kScreenH - kKeyboard - 40);

    typeText(bar->textView(), QStringLiteral("收到"));
    // The label is emptied, not just covered, as soon as the box holds text.
    EXPECT_TRUE(bar->placeHolderLabel()->text().isEmpty());
    bar->sendButton()->click();
    ASSERT_EQ(screen->sent, QStringList{QStringLiteral("1234123回复班主任：收到")});

    // The keyboard goes down; the bar rests at the bottom and is reused with a new placeholder.
    screen->downTextView();
    // Lowering the keyboard and removing the bar are separate steps: downTextView() leaves the bar
    // and its text in place, and removeTextView() discards both.
    ASSERT_TRUE(waitUntil([] { return !KeyboardMonitor::shared().isKeyboardVisible(); }));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->y(), kScreenH - 40);
    screen->setFormPlaceholder(QStringLiteral("输入你想说的..."));
    screen->showCommentBar();
    EXPECT_EQ(openBar(), bar);
    EXPECT_EQ(bar->placeHolderLabel()->text(), QString()); // the text is still there
    bar->sendButton()->click();
    // Without the marker in the new placeholder the same typed text is sent as it is. The reply
    // form comes from the placeholder at the time of sending, not from when the text was typed.
    EXPECT_EQ(screen->sent.last(), QStringLiteral("收到"));

    screen->removeTextView();
    EXPECT_EQ(screen->textView_keyboard(), nullptr);
    screen->showCommentBar();
    ASSERT_NE(openBar(), nullptr);
    EXPECT_NE(openBar(), bar);
    // The new bar is empty, so its label is visible, with the placeholder set before the old bar
    // was removed: the screen keeps it, not the bar.
    EXPECT_EQ(openBar()->placeHolderLabel()->text(), QStringLiteral("输入你想说的..."));
}

TEST_F(FormScreenTest, CommentBarGrowsUpwardWithItsTextAndNeverShrinksBelowItsStart)
{
    screen->showCommentBar();
    CommentBarView* bar = openBar();
    ASSERT_NE(bar, nullptr);
    // Growth must go upward. The bottom edge is fixed for the whole test, otherwise the bar would
    // slide behind the keyboard.
    const int bottom = bar->geometry().bottom();
    QTextEdit* text = bar->textView();
    text->setPlainText(QStringLiteral("一"));
    processEventsFor(20);
    // One line needs no scroll bar; a bar this low has no room for one.
    EXPECT_FALSE(text->verticalScrollBar()->isVisibleTo(text));
    const int oneLine = bar->height();
    text->setPlainText(QStringLiteral("一\n二"));
    // The height follows the text inside setPlainText(), so no event processing is needed before
    // reading it.
    EXPECT_GT(bar->height(), oneLine);
    EXPECT_EQ(bar->geometry().bottom(), bottom);
    const int twoLines = bar->height();
    text->setPlainText(QStringLiteral("一\n二\n三\n四\n五\n六\n七"));
    // A text that would need more than the limit leaves the height as it was, here at two lines,
    // instead of raising it to 80. Three lines fit again, so the bar then grows past the two-line
    // height.
    EXPECT_EQ(bar->height(), twoLines); // past 80 the text scrolls inside the bar
    text->setPlainText(QStringLiteral("一\n二\n三"));
    EXPECT_GT(bar->height(), twoLines);
    text->clear();
    // An empty box returns to the starting height of 40, which is the lower limit.
    EXPECT_EQ(bar->height(), 40);
    EXPECT_EQ(bar->geometry().bottom(), bottom);
}

TEST_F(FormScreenTest, EmojiInputIsRefusedInFieldsAndInTheBar)
{
    QLineEdit* field = fieldAbove(200);
    focus(field);
    // The keys arrive one by one, so the two letters are accepted before the emoji is refused; the
    // refusal must not touch them.
    typeText(field, QStringLiteral("ab😀"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_NE(alertWithText(QStringLiteral("暂不支持表情输入")), nullptr);
    // Both refusals show the same text, so the first alert has to go, or the second search would
    // find it again.
    AlertPresenter::shareInstance().removeAllObject();

    screen->showCommentBar();
    QTextEdit* text = openBar()->textView();
    typeText(text, QStringLiteral("👍"));
    EXPECT_TRUE(text->toPlainText().isEmpty());
    EXPECT_NE(alertWithText(QStringLiteral("暂不支持表情输入")), nullptr);
}

// A form whose text boxes are scroll views themselves (multi-line) or sit in one (a line).
class TextBoxScreen : public FormScreen
{
protected:
    // The object names are how the test finds each box. The base class sets up first, so the boxes
    // are added to a prepared screen.
    void viewDidLoad() override
    {
        FormScreen::viewDidLoad();
        auto* text = new QTextEdit(this);
        text->setObjectName(QStringLiteral("text"));
        text->setGeometry(10, 10, 300, 100);
        auto* plain = new QPlainTextEdit(this);
        plain->setObjectName(QStringLiteral("plain"));
        plain->setGeometry(10, 120, 300, 100);
        // Its text area is inset from its edges; a press on the inset is the box's too.
        auto* inset = new PlaceholderTextView(this);
        inset->setObjectName(QStringLiteral("inset"));
        inset->setGeometry(10, 440, 300, 60);
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("scroll"));
        scroll->setGeometry(10, 230, 300, 200);
        auto* content = new QWidget;
        // Taller than the scroll area's 200, so there is something to scroll, and mostly empty
        // below the line, which leaves room for a tap outside it.
        content->resize(280, 400);
        auto* line = new QLineEdit(content);
        line->setObjectName(QStringLiteral("line"));
        line->setGeometry(10, 10, 200, 30);
        // The scroll area takes ownership of content, which was created without a parent, and the
        // line goes with it.
        scroll->setWidget(content);
    }
};

TEST_F(FormScreenTest, ATapIntoATextBoxBeginsEditingThereAndOnlyATapOutsideEndsIt)
{
    auto* form = new TextBoxScreen;
    nav->pushViewController(form, false);
    ASSERT_TRUE(waitUntil([form] { return form->isVisible(); }));
    struct Case {
        const char* name;
        QPoint at; // where in the box; its middle when (-1, -1)
    };
    // The last case taps 3 below the top edge, where the inset lies, and not in the middle like
    // the other three.
    for (const Case& c : {Case{"text", {-1, -1}}, Case{"plain", {-1, -1}}, Case{"line", {-1, -1}},
                          Case{"inset", {150, 3}}}) {
        SCOPED_TRACE(c.name);
        auto* box = testsupport::child<QWidget*>(form, QString::fromLatin1(c.name));
        testsupport::tap(box, c.at);
        testsupport::typeText(box, QStringLiteral("作业ab"));
        // Checked after typing: a box must keep the focus through its own tap, although it is a
        // scroll view or lies in one, and a tap on a scroll view can end editing.
        EXPECT_EQ(QApplication::focusWidget(), box);
        // Qt's multi-line boxes expose their content as plainText and QLineEdit as text, so asking
        // for the property avoids a cast per type.
        const QString typed = box->property("plainText").isValid()
                                  ? box->property("plainText").toString()
                                  : box->property("text").toString();
        EXPECT_EQ(typed, QStringLiteral("作业ab"));
    }
    // A tap on the scroll view's empty part ends the editing.
    auto* scroll = testsupport::child<QScrollArea*>(form, QStringLiteral("scroll"));
    // The line covers x 10 to 210 and y 10 to 40 of the content, so (150, 150) is clear of it.
    // There may be no focus widget afterwards, and null has to count as no text input.
    testsupport::tap(scroll->viewport(), QPoint(150, 150));
    EXPECT_TRUE(
        waitUntil([] { return !KeyboardMonitor::isTextInput(QApplication::focusWidget()); }));
}

TEST_F(FormScreenTest, FootersPlaceTheirButtonsAndReportTheTappedOne)
{
    // A footer takes its width from the screen unless one is given, so the screen is set to 320
    // before the first is made.
    screen->resize(320, screen->height());
    int tapped = 0;
    struct Case {
        QString title;
        int height;
    };
    // The title decides the height: the log-out title gets 60, any other used here 80. The button
    // keeps 15 at the sides and 10 below it, so its top is at 60 - 44 - 10 = 6 or at 26.
    for (const Case& c :
         {Case{QStringLiteral("退出当前账号"), 60}, Case{QStringLiteral("保存"), 80}}) {
        // The footer has to be freed by the caller here, so each is held in a unique_ptr and gone
        // before the next round.
        std::unique_ptr<QWidget> footer(screen->makeTableViewFooterViewWithName(
            c.title, QStringLiteral("btn_bg"), 44, 17, [&] { ++tapped; }));
        EXPECT_EQ(footer->size(), QSize(320, c.height)) << c.title.toStdString();
        auto* button = footer->findChild<Button*>();
        EXPECT_EQ(button->geometry(), QRect(15, c.height - 44 - 10, 290, 44));
        button->click();
    }
    EXPECT_EQ(tapped, 2);

    // The last argument, 300, replaces the screen's width, and the button shrinks to 300 - 30 =
    // 270. The callback is empty, and this button isn't clicked.
    std::unique_ptr<QWidget> coloured(screen->makeTableViewFooterViewWithName(
        QStringLiteral("提交"), QColor(Qt::blue), 40, 16, {}, Qt::white, 300));
    EXPECT_EQ(coloured->size(), QSize(300, 80));
    EXPECT_EQ(coloured->findChild<Button*>()->geometry(), QRect(15, 30, 270, 40));

    int index = -1;
    std::unique_ptr<QWidget> pair(
        screen->makeTableViewFooterViewWithNames({QStringLiteral("取消"), QStringLiteral("确定")},
                                                 {"a", "b"}, 40, 16, [&](int i) { index = i; }));
    const auto buttons = pair->findChildren<Button*>();
    ASSERT_EQ(buttons.size(), 2);
    // Each button has half of the 320, less 10 on either side: 140 wide, starting at 10 and at 160
    // + 10 = 170. The callback receives the position in the title list, and -1 would mean it
    // wasn't called.
    EXPECT_EQ(buttons[0]->geometry(), QRect(10, 30, 140, 40));
    EXPECT_EQ(buttons[1]->geometry(), QRect(170, 30, 140, 40));
    buttons[1]->click();
    EXPECT_EQ(index, 1);
}

// The darkest and the lightest ink of a drawing over a background colour: what a reader sees of
// a text, whatever the roles of the palette say.
struct Ink {
    // The start values are reversed, so a drawing with nothing but background keeps darkest at
    // 255. A check for an upper limit on darkest then also catches a text that wasn't drawn.
    int darkest = 255;
    int lightest = 0;
};
Ink inkOver(const QImage& drawn, const QColor& background)
{
    Ink ink;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            // Skips exact matches alone. The blended pixels at the edges of letters count as ink,
            // which is why the tests compare with ranges and not with one colour.
            if (c == background) {
                continue;
            }
            // Takes the weakest channel, not an average: a pixel is light when all three channels
            // are. Pure red counts as 0, white as 255.
            const int grey = std::min({c.red(), c.green(), c.blue()});
            ink.darkest = std::min(ink.darkest, grey);
            ink.lightest = std::max(ink.lightest, grey);
        }
    }
    return ink;
}

// A multi-line input's placeholder (in a form's list, as the compose screens have it) and a
// footer button's title on its picture are drawn in their own colours, not black.
TEST_F(FormScreenTest, PlaceholderAndFooterTitleAreDrawnInTheirColours)
{
    TableView list(screen);
    list.setGeometry(0, 0, 320, 200);
    auto* text = new PlaceholderTextView(list.viewport());
    text->setGeometry(0, 0, 320, 120);
    text->setPlacehoder(QStringLiteral("请输入通知内容"));
    list.show();
    // Grabs the list's viewport instead of the text box, so the box is drawn over the background
    // it has in a real list.
    const Ink placeholder = inkOver(list.viewport()->grab(text->geometry()).toImage(), Qt::white);
    EXPECT_GE(placeholder.darkest, 150) << "light grey, not the typed text's black";
    EXPECT_LT(placeholder.darkest, 230) << "something is drawn";

    const QColor red(230, 60, 50);
    QPixmap picture(1, 1);
    // A single pixel of known colour, used as the button's picture below, so the test doesn't
    // depend on the contents of a picture file.
    picture.fill(red);
    std::unique_ptr<QWidget> footer(screen->makeTableViewFooterViewWithName(
        QStringLiteral("退出当前账号"), QStringLiteral("loginput"), 44, 17, {}));
    auto* button = footer->findChild<Button*>();
    button->setBackgroundImage(picture);
    const QImage drawn = button->grab().toImage();
    int whitest = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            whitest = std::max(whitest, std::min({c.red(), c.green(), c.blue()}));
        }
    }
    // The red's weakest channel is 50, so a value above 230 can't come from the picture and has to
    // be the title.
    EXPECT_GT(whitest, 230) << "a white title on the red picture";
    // Mixing white into this red never goes below 50, while mixing in black does. The limit of 40
    // leaves some slack for rounding.
    EXPECT_GE(inkOver(drawn, red).darkest, 40) << "no black title";
}

TEST_F(FormScreenTest, PhotoBrowserOpensOnTheGivenPictureAndDismissPopsTheScreen)
{
    // The lists are separated by commas, and empty parts are dropped: a trailing comma and a
    // double comma still give two pictures and two thumbnails. The index counts from 0, so 1 opens
    // the second.
    screen->showPhotoBrowserWithImageNameStr(QStringLiteral("http://p/1.jpg,http://p/2.jpg,"),
                                             QStringLiteral("http://p/t1.jpg,,http://p/t2.jpg"), 1);
    auto* browser = qobject_cast<PhotoBrowser*>(nav->topViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->numberOfPhotos(), 2);
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_FALSE(browser->zoomPhotosToFill());
    EXPECT_EQ(screen->thumbs().size(), 2);
    // An index past the end yields no photo rather than a repeated or an empty one.
    EXPECT_FALSE(browser->photoAtIndex(2).has_value());
    EXPECT_EQ(browser->photoAtIndex(1)->photoURL(), QUrl("http://p/2.jpg"));

    nav->popViewController(false);
    ASSERT_EQ(nav->topViewController(), screen);
    // The browser has to be popped first, since dismiss() is tested with the form itself on top of
    // the stack.
    screen->dismiss();
    EXPECT_NE(nav->topViewController(), screen);
}

TEST_F(FormScreenTest, SlidesEndOnTheEdgeAndASecondToastClosesTheFirst)
{
    auto* panel = new QWidget(&window);
    // Starts directly below the window. Edge 1 brings it up to rest on the bottom, at kScreenH -
    // 200; edge 0 then sends it out to the right, to x = 375.
    panel->setGeometry(0, kScreenH, 375, 200);
    screen->showAnimateWithView(panel, 1);
    EXPECT_EQ(panel->geometry(), QRect(0, kScreenH - 200, 375, 200));
    bool hidden = false;
    screen->hideAnimateWithView(panel, 0, [&] { hidden = true; });
    EXPECT_EQ(panel->x(), 375);
    // The completion block runs inside the call, because SetUp() turned animations off.
    EXPECT_TRUE(hidden);
    screen->showAnimateWithView(panel, 2); // no such edge
    // An unknown edge leaves the panel where it was.
    EXPECT_EQ(panel->x(), 375);

    FormScreen::setToastDelayForTesting(100);
    screen->showToastWithTitle(QStringLiteral("一"));
    // A QPointer turns null when its object is deleted, so the test can tell a closed toast from a
    // hidden one without touching freed memory.
    QPointer<ToastView> first = screen->ggAlert();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->geometry(), window.rect());
    EXPECT_EQ(first->label()->text(), QStringLiteral("一"));
    screen->showToastWithTitle(QStringLiteral("二"));
    // The first toast is deleted within the second call, not when its own delay runs out, so two
    // never overlap.
    EXPECT_FALSE(first);
    QPointer<ToastView> second = screen->ggAlert();
    EXPECT_TRUE(waitUntil([&] { return !second; }));
    // The screen has to forget the toast when it closes itself, or ggAlert() would return a dead
    // object.
    EXPECT_EQ(screen->ggAlert(), nullptr);
}

TEST(GGViewControllerRules, PasswordRuleRefusesInOrderAndRandomNumberStaysInBounds)
{
    struct Case {
        const char* password;
        const char* refusal; // nullptr: accepted
    };
    // The checks run in order of length, characters, simplicity, and the first failure decides the
    // message. Five and seventeen characters are refused for length, and a hyphen for format
    // although an underscore passes. One repeated character or a plain rising or falling run is
    // too simple, but 0123456789 is accepted, and so is a run after a letter.
    const Case cases[] = {
        {"abc12", "密码长度不正确!"},
        {"abcdefghij1234567", "密码长度不正确!"},
        {"abc-123", "密码格式不符合要求!"},
        {"aaaaaaaa", "密码过于简单!"},
        {"456789", "密码过于简单!"},
        {"543210", "密码过于简单!"},
        {"0123456789", nullptr},
        {"a12345", nullptr},
        {"a1b2_c3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        // Removes the alert of the previous case and lets the removal finish, so that first()
        // below belongs to this password.
        AlertPresenter::shareInstance().removeAllObject();
        processEventsFor(10);
        EXPECT_EQ(FormScreen::verificationPassword(QString::fromUtf8(c.password)),
                  c.refusal == nullptr);
        if (c.refusal != nullptr) {
            // The verdict is returned at once, but the alert may come later through the event
            // loop. The assertion also guards first() against an empty list.
            ASSERT_TRUE(
                waitUntil([] { return !AlertPresenter::shareInstance().alertViews().isEmpty(); }));
            EXPECT_EQ(AlertPresenter::shareInstance().alertViews().first()->text(),
                      QString::fromUtf8(c.refusal));
        }
    }
    AlertPresenter::shareInstance().removeAllObject();

    EXPECT_EQ(FormScreen::getRandomNumber(5, 5), 5);
    // With the bounds reversed the first argument is returned, so no negative range is ever
    // computed with.
    EXPECT_EQ(FormScreen::getRandomNumber(10, 3), 10);
    // Both ends are allowed results. The draws are random, so this checks the bounds over 200
    // samples and doesn't expect particular values.
    for (int i = 0; i < 200; ++i) {
        const qint64 n = FormScreen::getRandomNumber(1000000, 9999999);
        ASSERT_GE(n, 1000000);
        ASSERT_LE(n, 9999999);
    }
}

} // namespace
