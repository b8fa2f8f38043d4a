// The view picture loaders with their request-keyed caches (against the sandbox's web host),
// the no-data picture, and the small buttons, cells and views built on them.
#include "platform/ActivityIndicatorView.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"
#include "platform/WebImageManager.h"
#include "sandbox/HttpServer.h"
#include "sandbox/StopSignal.h"
#include "support/TestSupport.h"
#include "ui/CheckMarkRowCell.h"
#include "ui/CopyButton.h"
#include "ui/DataButton.h"
#include "ui/ImageCache.h"
#include "ui/ImageViewLoader.h"
#include "ui/NoDataTableView.h"
#include "ui/PictureGridView.h"
#include "ui/SendStateButton.h"
#include "ui/ViewDecorations.h"
#include "ui/ViewExtension.h"
#include "ui/ViewImageCache.h"
#include "ui/ZoomImageCache.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

// PNG is lossless, so a pixel read back after loading can be compared exactly with the colour
// given here.
QByteArray png(const QColor& color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class WebHost
{
public:
    // Port 0 lets the system choose a free port, so test programs can run side by side; base()
    // asks the server which one it got.
    WebHost() : server(state)
    {
        EXPECT_TRUE(server.listen(0));
        EXPECT_TRUE(server.start(stop.fd()));
    }
    ~WebHost()
    {
        // The signal has to come before join, which waits for the server to end and would
        // otherwise have nothing to end it.
        stop.fire();
        server.join();
    }
    QString store(const QByteArray& bytes)
    {
        // base() ends without a slash, so the stored path is appended as it is. Whatever the bytes
        // are, they are stored as image/png.
        return base() + QString::fromLatin1(state.storeFile("pics", "png", bytes, "image/png"));
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.port()); }
    int requestsFor(const QString& url) const
    {
        int n = 0;
        for (const auto& r : state.requests()) {
            // The log holds paths while callers pass full addresses, so the end of the address is
            // compared.
            n += url.endsWith(QString::fromLatin1(r.path)) ? 1 : 0;
        }
        return n;
    }

    sandbox::HttpState state;
    sandbox::StopSignal stop;
    // Declared last on purpose of order: the server refers to state, which must be built before it
    // and destroyed after it.
    sandbox::HttpServer server;
};

// A negative policy leaves the attribute unset. The test is for zero and up because AlwaysNetwork
// itself has the value 0 and must still be set.
QNetworkRequest requestFor(const QString& url, int cachePolicy = -1)
{
    QNetworkRequest request{QUrl(url)};
    if (cachePolicy >= 0) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, cachePolicy);
    }
    return request;
}

// A view without a spinner and one whose spinner has stopped both count as not running, so a wait
// for the end of a load covers either case.
bool spinnerRunning(const QWidget* view)
{
    const ActivityIndicatorView* spinner = ViewDecorations::spinnerOf(view);
    return spinner && spinner->isAnimating();
}

class ImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These caches are shared by the whole process. Without emptying them, the entry counts
        // and request counts below would depend on which tests ran before.
        ViewImageCache::shared().removeAllObjects();
        ImageCache::shareInstance().removeAllCache();
        WebImageManager::shared().clearMemory();
        WebImageManager::shared().clearDisk();
    }
    // A new host for each test, so its request log starts empty.
    WebHost host;
};

TEST_F(ImagesTest, RequestCachesKeyByAddressAndHonourReloadPolicies)
{
    QImage red(2, 2, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // This address is never fetched; the test talks to the caches directly.
    const QString url = QStringLiteral("http://h/x.png");
    RequestImageCache* caches[] = {&ViewImageCache::shared(), &ZoomImageCache::shared(),
                                   &ImageCache::shareInstance()};
    for (RequestImageCache* cache : caches) {
        // Stored without a policy and found again with PreferCache, so the policy is no part of
        // the key. AlwaysNetwork gets nothing although the picture is there, which forces a new
        // load.
        cache->cacheImage(red, requestFor(url));
        EXPECT_FALSE(cache->cachedImageForRequest(requestFor(url)).isNull());
        EXPECT_FALSE(
            cache->cachedImageForRequest(requestFor(url, QNetworkRequest::PreferCache)).isNull());
        EXPECT_TRUE(
            cache->cachedImageForRequest(requestFor(url, QNetworkRequest::AlwaysNetwork)).isNull());
    }
    // The view extensions' caches ignore a missing picture; ImageCache stores what it gets.
    ViewImageCache::shared().cacheImage(QImage(), requestFor(url));
    // The red picture stored in the loop must still be found: the null one has not replaced it.
    EXPECT_FALSE(ViewImageCache::shared().cachedImageForRequest(requestFor(url)).isNull());
    ImageCache::shareInstance().removeCacheWithRequest(requestFor(url));
    EXPECT_TRUE(ImageCache::shareInstance().cachedImageForRequest(requestFor(url)).isNull());

    // Each bounded: the least recently used pictures go once the decoded bytes pass the
    // bound, with no memory warning.
    QImage big(1024, 1024, QImage::Format_ARGB32); // 4 MB decoded
    big.fill(Qt::blue);
    // One picture takes 1024 x 1024 x 4 = 4194304 bytes, so this is how many go into the bound.
    // The loop below runs to fits inclusive and stores one more, which forces out at least the
    // oldest, number 0, while the newest stays.
    const int fits = int(RequestImageCache::kDefaultCostLimit / big.sizeInBytes());
    for (RequestImageCache* cache : caches) {
        for (int i = 0; i <= fits; ++i) {
            cache->cacheImage(big, requestFor(QStringLiteral("http://h/%1").arg(i)));
        }
        EXPECT_LE(cache->totalCost(), RequestImageCache::kDefaultCostLimit);
        EXPECT_TRUE(cache->cachedImageForRequest(requestFor("http://h/0")).isNull());
        EXPECT_FALSE(
            cache->cachedImageForRequest(requestFor(QStringLiteral("http://h/%1").arg(fits)))
                .isNull());
    }

    Application::sharedApplication().simulateMemoryWarning();
    // The warning may reach the caches by way of the event loop, so the emptying is awaited.
    ASSERT_TRUE(waitUntil([&] {
        return ViewImageCache::shared().count() == 0 && ZoomImageCache::shared().count() == 0;
    }));
}

TEST_F(ImagesTest, ViewExtensionsLoadOnlyIntoImageViewsAndButtons)
{
    // A bare widget is neither an image view nor a button, so both loaders must leave it alone.
    QWidget plain;
    bool finished = false;
    ViewDecorations::sd_setNetworkImageURLString(&plain, host.store(png(Qt::red)), "x",
                                                 [&](QImage) { finished = true; });
    ViewDecorations::setNetworkImageURLString(&plain, host.store(png(Qt::red)), "x");
    // Time for a request or a callback to show up, without which the three checks below would
    // prove little.
    processEventsFor(50);
    EXPECT_FALSE(finished);
    // Not even a spinner may be added to a widget that cannot show the picture.
    EXPECT_TRUE(plain.children().isEmpty());
    EXPECT_TRUE(host.state.requests().isEmpty());
}

TEST_F(ImagesTest, PlatformLoaderFinishesWithPictureOrFallbackAndReusesOneSpinner)
{
    const QImage fallback = imageNamed("InternalMessage_sendpicture").toImage();
    // Were the fallback null, the comparison with a null result further down would pass for the
    // wrong reason.
    ASSERT_FALSE(fallback.isNull());
    ImageView view;
    view.resize(100, 100);
    const struct {
        QString url;
        bool loads;
    } cases[] = {{host.store(png(Qt::red)), true},
                 {host.base() + "/files/pics/none.png", false},
                 {QString(), false}};
    // The same view goes through a good address, a missing file and an empty address, so a spinner
    // added anew by each load would show in the count at the end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        QImage got;
        bool called = false;
        ViewDecorations::sd_setNetworkImageURLString(&view, c.url, "InternalMessage_sendpicture",
                                                     [&](QImage image) {
                                                         got = image;
                                                         called = true;
                                                     });
        // The callback writes to variables of this round, so the round waits for it before they go
        // out of scope.
        ASSERT_TRUE(waitUntil([&] { return called; }));
        EXPECT_FALSE(spinnerRunning(&view));
        if (c.loads) {
            EXPECT_EQ(got.pixelColor(0, 0), QColor(Qt::red));
            EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::red));
        } else {
            // On failure the callback still comes, with the fallback picture in place of a loaded
            // one.
            EXPECT_EQ(got, fallback);
        }
    }
    EXPECT_EQ(view.findChildren<ActivityIndicatorView*>().size(), 1);
}

TEST_F(ImagesTest, SelfLoadersCacheSuccessesAndKeepThePlaceholderOnFailure)
{
    const QString good = host.store(png(Qt::blue));
    // Stored as image/png like the good one, so the failure lies in decoding the body and not in
    // the content type.
    const QString bad = host.store("<html>no picture</html>");

    // The view extension's own loader (ViewImageCache).
    ImageView view;
    view.resize(80, 80);
    ViewDecorations::setNetworkImageURLString(&view, bad, "InternalMessage_sendpicture");
    EXPECT_TRUE(spinnerRunning(&view));
    ASSERT_TRUE(waitUntil([&] { return !spinnerRunning(&view); }));
    EXPECT_EQ(view.image(), imageNamed("InternalMessage_sendpicture").toImage());
    // A failed load leaves no entry, so a later request for that address is not answered with a
    // failure.
    EXPECT_EQ(ViewImageCache::shared().count(), 0);

    ViewDecorations::setNetworkImageURLString(&view, good, "InternalMessage_sendpicture");
    ASSERT_TRUE(waitUntil([&] { return view.image().pixelColor(0, 0) == QColor(Qt::blue); }));
    ImageView second;
    ViewDecorations::setNetworkImageURLString(&second, good, "InternalMessage_sendpicture");
    // No events have run since the call, so the picture can only have come from the cache; the
    // single request counted below confirms it.
    EXPECT_EQ(second.image().pixelColor(0, 0), QColor(Qt::blue)); // from the cache, at once
    EXPECT_EQ(host.requestsFor(good), 1);

    // The image view's own loader (ImageCache): finish gets none on failure, the picture on
    // success, and is not called for a cached picture.
    QImage placeholder(4, 4, QImage::Format_ARGB32);
    placeholder.fill(Qt::gray);
    int finishes = 0;
    QImage finished;
    // Captures by reference: the last picture and the number of calls are kept outside, where the
    // three loads below can be told apart.
    auto finish = [&](QImage image) {
        ++finishes;
        finished = image;
    };
    // On failure finish is called with a null picture while the view goes on showing the
    // placeholder.
    ImageViewLoader::setImageWithURL(&view, QUrl(bad), placeholder, finish);
    ASSERT_TRUE(waitUntil([&] { return finishes == 1; }));
    EXPECT_TRUE(finished.isNull());
    EXPECT_EQ(view.image(), placeholder);
    // The address is already in ViewImageCache, but this loader uses ImageCache, so the picture is
    // loaded afresh and finish is called.
    ImageViewLoader::setImageWithURL(&view, QUrl(good), placeholder, finish);
    ASSERT_TRUE(waitUntil([&] { return finishes == 2; }));
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::blue));
    ImageViewLoader::setImageWithURL(&second, QUrl(good), placeholder, finish);
    EXPECT_EQ(second.image().pixelColor(0, 0), QColor(Qt::blue));
    // Lets a late call of finish arrive, so that the count of 2 shows the cached case made none.
    processEventsFor(20);
    EXPECT_EQ(finishes, 2);
}

TEST_F(ImagesTest, SelfLoaderNeverShowsAnOlderAddressOrTouchesADeletedView)
{
    ImageView view;
    const QString first = host.store(png(Qt::red));
    const QString second = host.store(png(Qt::green));
    // No events run between these calls, so the first load is still under way when the second
    // address replaces it.
    ViewDecorations::setNetworkImageURLString(&view, first, "InternalMessage_sendpicture");
    ViewDecorations::setNetworkImageURLString(&view, second, "InternalMessage_sendpicture");
    // Asks for the first address too and is destroyed before the reply, which must then not reach
    // the deleted view.
    auto gone = std::make_unique<ImageView>();
    ViewDecorations::setNetworkImageURLString(gone.get(), first, "InternalMessage_sendpicture");
    gone.reset();
    // By now nobody wants the red picture, yet it is still cached on arrival. Two entries
    // therefore prove that the late reply has been handled, which makes the colour check below
    // meaningful.
    ASSERT_TRUE(waitUntil([&] { return ViewImageCache::shared().count() == 2; }));
    processEventsFor(20);
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::green));

    // The image view's own loader alike; and a view moved on to no address at all stops the
    // spinner of the load it dropped and keeps the placeholder.
    QImage placeholder(4, 4, QImage::Format_ARGB32);
    placeholder.fill(Qt::gray);
    ImageView custom;
    custom.resize(60, 60);
    ImageViewLoader::setImageWithURL(&custom, QUrl(first), placeholder);
    ImageViewLoader::setImageWithURL(&custom, QUrl(second), placeholder);
    ImageView emptied;
    emptied.resize(60, 60);
    ImageViewLoader::setImageWithURL(&emptied, QUrl(first), placeholder);
    ImageViewLoader::setImageWithURL(&emptied, QUrl(), placeholder);
    // Checked at once: setting the empty address must stop the spinner itself, without waiting for
    // the dropped load to end.
    EXPECT_FALSE(spinnerRunning(&emptied));
    // As above, both pictures in the cache mean that the dropped loads have finished as well.
    ASSERT_TRUE(waitUntil([&] { return ImageCache::shareInstance().count() == 2; }));
    processEventsFor(20);
    EXPECT_EQ(custom.image().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(emptied.image(), placeholder);
    EXPECT_FALSE(spinnerRunning(&emptied));
}

TEST_F(ImagesTest, NoDataPictureFollowsTheListAndTheFooter)
{
    TableView table;
    table.resize(300, 400);
    table.setRefreshFooter(RefreshControl::footer([] {}));
    // Called twice for an empty list, to show that a second call does not stack another picture on
    // the first.
    ViewDecorations::showNoDataImageViewWithData(&table, {});
    ViewDecorations::showNoDataImageViewWithData(&table, {});
    // The children are counted by tag because noDataImageView returns a single widget and would
    // hide a duplicate.
    int pictures = 0;
    for (QObject* child : table.children()) {
        pictures += child->property("tag").toInt() == ViewDecorations::kNoDataImageTag ? 1 : 0;
    }
    EXPECT_EQ(pictures, 1);
    QWidget* picture = ViewDecorations::noDataImageView(&table);
    ASSERT_TRUE(picture);
    // The height is 150 x 547 / 500 = 164 rounded; the margins are (300-150)/2 = 75 and
    // (400-164)/2 = 118.
    EXPECT_EQ(picture->geometry(), QRect(75, 118, 150, 164)); // 150 wide, 500:547, centred
    EXPECT_TRUE(table.refreshFooter()->isHidden());

    // One entry is enough to remove the picture and bring the footer back. isHidden reads the
    // explicit flag, so it works on a table that was never shown.
    ViewDecorations::showNoDataImageViewWithData(&table, {1});
    EXPECT_FALSE(ViewDecorations::noDataImageView(&table));
    EXPECT_FALSE(table.refreshFooter()->isHidden());
}

TEST_F(ImagesTest, ShadowAndOwningScreen)
{
    ViewController screen;
    // A plain widget sits between the inner one and the screen, so the search has to climb more
    // than one parent.
    auto* inner = new QWidget(new QWidget(&screen));
    EXPECT_EQ(ViewDecorations::findViewController(inner), &screen);
    QWidget orphan;
    EXPECT_EQ(ViewDecorations::findViewController(&orphan), nullptr);

    ViewDecorations::setShadow(inner);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(inner->graphicsEffect());
    ASSERT_TRUE(shadow);
    // Compared with a tolerance, because colour channels are stored as integers and 0.4 need not
    // come back exactly.
    EXPECT_NEAR(shadow->color().alphaF(), 0.4, 0.01);
    EXPECT_EQ(inner->property("cornerRadius").toDouble(), 2.0);
}

TEST_F(ImagesTest, ImageGridRowsHeightAndTaps)
{
    QStringList urls;
    for (int i = 0; i < 5; ++i) {
        urls << host.store(png(Qt::red));
    }
    // Four thumbs fit a row at width 400 and each row is 100 high: five pictures need two rows,
    // 200; capped at four they need one, 100; capped at none the height is 0.
    const struct {
        int max;
        float height;
        int thumbs;
    } cases[] = {{9, 200, 5}, {4, 100, 4}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        PictureGridView grid;
        // Starts at -1 so that a reported height of 0 can be told from a block that was never
        // called.
        float reported = -1;
        grid.setHeightBlock([&](float h) { reported = h; });
        grid.addImageNames(urls, c.max, 400);
        EXPECT_EQ(reported, c.height);
        EXPECT_EQ(grid.height(), int(c.height));
        EXPECT_EQ(grid.findChildren<ImageView*>(QString(), Qt::FindDirectChildrenOnly).size(),
                  c.thumbs);
    }

    PictureGridView grid;
    grid.setIsCanProcessImage(true);
    int tapped = -1;
    grid.setProcessImage([&](int index) { tapped = index; });
    grid.addImageNames(urls, 9, 400);
    // Index 4 is the fifth picture and so opens the second row, at x 0 and y 100. A thumb is 90
    // wide in a 100 step.
    EXPECT_EQ(grid.findChild<ImageView*>("thumb4")->geometry(), QRect(0, 100, 90, 90));
    // Taps arrive through the cover button of each thumb, and the reported index counts from zero.
    grid.findChild<QPushButton*>("cover3")->click();
    EXPECT_EQ(tapped, 3);
    grid.addImageNames({}, 9, 400); // an empty list leaves the grid as it was
    EXPECT_EQ(grid.findChildren<ImageView*>(QString(), Qt::FindDirectChildrenOnly).size(), 5);
}

TEST_F(ImagesTest, StatusButtonStates)
{
    SendStateButton* button = SendStateButton::buttonWithType();
    // The factory returns a raw pointer and no parent is given, so the test takes ownership.
    std::unique_ptr<SendStateButton> owner(button);
    button->setFrame(QRect(0, 0, 40, 40));
    EXPECT_TRUE(button->spinner()->isAnimating());
    EXPECT_EQ(button->spinner()->y(), (40 - button->spinner()->height()) / 2);
    button->setStateType(SendStateButton::Failed);
    EXPECT_FALSE(button->spinner()->isVisible() && button->spinner()->isAnimating());
    // The failed state brings a picture; going back to Sending must take it away again as well as
    // restart the spinner.
    EXPECT_FALSE(button->imageForState(Button::ControlState::Normal).isNull());
    button->setStateType(SendStateButton::Sending);
    EXPECT_TRUE(button->spinner()->isAnimating());
    EXPECT_TRUE(button->imageForState(Button::ControlState::Normal).isNull());
    // A value other than the two states used above: the spinner that Sending started must still be
    // running.
    button->setStateType(7);
    EXPECT_TRUE(button->spinner()->isAnimating());
}

TEST_F(ImagesTest, CopyButtonCopiesPictureBeforeTitle)
{
    CopyButton button;
    button.setTitle("号码 123");
    button.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("号码 123"));
    QPixmap picture(6, 6);
    picture.fill(Qt::red);
    // The title is still set, so this shows that a picture takes precedence over it when both are
    // there.
    button.setImage(picture);
    button.copy();
    EXPECT_EQ(QApplication::clipboard()->image().pixelColor(0, 0), QColor(Qt::red));
    // Returns while the menu is open, so it can be examined here and has to be closed by hand.
    button.showCopyMenu();
    ASSERT_TRUE(button.copyMenu());
    EXPECT_EQ(button.copyMenu()->actions().size(), 1);
    button.copyMenu()->close();
}

// The chat's list makes its rows see-through with a style sheet; the menu of a bubble in it is
// a window of its own and is drawn as a plain menu, not left unpainted (a black box on X).
TEST_F(ImagesTest, CopyMenuOfAButtonInASeeThroughListIsPainted)
{
    QWidget list;
    // A style sheet without a selector also applies to the widget's descendants, which is how it
    // can reach the button's menu.
    list.setStyleSheet(QStringLiteral("background: transparent;"));
    list.resize(200, 100);
    auto* button = new CopyButton(&list);
    button->setGeometry(10, 10, 120, 40);
    button->setTitle(QStringLiteral("明天上午开放日"));
    list.show();
    button->showCopyMenu();
    QMenu* menu = button->copyMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    const QImage drawn = menu->grab().toImage();
    ASSERT_FALSE(drawn.isNull());
    // Beside the item's text: the menu's own light background.
    const QColor background = drawn.pixelColor(2, drawn.height() / 2);
    EXPECT_EQ(background.alpha(), 255);
    // Lightness runs from 0 for black to 255 for white, so 200 separates a light menu from an
    // unpainted one.
    EXPECT_GT(background.lightness(), 200) << background.name().toStdString();
    menu->close();
    // The menu goes with its button.
    QPointer<QMenu> gone = menu;
    delete button;
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ImagesTest, FixedLayoutsOfButtonsCellsAndTables)
{
    DataButton gg;
    gg.resize(200, 50);
    // The value is the margin above and below the picture: 50 - 2 x 5 leaves a square of 40. The
    // title begins at 55 and takes the remaining 145 of the 200. With the second constructor
    // argument true the margin is 0.
    EXPECT_EQ(gg.piancha(), 5.0f);
    EXPECT_EQ(gg.imageRect(), QRect(0, 5, 40, 40));
    EXPECT_EQ(gg.titleRect(), QRect(55, 5, 145, 40));
    EXPECT_EQ(DataButton(nullptr, true).piancha(), 0.0f);

    QWidget frame;
    frame.setGeometry(10, 20, 30, 40);
    // Changes the width alone; position and height must stay. Moving the centre afterwards
    // likewise goes by the height of 40.
    ViewExtension::setWidth(&frame, 99);
    EXPECT_EQ(frame.geometry(), QRect(10, 20, 99, 40));
    ViewExtension::setCenterY(&frame, 100);
    EXPECT_EQ(ViewExtension::centerY(&frame), 100.0f);

    CheckMarkRowCell cell(QString(), QSize(320, 44));
    // An empty text is replaced by a default, so the label is never blank.
    EXPECT_EQ(cell.dataLabel()->text(), QStringLiteral("0000"));
    // QImage is a value, so this keeps the unchecked picture for comparison after the cell has
    // changed its own.
    const QImage off = cell.checkImageView()->image();
    cell.setIsChoosed(true);
    EXPECT_TRUE(cell.isChoosed());
    EXPECT_NE(cell.checkImageView()->image(), off);
    EXPECT_EQ(cell.checkImageView()->image(), imageNamed("All_check_flag_on").toImage());

    NoDataTableView table;
    // The table is built in code here, so the step that loading from a nib would trigger is called
    // by hand before the picture is asked for.
    table.awakeFromNib();
    ASSERT_TRUE(table.noInfoImgView());
    // The picture stays in place and is only shown or hidden as the data changes, unlike the one
    // from ViewDecorations, which is no longer found once there is data.
    table.setShowDataSource({});
    EXPECT_FALSE(table.noInfoImgView()->isHidden());
    table.setShowDataSource({1, 2});
    EXPECT_TRUE(table.noInfoImgView()->isHidden());
}

} // namespace
