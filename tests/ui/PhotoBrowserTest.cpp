// The photo browser as list screens open it: photos and thumbnails from address lists, the
// start index, paging and swipe to dismiss, and the long-press "保存" into the album folder.
#include "ui/PhotoBrowser.h"
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/NavigationController.h"
#include "platform/PhotoLibrary.h"
#include "platform/ViewController.h"
#include "support/AlertTexts.h"
#include "support/TestSupport.h"
#include "ui/LongPressRecognizer.h"
#include "ui/PhotoBrowserZoomingPage.h"
#include "ui/PhotoBrowsingView.h"
#include "ui/ZoomablePictureView.h"
#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{
using testsupport::alertTexts;

// Delivers the event straight to w and returns once it is handled, so a test can check the effect
// on the next line. The event lives on the stack, which works because sendEvent does not take
// ownership. buttons is the state after the event: left for a press, none for a release.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons,
                      {});
    QApplication::sendEvent(w, &event);
}
void mousePress(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
}
// Built apart from sendMouse, which names the left button as the cause of the event. In Qt a move
// has no causing button and only lists the buttons held down, here the left one, which makes it a
// drag.
void mouseMove(QWidget* w, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(w, &event);
}
void mouseRelease(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// A screen's answers to the browser, as the list screens give them.
class PhotoSource : public PhotoBrowserDataSource
{
public:
    // Empty entries in an address list yield no photo, so an index counts the addresses present
    // and not the commas.
    PhotoSource(const QString& large, const QString& thumbs)
        : photos(PhotoBrowserPhoto::photosWithURLString(large)),
          thumbs(PhotoBrowserPhoto::photosWithURLString(thumbs))
    {
    }
    int numberOfPhotosInPhotoBrowser(PhotoBrowser*) override { return int(photos.size()); }
    std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser*, int index) override
    {
        // An index at or past the end is answered with nullopt, as the browser expects for a photo
        // that is not there.
        return index < photos.size() ? std::optional(photos.at(index)) : std::nullopt;
    }
    std::optional<PhotoBrowserPhoto> thumbPhotoAtIndex(PhotoBrowser*, int index) override
    {
        // Checked against its own list, since there may be fewer thumbnails than photos. With two
        // photos and one thumbnail, index 1 has a photo but no thumbnail.
        return index < thumbs.size() ? std::optional(thumbs.at(index)) : std::nullopt;
    }
    QList<PhotoBrowserPhoto> photos;
    QList<PhotoBrowserPhoto> thumbs;
};

// Counts only plain files directly in the album folder; a folder that does not exist yet counts as
// 0. Tests compare a count taken before with one taken after, so pictures left by other tests do
// no harm.
int albumFileCount()
{
    const QDir album(PhotoLibrary::shared().rootPath() + "/" +
                     PhotoLibrary::savedPhotosAlbumName());
    return int(album.entryList(QDir::Files).size());
}

class PhotoBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This switch is global to all view controllers. It is set before anything is pushed,
        // because the tests read topViewController right after a push or a dismissing drag,
        // without waiting.
        ViewController::setAnimationsEnabled(false);
        nav = new NavigationController(new ViewController);
        window.setRootViewController(nav);
        // pushPhotoBrowser is given no navigation controller, yet the tests expect the browser on
        // top of nav. The window with nav as its root must therefore be in place before a browser
        // is opened.
        window.makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The presenter is shared by all tests. An alert left behind would end the next test's
        // wait for an alert at once and show up in its expected texts.
        AlertPresenter::shareInstance().removeAllObject();
        ViewController::setAnimationsEnabled(true);
    }

    // Opens the browser on pictures given as pictures (no network needed).
    PhotoBrowser* openOnPictures(int count, int index)
    {
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // Refills the same source, so the list holds exactly count pictures however often this is
        // called in one test.
        pictureSource.photos.clear();
        for (int i = 0; i < count; ++i) {
            pictureSource.photos.append(PhotoBrowserPhoto::photoWithImage(picture));
        }
        // The source is a member of the fixture, so the pointer stays valid for the whole test.
        // Its thumbnail list stays empty.
        return PhotoBrowser::pushPhotoBrowser(&pictureSource, index);
    }

    // Presses, holds until the action sheet exists, then releases. The outcome of the wait is not
    // returned, so callers must check actionSheet() themselves. An earlier sheet must be gone
    // first, or the wait ends at once without a new long press.
    void longPress(PhotoBrowserZoomingPage* page)
    {
        page->longPressRecognizer()->setMinimumPressDuration(50);
        QWidget* container = page->zoomView()->containerView();
        mousePress(container, container->rect().center());
        // Waiting runs the event loop, which the recognizer needs to notice that the 50 ms have
        // passed. Releasing before that would make this a tap.
        waitUntil([page] { return page->actionSheet() != nullptr; });
        mouseRelease(container, container->rect().center());
    }

    AppWindow window;
    NavigationController* nav = nullptr;
    PhotoSource pictureSource{QString(), QString()};
};

} // namespace

TEST_F(PhotoBrowserTest, OpensOnAddressListsAtStartIndex)
{
    // The gap and the trailing comma add no photo, so the second address lands at index 1 and
    // numberOfPhotos is 2.
    auto source = std::make_unique<PhotoSource>(QStringLiteral("http://h/1.jpg,,http://h/2.jpg,"),
                                                QStringLiteral("http://h/t1.jpg"));
    PhotoBrowser* browser = PhotoBrowser::pushPhotoBrowser(source.get(), 1);
    ASSERT_TRUE(browser);
    // The browser keeps its own copy of the answers; the source may go away.
    source.reset();
    EXPECT_EQ(nav->topViewController(), browser);
    EXPECT_EQ(browser->numberOfPhotos(), 2);
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ(browser->photoAtIndex(1)->photoURL(), QUrl("http://h/2.jpg"));
    EXPECT_EQ(browser->thumbPhotoAtIndex(0)->photoURL(), QUrl("http://h/t1.jpg"));
    EXPECT_FALSE(browser->thumbPhotoAtIndex(1).has_value());
    EXPECT_TRUE(browser->displayActionButton());
    EXPECT_FALSE(browser->displayNavArrows());
    EXPECT_FALSE(browser->displaySelectionButtons());
    EXPECT_FALSE(browser->alwaysShowControls());
    EXPECT_FALSE(browser->zoomPhotosToFill());
    EXPECT_TRUE(browser->enableGrid());
    EXPECT_FALSE(browser->startOnGrid());
    EXPECT_FALSE(browser->isShowingGrid());
    EXPECT_TRUE(browser->enableSwipeToDismiss());
    ASSERT_TRUE(browser->currentPage());
    EXPECT_EQ(browser->currentPage()->zoomView()->imageUrlString(), "http://h/2.jpg");

    struct Case {
        int index;
        // With two photos the valid range is 0 to 1: -3 is raised to 0 and 9 is lowered to 1.
        int expected;
    } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {9, 1}};
    for (const Case& c : cases) {
        browser->setCurrentPhotoIndex(c.index);
        EXPECT_EQ(browser->currentIndex(), c.expected) << c.index;
    }
}

TEST_F(PhotoBrowserTest, SwipesPageAndDismiss)
{
    PhotoBrowser* browser = openOnPictures(3, 0);
    ASSERT_TRUE(browser);
    // Turns null when the browser is deleted. After the dismissing drag the plain pointer may
    // dangle, so it is only compared there and not followed.
    QPointer<PhotoBrowser> guarded(browser);
    QWidget* container = browser->currentPage()->zoomView()->containerView();

    // Sends a whole gesture to the container taken above, which stays the target after the page
    // has changed. The moves go in quarters: for a delta of -120 they lie 30, 60, 90 and 120
    // pixels to the left of the start.
    auto drag = [&](QPoint delta) {
        const QPoint start = container->rect().center();
        mousePress(container, start);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = start + delta * step / 4;
            mouseMove(container, at);
        }
        mouseRelease(container, start + delta);
    };
    drag({-120, 0});
    EXPECT_EQ(browser->currentIndex(), 1);
    // Five pixels of vertical drift must not turn a sideways swipe into a dismissal.
    drag({120, 5});
    EXPECT_EQ(browser->currentIndex(), 0);
    drag({120, 0});
    EXPECT_EQ(browser->currentIndex(), 0) << "no page before the first";
    EXPECT_EQ(nav->topViewController(), browser);

    drag({0, 150});
    EXPECT_NE(nav->topViewController(), browser);
    // The browser leaves the stack at once but may be deleted later from the event loop, hence the
    // wait.
    EXPECT_TRUE(waitUntil([&] { return guarded.isNull(); }));
}

TEST_F(PhotoBrowserTest, LongPressSavesToAlbum)
{
    PhotoBrowser* browser = openOnPictures(1, 0);
    ASSERT_TRUE(browser);
    PhotoBrowserZoomingPage* page = browser->currentPage();
    const int before = albumFileCount();

    longPress(page);
    ASSERT_TRUE(page->actionSheet());
    EXPECT_EQ(page->actionSheet()->title(), "提示");
    EXPECT_EQ(page->actionSheet()->numberOfButtons(), 2);
    EXPECT_EQ(page->actionSheet()->buttonTitleAtIndex(0), "保存");
    EXPECT_EQ(page->actionSheet()->buttonTitleAtIndex(page->actionSheet()->cancelButtonIndex()),
              "取消");
    // A tap may be acted on only after the double-click time has run out, so the test waits longer
    // than that before it concludes that the release was not taken for a tap.
    processEventsFor(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(nav->topViewController(), browser) << "the long press is no tap";

    page->actionSheet()->buttonAtIndex(0)->click();
    // The alert is the sign that saving has ended, so the files are counted only after it.
    ASSERT_TRUE(waitUntil([] { return !alertTexts().isEmpty(); }));
    EXPECT_EQ(alertTexts(), QStringList{"成功保存到相册"});
    EXPECT_EQ(albumFileCount(), before + 1);
}

TEST_F(PhotoBrowserTest, CancelSavesNothingAndFailedPictureIsNotSaved)
{
    PhotoBrowser* browser = openOnPictures(1, 0);
    ASSERT_TRUE(browser);
    PhotoBrowserZoomingPage* page = browser->currentPage();
    const int before = albumFileCount();

    longPress(page);
    ASSERT_TRUE(page->actionSheet());
    ActionSheet* sheet = page->actionSheet();
    sheet->buttonAtIndex(sheet->cancelButtonIndex())->click();
    // Leaves time for a wrong alert or file to appear; without it the two checks below would pass
    // too early to mean anything.
    processEventsFor(100);
    EXPECT_TRUE(alertTexts().isEmpty());
    EXPECT_EQ(albumFileCount(), before);

    // A picture that could not be loaded is reported as not saved, never as saved.
    page->setPhoto(PhotoBrowserPhoto::photoWithURL(QUrl("http://127.0.0.1:1/none.png")));
    // longPress waits for any sheet to exist, so the cancelled one must have disappeared before
    // the next press.
    ASSERT_TRUE(waitUntil([&] { return !page->actionSheet(); }));
    longPress(page);
    ASSERT_TRUE(page->actionSheet());
    page->actionSheet()->buttonAtIndex(0)->click();
    ASSERT_TRUE(waitUntil([] { return !alertTexts().isEmpty(); }));
    EXPECT_EQ(alertTexts(), QStringList{"保存失败"});
    EXPECT_EQ(albumFileCount(), before);
}

TEST_F(PhotoBrowserTest, GridChoosesPhoto)
{
    PhotoBrowser* browser = openOnPictures(4, 0);
    ASSERT_TRUE(browser);
    browser->showGrid(false);
    ASSERT_TRUE(browser->isShowingGrid());
    // Cells are found by object name, with the index counted from 0: gridCell2 is the third
    // picture and must lead to index 2.
    auto* cell = browser->findChild<QAbstractButton*>(QStringLiteral("gridCell2"));
    ASSERT_TRUE(cell);
    cell->click();
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_FALSE(browser->isShowingGrid());
}

TEST_F(PhotoBrowserTest, ContentViewOpensItsAddressListsAndKeepsTheLastOnes)
{
    // Held by pointer so that the view can be destroyed while both browsers are still open.
    auto view = std::make_unique<PhotoBrowsingView>();
    PhotoBrowser* browser = view->showPhotoBrowserWithImageNameStr(
        QStringLiteral("http://h/1.jpg,http://h/2.jpg,,http://h/3.jpg,"),
        QStringLiteral("http://h/t1.jpg,"), 2);
    ASSERT_TRUE(browser);
    EXPECT_EQ(nav->topViewController(), browser);
    EXPECT_EQ(view->photos().size(), 3);
    EXPECT_EQ(view->numberOfPhotosInPhotoBrowser(browser), 3);
    EXPECT_EQ(view->photoAtIndex(browser, 2)->photoURL(), QUrl("http://h/3.jpg"));
    EXPECT_FALSE(view->photoAtIndex(browser, 3).has_value());
    // A shorter thumbnail list leaves the later pictures without a thumbnail.
    EXPECT_EQ(view->thumbPhotoAtIndex(browser, 0)->photoURL(), QUrl("http://h/t1.jpg"));
    EXPECT_FALSE(view->thumbPhotoAtIndex(browser, 1).has_value());
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_TRUE(browser->enableSwipeToDismiss());
    EXPECT_FALSE(browser->zoomPhotosToFill());

    // The next opening replaces both lists; the earlier browser keeps its own pictures.
    PhotoBrowser* second =
        view->showPhotoBrowserWithImageNameStr(QStringLiteral("http://h/9.jpg"), QString(), 0);
    ASSERT_TRUE(second);
    EXPECT_EQ(view->photos().size(), 1);
    EXPECT_TRUE(view->thumbs().isEmpty());
    // With the view gone, the browsers can only answer from their own copies: three pictures in
    // the first, although the view's list had already shrunk to one, and one in the second.
    view.reset();
    EXPECT_EQ(browser->numberOfPhotos(), 3);
    EXPECT_EQ(second->photoAtIndex(0)->photoURL(), QUrl("http://h/9.jpg"));
}
