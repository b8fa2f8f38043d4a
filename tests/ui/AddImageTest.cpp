// The attach strip (rows of four, height reports, limits, camera, preview zoom and delete,
// pictures given by address) and the album picker's album list, grid and selection rule, over
// a temporary pictures folder.
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/Button.h"
#include "platform/CameraPicker.h"
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"
#include "support/Lookup.h"
#include "support/TestSupport.h"
#include "ui/AddImageScrollView.h"
#include "ui/AlbumGridRowCell.h"
#include "ui/AlbumGridScreen.h"
#include "ui/AlbumListScreen.h"
#include "ui/AlbumPicker.h"
#include "ui/AlbumThumbnailView.h"
#include "ui/PictureStripView.h"
#include "uicore/AlertPresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{

// One call of the strip's height block, kept as the height and the number of pictures, so a test
// can check both the values and how often the strip reported.
struct Report {
    qreal height;
    int count;
};

// Collects what the strip tells its delegate. The block set in SetUp collects into a separate
// list, so the two ways of reporting can be checked against each other.
class Delegate : public PictureStripViewDelegate
{
public:
    void pictureStripHeightChanged(PictureStripView*, qreal height, const QVariantList& images,
                                   const QVariantList&) override
    {
        heights.append(height);
        counts.append(int(images.size()));
    }
    QList<qreal> heights;
    QList<int> counts;
};

// A flat colour lets any single pixel identify the picture later. The 30 x 20 shape also matters:
// the preview test relies on a picture wider than it is high.
QImage colored(QColor color)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

class AddImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // without its folder.
        ASSERT_TRUE(pictures.isValid());
        // The variable belongs to the whole process, not to this fixture, which is why TearDown
        // unsets it.
        qputenv("LUMAPOST_PICTURES", pictures.path().toUtf8());
        ViewController::setAnimationsEnabled(false);
        screen = new ViewController;
        window.setRootViewController(screen);
        strip = new PictureStripView(screen);
        // The width of 300 fixes the numbers the tests expect: four columns of 300 / 4 = 75 each,
        // holding a thumbnail of 65 and 10 of spacing.
        strip->setGeometry(0, 100, 300, 200);
        strip->setDelegate(&delegate);
        strip->setBlockHeight(
            [this](qreal height, const QVariantList& images, const QVariantList& names) {
                reports.append({height, int(images.size())});
                EXPECT_EQ(images.size(), names.size());
            });
        window.show();
    }
    // The alerts, the camera overrides, the animation switch and the environment variable all
    // outlive the fixture; whatever is not put back here would reach the next test. Passing
    // std::nullopt removes an override rather than setting one.
    void TearDown() override
    {
        AlertPresenter::shareInstance().removeAllObject();
        CameraPicker::setImageForTesting(std::nullopt);
        CameraPicker::setCameraAvailableForTesting(std::nullopt);
        ViewController::setAnimationsEnabled(true);
        qunsetenv("LUMAPOST_PICTURES");
    }

    // QImage::save picks the format from the suffix of the name, so the caller chooses the file
    // type through it. The assertion ends only this helper; the calling test carries on after a
    // failure.
    void writeImage(const QString& album, const QString& name, QColor color = Qt::red)
    {
        QDir(pictures.path()).mkpath(album);
        ASSERT_TRUE(colored(color).save(QDir(pictures.path()).filePath(album + "/" + name)));
    }
    // Makes a file of an exact length with no picture data in it. That suits rules which look at
    // size or suffix, but such a file cannot be decoded as an image.
    void writeBytes(const QString& album, const QString& name, qint64 bytes)
    {
        QDir(pictures.path()).mkpath(album);
        QFile file(QDir(pictures.path()).filePath(album + "/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(bytes));
    }
    void addCameraPhotos(int n)
    {
        // Each photo gets its own hue, 50 degrees apart. Hues must stay below 360, so n may be at
        // most 8 (7 * 50 = 350).
        for (int k = 0; k < n; ++k)
            strip->imagePickerController(colored(QColor::fromHsv(k * 50, 255, 255)));
    }
    // Takes the first alert's text and then clears all alerts, so the next call sees only new
    // ones. A timeout gives a null string, which fails against any expected message.
    QString waitForAlert()
    {
        if (!waitUntil([] { return !AlertPresenter::shareInstance().alertViews().isEmpty(); }))
            return {};
        const QString text = AlertPresenter::shareInstance().alertViews().first()->text();
        AlertPresenter::shareInstance().removeAllObject();
        return text;
    }
    // Opens the album picker through the action sheet, on its album list.
    AlbumListScreen* openAlbumList()
    {
        strip->openImagePickerOrCamera();
        auto* sheet = window.findChild<ActionSheet*>();
        if (!sheet)
            return nullptr;
        EXPECT_EQ(sheet->title(), "请选择");
        EXPECT_EQ(sheet->buttonTitleAtIndex(0), "相册");
        EXPECT_EQ(sheet->buttonTitleAtIndex(1), "拍照");
        // Button 0 is the album choice. The picker is read straight after this call, so the
        // dismissal is made without animation.
        sheet->dismissWithClickedButtonIndex(0, false);
        AlbumPicker* picker = strip->assetPicker();
        // ASSERT macros need a void function, so failures here come back as nullptr and the
        // callers assert on the result.
        if (!picker || screen->presentedViewController() != picker)
            return nullptr;
        return qobject_cast<AlbumListScreen*>(picker->viewControllers()[0]);
    }
    // The grid of the album list's first album.
    AlbumGridScreen* openFirstAlbum()
    {
        AlbumListScreen* groups = openAlbumList();
        if (!groups)
            return nullptr;
        // Reloading explicitly fills the groups before openGroup(0) needs one, instead of
        // depending on when the list loads by itself.
        groups->reloadGroups();
        groups->openGroup(0);
        return qobject_cast<AlbumGridScreen*>(strip->assetPicker()->topViewController());
    }

    // Declared before the window and therefore destroyed after it, so the folder exists for as
    // long as the window does.
    QTemporaryDir pictures;
    AppWindow window;
    ViewController* screen = nullptr;
    PictureStripView* strip = nullptr;
    Delegate delegate;
    QList<Report> reports;
};

TEST_F(AddImageTest, ThumbnailsFillRowsOfFourAndEveryChangeReportsTheHeight)
{
    struct Case {
        int pictures;
        qreal height;
    };
    // A row takes 75 and the strip adds 10: one to four pictures give 75 + 10 = 85, and the fifth
    // starts a second row, 2 * 75 + 10 = 160.
    const Case cases[] = {{1, 85}, {4, 85}, {5, 160}};
    for (const Case& c : cases) {
        strip->setImageData({});
        // Emptying the strip reports a height too, so the list is cleared after it; the count
        // below then covers the added photos alone.
        reports.clear();
        addCameraPhotos(c.pictures);
        ASSERT_EQ(reports.size(), c.pictures);
        EXPECT_EQ(reports.last().height, c.height) << c.pictures;
        EXPECT_EQ(delegate.heights.last(), c.height);
    }
    // Columns start at 5 + 75 * column. Picture 4 wraps to column 0 of the second row, at y = 10 +
    // 75 = 85.
    const int xs[] = {5, 80, 155, 230};
    for (int p = 0; p < 5; ++p) {
        QWidget* thumb = strip->viewWithTag(PictureStripView::kThumbnailTag + p);
        ASSERT_NE(thumb, nullptr);
        EXPECT_EQ(thumb->geometry(), QRect(xs[p % 4], p < 4 ? 10 : 85, 65, 65)) << p;
        // Each thumbnail has a button of the same size over the same place, found by the same
        // offset from its own base tag.
        QWidget* button = strip->viewWithTag(PictureStripView::kButtonTag + p);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->geometry(), thumb->geometry());
    }
    const QVariantList names = strip->imageNameArray();
    EXPECT_EQ(names.first().toString(), "第1张图片");
    EXPECT_EQ(names.last().toString(), "第5张图片");
    // Clearing reports 0 at once.
    strip->setImageData({});
    EXPECT_EQ(reports.last().height, 0);
}

TEST_F(AddImageTest, FivePicturesOnlyShowTheLimitAndTheCameraNeedsACamera)
{
    CameraPicker::setCameraAvailableForTesting(false);
    strip->openCamera();
    EXPECT_EQ(waitForAlert(), "未检测到摄像头");
    EXPECT_TRUE(strip->imageArray().isEmpty());

    // The "no camera" override has to go before the camera route is tried; the test image then
    // stands for the photo taken.
    CameraPicker::setCameraAvailableForTesting(std::nullopt);
    CameraPicker::setImageForTesting(colored(Qt::blue));
    addCameraPhotos(2);
    strip->openImagePickerOrCamera();
    auto* sheet = window.findChild<ActionSheet*>();
    ASSERT_NE(sheet, nullptr);
    sheet->dismissWithClickedButtonIndex(1, false);
    ASSERT_TRUE(waitUntil([&] { return strip->imageArray().size() == 3; }));
    EXPECT_EQ(strip->imageNameArray().last().toString(), "第3张图片");
    EXPECT_EQ(strip->imageArray().last().value<QImage>().pixel(0, 0), QColor(Qt::blue).rgb());

    // Two photos, one from the camera and these two make five, the limit.
    addCameraPhotos(2);
    // A dismissed sheet may still be waiting for its deferred deletion. Flushing it here keeps the
    // findChild below from finding the earlier sheet instead of a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    strip->openImagePickerOrCamera();
    EXPECT_EQ(waitForAlert(), "最多只能选取5张图片");
    EXPECT_EQ(window.findChild<ActionSheet*>(), nullptr);
    EXPECT_EQ(strip->imageArray().size(), 5);
}

// With no pictures folder, or only albums without pictures, the album list says there is
// nothing, as the other lists do, rather than standing empty; a picture brings its album back.
TEST_F(AddImageTest, AnAlbumListWithoutPicturesShowsTheNoDataPicture)
{
    qputenv("LUMAPOST_PICTURES", QDir(pictures.path()).filePath("missing").toUtf8());
    AlbumListScreen* groups = openAlbumList();
    ASSERT_TRUE(groups);
    auto* nothing = testsupport::child<QWidget*>(groups, QStringLiteral("noDataImageView"));
    // A child widget counts as visible only when its ancestors are, so the screen must be showing
    // before the picture's visibility means anything.
    ASSERT_TRUE(waitUntil([&] { return groups->isVisible(); }));
    EXPECT_TRUE(nothing->isVisible());

    qputenv("LUMAPOST_PICTURES", pictures.path().toUtf8());
    QDir(pictures.path()).mkpath("空相册");
    groups->reloadGroups();
    EXPECT_TRUE(groups->groups().isEmpty());
    EXPECT_TRUE(nothing->isVisible());

    // The empty album is still in the folder, so a size of one also shows that it is left out of
    // the list.
    writeImage("假期", "a.png");
    groups->reloadGroups();
    EXPECT_EQ(groups->groups().size(), 1);
    EXPECT_FALSE(nothing->isVisible());
}

TEST_F(AddImageTest, AlbumGridCentresTheShortRowAndCountsPhotosAndVideos)
{
    for (int k = 0; k < 7; ++k)
        writeImage("Album", QString("p%1.jpg").arg(k));
    writeBytes("Album", "movie.mp4", 100); // the strip's picker lists photos only
    addCameraPhotos(3);

    AlbumGridScreen* grid = openFirstAlbum();
    ASSERT_NE(grid, nullptr);
    AlbumPicker* picker = grid->picker();
    // The picker is offered only what the strip has room for: 5 - 3 = 2.
    EXPECT_EQ(picker->maximumNumberOfSelection, 2);
    EXPECT_EQ(picker->maximumSizeOfSelection, 6);
    EXPECT_EQ(picker->assetsFilter, AssetsFilter::AllPhotos);
    EXPECT_FALSE(picker->showEmptyGroups);

    // unFirst turning true is the sign these tests wait for before they read the grid's assets.
    ASSERT_TRUE(waitUntil([&] { return grid->unFirst; }));
    EXPECT_EQ(grid->title(), "Album");
    EXPECT_EQ(grid->columns, 4);
    EXPECT_EQ(grid->assets.size(), 7);
    EXPECT_EQ(grid->footerText(), "7 张照片");
    TableView* table = grid->tableView();
    // Seven photos in four columns fill two rows, and the count text takes a third.
    EXPECT_EQ(table->numberOfRows(0), 3);
    table->scrollToRow({0, 0}, TableView::ScrollPosition::Top, false);
    auto* row = qobject_cast<AlbumGridRowCell*>(table->cellForRow({0, 1}));
    ASSERT_NE(row, nullptr);
    QList<AlbumThumbnailView*> shown;
    for (AlbumThumbnailView* view : row->assetViews())
        if (view->isVisible())
            shown.append(view);
    ASSERT_EQ(shown.size(), 3);
    // The three thumbnails of 78 with two gaps of 2 take 238, and the rest is split evenly. A
    // table 320 wide, for example, would give (320 - 238) / 2 = 41.
    const qreal left = (table->width() - 3 * 78 - 2 * 2) / 2.0;
    EXPECT_EQ(shown[0]->x(), qRound(left));
    EXPECT_EQ(shown[1]->x() - shown[0]->x(), 80);

    // The other mixes of the count row.
    grid->numberOfVideos = 2;
    // The text is worked out from the two counters at each call, so setting them directly is
    // enough; no video files are needed.
    EXPECT_EQ(grid->footerText(), "7 张照片, 2 部视频");
    grid->numberOfPhotos = 0;
    EXPECT_EQ(grid->footerText(), "2 部视频");
}

TEST_F(AddImageTest, SelectionRuleRefusesLargeAndForeignPicturesAndStopsAtTheMaximum)
{
    const qint64 mb = 1048576;
    // The prefixes a to e give the files the indices 0 to 4 that the cases use. The first two sit
    // on either side of the size limit: 6291456 bytes is refused, 6291455 accepted.
    writeBytes("Album", "a_exact.jpg", 6 * mb);
    writeBytes("Album", "b_below.jpg", 6 * mb - 1);
    writeImage("Album", "c.png");
    writeBytes("Album", "d.webp", 2048);
    writeImage("Album", "e.bmp");
    addCameraPhotos(3);
    AlbumGridScreen* grid = openFirstAlbum();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(waitUntil([&] { return grid->unFirst; }));
    ASSERT_EQ(grid->assets.size(), 5);
    const QList<Asset> assets = grid->assets;

    struct Case {
        int asset;
        bool accepted;
        QString message;
    };
    // The order counts, since accepted pictures stay selected. The webp file comes while one place
    // is still free, because a full selection refuses silently and would hide its message.
    const Case cases[] = {
        {0, false, "该张图片过大，无法选择!"},
        {1, true, {}},
        {3, false, "图片格式不符合要求，无法选择"},
        {2, true, {}},
        {4, false, {}}, // two already chosen: the maximum refuses without a word
    };
    for (const Case& c : cases) {
        // Asking does not select; the selection changes only through didSelectAsset below, called
        // when the answer was yes.
        const bool answer = grid->shouldSelectAsset(assets[c.asset]);
        EXPECT_EQ(answer, c.accepted) << c.asset;
        // A silent case has no alert to wait for, so the event loop runs briefly to let an
        // unwanted one appear before the emptiness check.
        if (c.message.isEmpty())
            processEventsFor(20);
        EXPECT_EQ(c.message.isEmpty() ? QString() : waitForAlert(), c.message) << c.asset;
        EXPECT_TRUE(AlertPresenter::shareInstance().alertViews().isEmpty());
        if (answer)
            grid->didSelectAsset(assets[c.asset]);
        if (c.asset == 1) {
            EXPECT_EQ(grid->title(), "最多选择 2 张");
            EXPECT_EQ(grid->finishButtonTitle(), "完成(1)");
        }
    }
    EXPECT_EQ(grid->finishButtonTitle(), "完成(2)");
    EXPECT_EQ(grid->picker()->indexPathsForSelectedItems.size(), 2);

    // A tap on a selected thumbnail always deselects; none left brings the album's name back.
    AlbumThumbnailView view(grid);
    // Bound as already selected, so the first toggle takes the picture out without asking the
    // rule.
    view.bind(assets[1], true);
    view.toggleSelection();
    grid->didDeselectAsset(assets[2]);
    EXPECT_TRUE(grid->indexPathsForSelectedItems.isEmpty());
    EXPECT_EQ(grid->title(), "Album");
    EXPECT_EQ(grid->finishButtonTitle(), "完成");
    view.toggleSelection(); // selects again through the rule
    EXPECT_EQ(grid->indexPathsForSelectedItems, QList<Asset>{assets[1]});
}

TEST_F(AddImageTest, FinishingAddsTheAlbumPicturesInSelectionOrderAndClosesThePicker)
{
    writeImage("Album", "a.png", Qt::red);
    writeImage("Album", "b.png", Qt::green);
    AlbumGridScreen* grid = openFirstAlbum();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(waitUntil([&] { return grid->unFirst; }));
    // QPointer becomes null when the picker is destroyed, which lets the end of the test prove it
    // is not kept alive.
    QPointer<AlbumPicker> picker = grid->picker();
    // Chosen against the album order, b.png before a.png, so a green first picture proves that
    // selection order wins.
    grid->didSelectAsset(grid->assets[1]);
    grid->didSelectAsset(grid->assets[0]);
    reports.clear();
    grid->finishPickingAssets();

    ASSERT_EQ(strip->imageArray().size(), 2);
    EXPECT_EQ(strip->imageArray()[0].value<QImage>().pixel(0, 0), QColor(Qt::green).rgb());
    // An album picture is named by its file address, unlike a camera photo, which gets a numbered
    // text.
    EXPECT_EQ(strip->imageNameArray()[0].toUrl(),
              QUrl::fromLocalFile(QDir(pictures.path()).filePath("Album/b.png")));
    // Both pictures arrive in one change, so there is a single report, not one per picture.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].height, 85);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(waitUntil([&] {
        // Deferred deletions are not carried out by every nested event loop, so they are sent by
        // hand on each poll.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return picker.isNull();
    }));
}

TEST_F(AddImageTest, PreviewZoomsByDoubleTapsAndDeletesThePictureItShows)
{
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
    for (const QColor& color : colors)
        strip->imagePickerController(colored(color));
    ASSERT_EQ(reports.last().height, 160);

    strip->showImage(strip->viewWithTag(PictureStripView::kButtonTag + 1));
    ASSERT_TRUE(strip->isPreviewShown());
    EXPECT_EQ(strip->showImageView()->geometry(), window.rect());
    // The delete button carries the index of the shown picture in its tag, here 1 for the second
    // picture.
    EXPECT_EQ(strip->deleButton()->property("tag").toInt(), PictureStripView::kDeleteTag + 1);
    EXPECT_EQ(strip->deleButton()->geometry(),
              QRect(20, window.height() - 70 + 15, window.width() - 40, 40));
    EXPECT_EQ(strip->previewImageView()->image().pixel(0, 0), QColor(Qt::green).rgb());
    // 30 x 20 fitted into the window's width, centred in the scroll view.
    const int B = window.height() - 70;
    const QRect shown = strip->previewImageView()->geometry();
    EXPECT_EQ(shown.width(), window.width());
    EXPECT_NEAR(shown.center().y(), B / 2, 1);

    // Double taps step from zoom 1 to 2.5, then 5, and then back to 1.
    const qreal expected[] = {2.5, 5, 1};
    for (qreal scale : expected) {
        strip->TapsAction(2);
        EXPECT_DOUBLE_EQ(strip->scrollView()->zoomScale(), scale);
        // A picture narrower than the view in height stays centred vertically.
        const QRect now = strip->previewImageView()->geometry();
        // Once the zoomed picture is taller than the scroll area it has to scroll, so centring is
        // checked only below that height.
        if (now.height() < B) {
            EXPECT_NEAR(now.center().y(), B / 2, 1);
        }
    }

    reports.clear();
    strip->deleImage();
    EXPECT_FALSE(strip->isPreviewShown());
    ASSERT_EQ(strip->imageArray().size(), 4);
    EXPECT_EQ(strip->imageArray()[1].value<QImage>().pixel(0, 0), QColor(Qt::blue).rgb());
    // Names are not renumbered: with the second picture gone, the third moves to index 1 and keeps
    // its name.
    EXPECT_EQ(strip->imageNameArray()[1].toString(), "第3张图片");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].height, 85);

    // The next preview starts at zoom 1 again; a single tap closes it.
    strip->showImage(strip->viewWithTag(PictureStripView::kButtonTag + 0));
    EXPECT_EQ(strip->scrollView()->zoomScale(), 1);
    strip->TapsAction(1);
    EXPECT_FALSE(strip->isPreviewShown());
}

TEST_F(AddImageTest, AddressesReportAnEstimateAtOnceAndTheExactHeightAfterLoading)
{
    strip->setImageNames("");
    EXPECT_TRUE(reports.isEmpty());
    // Nothing listens on port 9 of loopback: each load fails quickly to the placeholder.
    strip->setImageNames("http://127.0.0.1:9/a/one.jpg,,http://127.0.0.1:9/b/two.jpg,"
                         "http://127.0.0.1:9/three.png");
    ASSERT_FALSE(reports.isEmpty());
    // The first report comes before any picture has loaded and is an estimate, 75 + 5 = 80; the
    // exact height of one row is 85.
    EXPECT_EQ(reports[0].height, 300 / 4.0 + 5);
    // Each name is the last part of its address, and the empty entry between the two commas is
    // dropped, leaving three.
    EXPECT_EQ(strip->imageNameArray(), (QVariantList{"one.jpg", "two.jpg", "three.png"}));
    ASSERT_TRUE(waitUntil([&] { return reports.size() >= 2; }, 10000));
    EXPECT_EQ(reports.last().height, 85);
    // Three loads end but only one further report follows, so the exact height is not reported per
    // picture.
    EXPECT_EQ(reports.size(), 2);
    // Failed loads keep the placeholder picture in place of the address.
    for (const QVariant& entry : strip->imageArray()) {
        // The type is checked first because a QVariant still holding an address would not be a
        // picture at all.
        ASSERT_EQ(entry.typeId(), QMetaType::QImage);
        EXPECT_FALSE(entry.value<QImage>().isNull());
    }
}

} // namespace
