// The toolkit's own pieces drawn as a phone's: popups that stay inside the window they open
// over, and scroll bars that are thin indicators without arrow buttons.
#include "platform/Application.h"
#include "platform/PhoneStyle.h"
#include "platform/PopupPlacement.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

TEST(PopupPlacement, APopupMovesAsLittleAsItTakesToLieInsideTheWindow)
{
    const QRect window(100, 50, 375, 667); // right() 474, bottom() 716
    struct Case {
        const char* what;
        QRect popup;
        QPoint placed;
    };
    for (const Case& c : {
             Case{"inside", {200, 300, 100, 40}, {200, 300}},
             Case{"past the right edge", {440, 300, 100, 40}, {375, 300}},
             Case{"past the bottom right", {440, 700, 100, 40}, {375, 677}},
             Case{"left of and above the window", {20, 10, 100, 40}, {100, 50}},
             Case{"larger than the window", {300, 300, 500, 800}, {100, 50}},
         }) {
        SCOPED_TRACE(c.what);
        const QRect placed = PopupPlacement::keptInside(c.popup, window);
        EXPECT_EQ(placed.topLeft(), c.placed);
        EXPECT_EQ(placed.size(), c.popup.size());
    }
}

// A menu opened near the window's right edge (as a copy menu of a bubble at the right is)
// shows inside the window, not past it on the screen around it.
TEST(PopupPlacement, AMenuOpenedAtTheWindowsRightEdgeShowsInsideIt)
{
    PopupPlacement::install();
    QWidget window;
    window.resize(375, 667);
    window.move(0, 0);
    window.show();
    Application::sharedApplication().setKeyWindow(&window);
    QMenu menu; // without a parent, as the copy menu is made
    menu.addAction(QStringLiteral("拷贝"));
    menu.addAction(QStringLiteral("一个更长一些的菜单项"));
    menu.popup(window.mapToGlobal(QPoint(window.width() - 20, 10)));
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
    const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(area.contains(menu.geometry())) << "menu at " << menu.geometry().x();
    menu.close();
    Application::sharedApplication().setKeyWindow(nullptr);
}

TEST(PhoneStyle, ScrollBarsAreThinIndicatorsWithoutArrowButtons)
{
    PhoneStyle::install(); // as the program's start does; a second call changes nothing
    PhoneStyle::install();
    ASSERT_NE(qobject_cast<PhoneStyle*>(QApplication::style()), nullptr);
    QPlainTextEdit text;
    text.setPlainText(QStringLiteral("一行\n").repeated(60));
    text.resize(200, 100);
    text.show();
    QScrollBar* bar = text.verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible(); }));
    EXPECT_EQ(bar->width(), PhoneStyle::kIndicatorWidth);

    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.pageStep = bar->pageStep();
    option.subControls = QStyle::SC_All;
    QStyle* style = bar->style();
    for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
        EXPECT_TRUE(style->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
    }
    // The ends of the bar are the indicator or the page beside it, never an arrow.
    for (const QPoint& end : {QPoint(1, 1), QPoint(1, bar->height() - 2)}) {
        const QStyle::SubControl hit =
            style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, end, bar);
        EXPECT_NE(hit, QStyle::SC_ScrollBarAddLine);
        EXPECT_NE(hit, QStyle::SC_ScrollBarSubLine);
    }
    const QRect slider =
        style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_EQ(slider.top(), 0) << "at the top, the indicator starts at the bar's end";
    EXPECT_GE(slider.height(), PhoneStyle::kIndicatorMinimumLength);
    EXPECT_LT(slider.height(), bar->height());
    EXPECT_EQ(style->styleHint(QStyle::SH_ScrollBar_ContextMenu, &option, bar), 0);
}

} // namespace
