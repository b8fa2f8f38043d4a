// The on/off switches and the segment control: the states they show, and which changes are
// reported (those made by the user) and which are not (those set from code); and that focus
// draws no desktop frame on these or the toolkit's controls.
#include "platform/Button.h"
#include "support/TestSupport.h"
#include "ui/CustomSwitch.h"
#include "ui/GradeAndClassSelectorHeadView.h"
#include "ui/PictureSwitch.h"
#include "ui/SegmentedControl.h"
#include "ui/SlidingSwitch.h"
#include "ui/SwitchView.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos)
{
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A press at from and a release at to, delivered to the widget the pointer is over, as the
// window would.
void drag(QWidget* top, QPoint from, QPoint to)
{
    QWidget* target = top->childAt(from);
    if (!target) {
        target = top;
    }
    sendMouse(target, QEvent::MouseButtonPress, target->mapFrom(top, from));
    sendMouse(target, QEvent::MouseButtonRelease, target->mapFrom(top, to));
}

void click(QWidget* top, QPoint at)
{
    drag(top, at, at);
}

void pressKey(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
    QApplication::sendEvent(w, &press);
}

struct PickerRecorder : PictureSwitchDelegate {
    std::vector<bool> states;
    void pictureSwitchState(PictureSwitch*, bool state) override { states.push_back(state); }
};

struct CalendarRecorder : SlidingSwitchDelegate {
    std::vector<bool> states;
    SlidingSwitch* sender = nullptr;
    void wkSwitch(SlidingSwitch* s, bool status) override
    {
        sender = s;
        states.push_back(status);
    }
};

struct SegmentRecorder : SegmentedControlDelegate {
    std::vector<int> indexes;
    void segmentControl(SegmentedControl*, int selectedIndex) override
    {
        indexes.push_back(selectedIndex);
    }
};

struct Titles : SegmentedControlDataSource {
    QStringList titles;
    int numberOfButtonInSegmentControl(SegmentedControl*) override { return int(titles.size()); }
    QString segmentControl(SegmentedControl*, int index) override { return titles.value(index); }
};

QStringList titlesOf(const SegmentedControl& control)
{
    QStringList out;
    for (Button* b : control.buttons()) {
        out << b->currentTitle();
    }
    return out;
}

} // namespace

TEST(CustomSwitchTest, StartsOnAndEveryUserActionReportsTheFlippedState)
{
    CustomSwitch sw(QRect(0, 0, 51, 31));
    sw.show();
    std::vector<bool> reports;
    sw.switchStatusWithBlock([&](bool on) { reports.push_back(on); });
    EXPECT_TRUE(sw.isOn());
    EXPECT_TRUE(sw.showsOn());

    // Each way the user can ask for a change, with the state it should end in.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool expectOn;
    };
    const std::vector<Step> steps = {
        {"click",
         [&] {
             click(&sw, {25, 15});
         },
         false},
        {"space", [&] { pressKey(&sw, Qt::Key_Space); }, true},
        {"drag left",
         [&] {
             drag(&sw, {40, 15}, {5, 15});
         },
         false},
        {"drag right",
         [&] {
             drag(&sw, {5, 15}, {45, 15});
         },
         true},
        {"tapStatus", [&] { sw.tapStatus(); }, false},
    };
    for (const Step& step : steps) {
        reports.clear();
        step.act();
        EXPECT_EQ(sw.isOn(), step.expectOn) << step.what;
        EXPECT_EQ(reports, std::vector<bool>{step.expectOn}) << step.what;
        EXPECT_TRUE(waitUntil([&] { return !sw.isAnimating(); })) << step.what;
        EXPECT_EQ(sw.slideProgress(), step.expectOn ? 1.0 : 0.0) << step.what;
    }

    // Dragging toward the side it is already on changes nothing and reports nothing.
    reports.clear();
    drag(&sw, {45, 15}, {5, 15});
    EXPECT_FALSE(sw.isOn());
    EXPECT_TRUE(reports.empty());
}

TEST(CustomSwitchTest, StatesSetFromCodeAreShownWithoutAReport)
{
    CustomSwitch sw(QRect(0, 0, 51, 31));
    sw.show();
    int reports = 0;
    sw.switchStatusWithBlock([&](bool) { ++reports; });
    sw.switchWithStatus(false);
    EXPECT_FALSE(sw.isOn());
    EXPECT_FALSE(sw.showsOn());
    ASSERT_TRUE(waitUntil([&] { return sw.slideProgress() == 0.0 && !sw.isAnimating(); }));
    sw.setIsOn(true);
    EXPECT_TRUE(sw.isOn());
    processEventsFor(150);
    EXPECT_EQ(reports, 0);
}

TEST(PictureSwitchTest, SetFromCodeIsSilentAndTheNextTapReportsTheOppositeAfterTheSlide)
{
    for (const bool initial : {true, false}) {
        SCOPED_TRACE(initial);
        PictureSwitch sw;
        sw.resize(63, 42);
        sw.show();
        PickerRecorder delegate;
        sw.setDelegate(&delegate);
        EXPECT_DOUBLE_EQ(sw.cornerRadius(), 8.0);

        sw.setIsON(initial);
        EXPECT_EQ(sw.showsOn(), initial);
        // The button's flag is the opposite of the shown state after each change.
        EXPECT_EQ(sw.button()->isSelected(), !initial);
        processEventsFor(250);
        EXPECT_TRUE(delegate.states.empty());

        click(&sw, {30, 20});
        EXPECT_EQ(sw.showsOn(), !initial);
        EXPECT_EQ(sw.button()->isSelected(), initial);
        // Reported only when the slide ends.
        EXPECT_TRUE(delegate.states.empty());
        ASSERT_TRUE(waitUntil([&] { return !delegate.states.empty(); }));
        EXPECT_EQ(delegate.states, std::vector<bool>{!initial});
        EXPECT_FALSE(sw.isAnimating());
    }
}

TEST(PictureSwitchTest, QuickSuccessiveTapsEachReportInOrder)
{
    PictureSwitch sw;
    sw.resize(63, 42);
    sw.show();
    PickerRecorder delegate;
    sw.setDelegate(&delegate);
    // Starts showing on: the taps go off, on, off.
    click(&sw, {30, 20});
    pressKey(&sw, Qt::Key_Space);
    drag(&sw, {50, 20}, {5, 20});
    ASSERT_TRUE(waitUntil([&] { return delegate.states.size() == 3; }));
    EXPECT_EQ(delegate.states, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(sw.showsOn());
}

TEST(PictureSwitchTest, DestroyedMidSlideDoesNotReport)
{
    PickerRecorder delegate;
    {
        PictureSwitch sw;
        sw.resize(63, 42);
        sw.setDelegate(&delegate);
        sw.pressButton(sw.button());
    }
    processEventsFor(250);
    EXPECT_TRUE(delegate.states.empty());
}

TEST(SlidingSwitchTest, SetStatusMovesTheThumbButOnlyATapSetsTheBorderAndReports)
{
    std::unique_ptr<SlidingSwitch> sw(SlidingSwitch::wkSwitch());
    sw->show();
    CalendarRecorder delegate;
    sw->setDelegate(&delegate);

    sw->setStatus(true);
    EXPECT_TRUE(sw->touchBtn()->isSelected());
    EXPECT_EQ(sw->thumbOffset(), 20.0);
    EXPECT_EQ(sw->borderColor().alpha(), 0);
    EXPECT_FALSE(sw->status());
    EXPECT_TRUE(delegate.states.empty());

    // First tap turns it off, reported at once (before the thumb arrives).
    click(sw.get(), {25, 13});
    EXPECT_EQ(delegate.states, std::vector<bool>{false});
    EXPECT_EQ(delegate.sender, sw.get());
    EXPECT_TRUE(sw->isAnimating());
    ASSERT_TRUE(waitUntil([&] { return sw->thumbOffset() == 0.0 && !sw->isAnimating(); }));
    EXPECT_FALSE(sw->status());

    // Then on by space: green border, thumb 20 to the right.
    sw->setFocus();
    pressKey(sw.get(), Qt::Key_Space);
    EXPECT_EQ(delegate.states, (std::vector<bool>{false, true}));
    EXPECT_TRUE(sw->status());
    EXPECT_EQ(sw->borderColor(), QColor(37, 192, 96));
    ASSERT_TRUE(waitUntil([&] { return !sw->isAnimating(); }));
    EXPECT_EQ(sw->thumbOffset(), 20.0);

    // Repeated "on" from code keeps the thumb on the track; a drag right does nothing when on.
    sw->changeStatus(true);
    ASSERT_TRUE(waitUntil([&] { return !sw->isAnimating(); }));
    EXPECT_EQ(sw->thumbOffset(), 20.0);
    drag(sw.get(), {5, 13}, {45, 13});
    EXPECT_EQ(delegate.states.size(), 2u);
    drag(sw.get(), {45, 13}, {5, 13});
    EXPECT_EQ(delegate.states, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(sw->borderColor().alpha(), 0);
}

TEST(SwitchViewTest, ATapAnywhereInTheViewTogglesItsSwitch)
{
    SwitchView view;
    view.resize(120, 60);
    view.show();
    CalendarRecorder delegate;
    view.wkSwitch()->setDelegate(&delegate);
    // Centred in the view.
    EXPECT_EQ(view.wkSwitch()->geometry().center(), view.rect().center());

    click(&view, {3, 3});               // far corner, outside the switch
    click(&view, {117, 57});            // the other corner
    click(&view, view.rect().center()); // on the switch itself
    pressKey(&view, Qt::Key_Space);
    EXPECT_EQ(delegate.states, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(delegate.sender, view.wkSwitch());
}

TEST(SegmentedControlTest, SegmentsComeFromTheDataSourceOrDefaultToTwo)
{
    struct Case {
        const char* what;
        std::optional<QStringList> titles; // nullopt = no data source
        int selectedIndex;
        QStringList expectTitles;
        int expectSelected; // -1 = none
    };
    const std::vector<Case> cases = {
        {"no data source", std::nullopt, 0, {"0", "1"}, 0},
        {"three titles", QStringList{"全部", "未读", "已读"}, 2, {"全部", "未读", "已读"}, 2},
        {"zero segments", QStringList{}, 0, {}, -1},
        {"selected out of range", QStringList{"a", "b"}, 5, {"a", "b"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Titles source;
        SegmentedControl control(QRect(0, 0, 375, 30));
        if (c.titles) {
            source.titles = *c.titles;
            control.setDataSource(&source);
        }
        control.setSelectedIndex(c.selectedIndex);
        control.show();
        ASSERT_TRUE(waitUntil([&] { return control.isVisible(); }));
        EXPECT_EQ(titlesOf(control), c.expectTitles);
        const auto buttons = control.buttons();
        EXPECT_EQ(control.selectedButton(),
                  c.expectSelected < 0 ? nullptr : buttons.value(c.expectSelected));
        // Equal segments filling the width.
        int right = 0;
        for (Button* b : buttons) {
            EXPECT_EQ(b->x(), right);
            EXPECT_NEAR(b->width(), 375 / buttons.size(), 1);
            right = b->geometry().right() + 1;
        }
        if (!buttons.isEmpty()) {
            EXPECT_EQ(right, 375);
        }
    }
}

TEST(SegmentedControlTest, ClicksAndArrowsSelectAndReportOnlyChanges)
{
    Titles source;
    source.titles = {"一", "二", "三"};
    SegmentRecorder delegate;
    SegmentedControl control(QRect(0, 0, 300, 30));
    control.setDataSource(&source);
    control.setDelegate(&delegate);
    control.show();
    ASSERT_EQ(control.buttons().size(), 3);

    click(&control, {50, 15}); // the selected one: nothing
    EXPECT_TRUE(delegate.indexes.empty());
    click(&control, {250, 15});
    EXPECT_EQ(control.selectedIndex(), 2);
    EXPECT_TRUE(control.buttons()[2]->isSelected());
    EXPECT_FALSE(control.buttons()[0]->isSelected());
    pressKey(&control, Qt::Key_Right); // already at the end: nothing
    pressKey(&control, Qt::Key_Left);
    pressKey(&control, Qt::Key_Left);
    pressKey(&control, Qt::Key_Left); // already at the start: nothing
    EXPECT_EQ(delegate.indexes, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(control.selectedIndex(), 0);
    EXPECT_EQ(control.selectedButton(), control.buttons()[0]);

    // Built once: a later change of the data source does not rebuild.
    source.titles = {"x"};
    control.resize(200, 30);
    processEventsFor(20);
    EXPECT_EQ(titlesOf(control), (QStringList{"一", "二", "三"}));
}

TEST(SegmentedControlTest, WithoutADelegateTheSelectionStillFollowsClicks)
{
    SegmentedControl control(QRect(0, 0, 200, 30));
    control.show();
    ASSERT_EQ(control.buttons().size(), 2);
    click(&control, {150, 15});
    EXPECT_EQ(control.selectedButton(), control.buttons()[1]);
    EXPECT_EQ(control.selectedIndex(), 1);
}

// A control the user has tapped, or reached with the keyboard, has the focus but draws no
// desktop focus frame: its picture is the same as before.
TEST(PhoneControlsTest, FocusDrawsNoFrameOnAControl)
{
    Titles source;
    source.titles = {"老师", "家长"};
    struct Control {
        const char* what;
        std::function<QWidget*(QWidget*)> make;
    };
    const std::vector<Control> controls = {
        {"segment control",
         [&](QWidget* parent) {
             auto* c = new SegmentedControl(QRect(10, 10, 200, 30), parent);
             c->setDataSource(&source);
             return c;
         }},
        {"sliding switch", [](QWidget* parent) { return SlidingSwitch::wkSwitch(parent); }},
        {"two-picture switch", [](QWidget* parent) { return new CustomSwitch(parent); }},
        {"grade header's expand control",
         [](QWidget* parent) {
             auto* header = new GradeAndClassSelectorHeadView(parent);
             return header->findChild<QWidget*>(QStringLiteral("openButton"));
         }},
        {"push button with a style sheet",
         [](QWidget* parent) {
             auto* b = new QPushButton(QStringLiteral("查询"), parent);
             b->setStyleSheet(QStringLiteral(
                 "QPushButton { background: rgb(61, 171, 194); border-radius: 5px; }"));
             return b;
         }},
        {"check box",
         [](QWidget* parent) { return new QCheckBox(QStringLiteral("全选"), parent); }},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(300, 80);
        QWidget* control = c.make(&window);
        if (control->width() < 20 || control->height() < 20) {
            control->setGeometry(10, 10, 120, 40);
        }
        // The window holds the focus first: a shown window gives it to its first control.
        window.setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.setFocus();
        ASSERT_TRUE(waitUntil([&] { return control->isVisible() && window.hasFocus(); }));
        const QImage before = window.grab().toImage();
        // As after a tap, and as after the Tab key, which the toolkit marks on the window.
        control->setFocusPolicy(Qt::StrongFocus);
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return control->hasFocus(); }));
        processEventsFor(50);
        EXPECT_EQ(window.grab().toImage(), before);
    }
}
