// The photo library over a pictures folder (albums, asset types and sizes, saving) and the
// camera layer's testing hook.
#include "platform/PhotoLibrary.h"
#include "platform/CameraPicker.h"
#include "support/Lookup.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCameraDevice>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QMediaDevices>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::waitUntil;

namespace
{

// Points the shared library at a temporary folder through LUMAPOST_PICTURES. GoogleTest builds a
// new fixture for each test, so the albums one test writes are not seen by the next, although
// PhotoLibrary::shared() is used throughout.
class PhotoLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test writes pictures
        // without a folder of its own.
        ASSERT_TRUE(dir.isValid());
        qputenv("LUMAPOST_PICTURES", dir.path().toUtf8());
    }
    // Runs before dir is destroyed, so the variable does not go on naming a deleted folder for
    // later tests in the process.
    void TearDown() override { qunsetenv("LUMAPOST_PICTURES"); }

    // The suffix of name picks the file format, as save() is given none. An album of "." puts the
    // picture into the root folder itself.
    QString writeImage(const QString& album, const QString& name, QColor color = Qt::red,
                       QSize size = {40, 30})
    {
        QDir(dir.path()).mkpath(album);
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = QDir(dir.path()).filePath(album + "/" + name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The file chooser once it shows; null when none shows.
    static QFileDialog* shownChooser()
    {
        QFileDialog* chooser = nullptr;
        // A timeout is not reported here; it leaves chooser null, so callers must check the
        // pointer before using it.
        waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(widget);
                    dialog && dialog->isVisible())
                    chooser = dialog;
            return chooser != nullptr;
        });
        return chooser;
    }
    // The content is only the letter x repeated, so such a file can be told apart by its extension
    // and its size but cannot be decoded. The file is closed as the function returns, so the full
    // size is on disk when the caller gets the path.
    QString writeBytes(const QString& album, const QString& name, qint64 bytes)
    {
        QDir(dir.path()).mkpath(album);
        const QString path = QDir(dir.path()).filePath(album + "/" + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(PhotoLibraryTest, AlbumsAreSubfoldersWithSavedPhotosFirstAndAssetsByExtension)
{
    writeImage("Beach", "b.png");
    writeImage("Beach", "a.jpg");
    // The upper-case suffix checks that a video is recognised whatever the case of its extension.
    writeBytes("Beach", "clip.MP4", 1234);
    writeBytes("Beach", "notes.txt", 10);
    writeImage(PhotoLibrary::savedPhotosAlbumName(), "IMG_1.jpg");
    QDir(dir.path()).mkpath("Zoo");
    writeImage(".", "loose.jpg"); // files of the root folder belong to no album

    PhotoLibrary& library = PhotoLibrary::shared();
    EXPECT_EQ(library.rootPath(), QDir(dir.path()).absolutePath());
    const QList<AssetGroup> groups = library.groups();
    // Zoo counts although it is empty, while loose.jpg in the root adds no group.
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].name, PhotoLibrary::savedPhotosAlbumName());
    EXPECT_EQ(groups[1].name, "Beach");
    EXPECT_EQ(groups[2].name, "Zoo");
    EXPECT_EQ(groups[2].numberOfAssets(), 0);
    EXPECT_TRUE(groups[2].posterImage().isNull());

    const QList<Asset> all = library.assets(groups[1]);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].fileName(), "a.jpg");
    EXPECT_EQ(all[1].fileName(), "b.png");
    EXPECT_EQ(all[2].fileName(), "clip.MP4");
    EXPECT_TRUE(all[2].isVideo());
    EXPECT_EQ(all[2].size, 1234);
    // A video has no full picture but still gets a thumbnail, even here, where the bytes hold no
    // frame to take one from.
    EXPECT_TRUE(all[2].fullImage().isNull());
    EXPECT_FALSE(all[2].thumbnail().isNull());
    // An asset's size is the file's length in bytes, not its dimensions.
    EXPECT_EQ(all[0].size, QFileInfo(all[0].url.toLocalFile()).size());
    EXPECT_EQ(all[0].fullImage().size(), QSize(40, 30));
    EXPECT_EQ(library.assets(groups[1], AssetsFilter::AllPhotos).size(), 2);
    EXPECT_EQ(library.assets(groups[1], AssetsFilter::AllVideos).size(), 1);
    EXPECT_EQ(groups[1].numberOfAssets(AssetsFilter::AllPhotos), 2);

    // Looking up by URL follows the same rules as listing: a file in an album with another
    // extension gives an invalid asset, as does a URL that is not a local file.
    EXPECT_EQ(library.assetForURL(all[1].url), all[1]);
    EXPECT_FALSE(
        library.assetForURL(QUrl::fromLocalFile(dir.filePath("Beach/notes.txt"))).isValid());
    EXPECT_FALSE(library.assetForURL(QUrl("http://example.com/a.jpg")).isValid());
}

TEST_F(PhotoLibraryTest, LargePicturesAreBoundedToTheScreenAndThumbnailsStaySmall)
{
    writeImage("A", "wide.png", Qt::blue, {4000, 1000});
    const Asset asset = PhotoLibrary::shared().assets(PhotoLibrary::shared().groups()[0])[0];
    EXPECT_EQ(asset.fullImage().size(), QSize(4000, 1000));
    // The shape is kept: 4000 wide is cut to 1920, a factor of 0.48, which makes the height 1000 *
    // 0.48 = 480.
    EXPECT_EQ(asset.fullScreenImage().size(), QSize(1920, 480));
    const QImage thumb = asset.thumbnail(100);
    // The argument sets the height. At four to one, a height of 100 allows a width of up to 400.
    EXPECT_EQ(thumb.height(), 100);
    EXPECT_LE(thumb.width(), 400);
}

// A two-colour picture kept with a palette shrinks in its own colours, in the album's
// thumbnails and when the chat scales the full picture down to its bubble; the toolkit would
// scale it in its palette, into black-and-white or grey noise.
TEST_F(PhotoLibraryTest, PalettePicturesShrinkInTheirOwnColours)
{
    const QColor red(220, 40, 40);
    const QColor blue(40, 60, 220);
    // Smooth scaling may shift a channel a little, so 12 steps either way are allowed. Red and
    // blue lie 180 apart in the red channel, so one cannot pass for the other, nor can black,
    // white or grey.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
               std::abs(a.blue() - b.blue()) <= 12;
    };
    struct Case {
        QImage::Format format;
        QSize size;
    };
    // One bit a pixel and indexed; smaller and larger than the thumbnail.
    for (const Case& c :
         {Case{QImage::Format_Mono, {80, 60}}, Case{QImage::Format_Mono, {800, 600}},
          Case{QImage::Format_Indexed8, {800, 600}}}) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.size.width());
        // Four squares across: red, blue, red, blue.
        QImage picture(c.size, c.format);
        picture.setColorCount(2);
        picture.setColor(0, red.rgb());
        picture.setColor(1, blue.rgb());
        const int square = c.size.width() / 4;
        for (int y = 0; y < c.size.height(); ++y) {
            for (int x = 0; x < c.size.width(); ++x) {
                // In formats with a palette setPixel takes an index into the colour table. Column
                // plus row of the square decides it: at 800 wide a square is 200, so x 200, y 0
                // gives 1, blue, and x 200, y 200 gives 2 % 2 = 0, red.
                picture.setPixel(x, y, uint((x / square + y / square) % 2));
            }
        }
        // Only the width is in the name, so the indexed 800 case overwrites the one-bit file of
        // that width. Each case must therefore finish reading before the next one saves.
        const QString path = dir.filePath(QStringLiteral("two-%1.png").arg(c.size.width()));
        ASSERT_TRUE(picture.save(path));
        // Were the file stored in full colour, the scaling below would never meet a palette and
        // the test would prove nothing.
        ASSERT_EQ(QImageReader(path).imageFormat(), c.format) << "the file keeps its palette";
        Asset asset;
        asset.url = QUrl::fromLocalFile(path);

        const QImage thumb = asset.thumbnail(100);
        // Fitting 4:3 pictures into 40 by 40 gives 40 by 30.
        const QImage bubble =
            asset.fullImage().scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        for (const QImage& shown : {thumb, bubble}) {
            ASSERT_FALSE(shown.isNull());
            // The picture is four squares wide, so a quarter of the width is one square. Sampling
            // at the centres avoids the edges, where smoothing mixes the colours: in the bubble
            // side is 10, and the points are x 5 and x 15.
            const int side = shown.width() / 4;
            EXPECT_TRUE(near(shown.pixelColor(side / 2, side / 2), red))
                << shown.pixelColor(side / 2, side / 2).name().toStdString();
            EXPECT_TRUE(near(shown.pixelColor(side + side / 2, side / 2), blue))
                << shown.pixelColor(side + side / 2, side / 2).name().toStdString();
        }
    }
}

TEST_F(PhotoLibraryTest, SavedPicturesLandAsJpegsInTheSavedPhotosAlbumWithoutOverwriting)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::green);
    // The old text shows that a successful save clears the message instead of leaving it as it
    // was.
    QString error = "stale";
    ASSERT_TRUE(PhotoLibrary::shared().saveImageToAlbum(image, &error));
    EXPECT_TRUE(error.isEmpty());
    // The same picture again, right after the first, must get a file name of its own. The error
    // pointer may be left out.
    ASSERT_TRUE(PhotoLibrary::shared().saveImageToAlbum(image));
    const QList<AssetGroup> groups = PhotoLibrary::shared().groups();
    ASSERT_EQ(groups.size(), 1);
    const QList<Asset> assets = PhotoLibrary::shared().assets(groups[0]);
    ASSERT_EQ(assets.size(), 2);
    QImageReader reader(assets[0].url.toLocalFile());
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(20, 20));

    EXPECT_FALSE(PhotoLibrary::shared().saveImageToAlbum(QImage(), &error));
    EXPECT_FALSE(error.isEmpty());
    // A file where the album folder should be: the save fails instead of claiming success.
    qputenv("LUMAPOST_PICTURES", dir.filePath("blocked").toUtf8());
    // The variable now names this file as the library's root, so no album folder can be made below
    // it.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(PhotoLibrary::shared().saveImageToAlbum(image, &error));
}

TEST(CameraPickerTest, TestingHookAnswersBothPickersAsynchronously)
{
    QImage shot(8, 8, QImage::Format_RGB32);
    shot.fill(Qt::yellow);
    CameraPicker::setImageForTesting(shot);
    EXPECT_TRUE(CameraPicker::isSourceTypeAvailable());
    // The availability set here wins over the picture set above, which on its own makes the source
    // available.
    CameraPicker::setCameraAvailableForTesting(false);
    EXPECT_FALSE(CameraPicker::isSourceTypeAvailable());

    std::optional<QImage> fromCamera;
    bool cameraAnswered = false;
    CameraPicker::pickImage(nullptr, [&](std::optional<QImage> image) {
        fromCamera = image;
        cameraAnswered = true;
    });
    EXPECT_FALSE(cameraAnswered); // never inside the call, as a real picker
    ASSERT_TRUE(waitUntil([&] { return cameraAnswered; }));
    ASSERT_TRUE(fromCamera.has_value());
    EXPECT_EQ(fromCamera->pixel(0, 0), shot.pixel(0, 0));

    CameraPicker::setImageForTesting(QImage()); // a cancel
    bool albumAnswered = false;
    // Starts out holding a picture, so the check below passes only if the callback really
    // delivered an empty answer.
    std::optional<QImage> fromAlbum = shot;
    CameraPicker::pickFromAlbum(nullptr, [&](std::optional<QImage> image) {
        fromAlbum = image;
        albumAnswered = true;
    });
    ASSERT_TRUE(waitUntil([&] { return albumAnswered; }));
    EXPECT_FALSE(fromAlbum.has_value());

    // The hooks are static and outlive this test. An empty QImage means a cancel, while nullopt
    // takes the hook away, which the chooser tests below need to get a real dialog.
    CameraPicker::setImageForTesting(std::nullopt);
    CameraPicker::setCameraAvailableForTesting(std::nullopt);
}

TEST_F(PhotoLibraryTest, WithoutACameraAnImageFileChooserTakesThePhoto)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    const QString path = writeImage("Album", "shot.png", Qt::magenta, {12, 9});
    // Nobody could answer a chooser on a headless display, so no source is offered there.
    const QString platform = QGuiApplication::platformName();
    // The expected value is worked out from the platform, so the test holds both with and without
    // a display.
    EXPECT_EQ(CameraPicker::isSourceTypeAvailable(),
              platform != "offscreen" && platform != "minimal");

    std::optional<QImage> taken;
    bool answered = false;
    CameraPicker::pickImage(nullptr, [&](std::optional<QImage> image) {
        taken = image;
        answered = true;
    });
    // pickImage has to return while the chooser is open; if it blocked until an answer came, this
    // line could not run to give one.
    QFileDialog* const chooser = shownChooser();
    ASSERT_NE(chooser, nullptr);
    // The chooser starts at the root of the pictures folder, not inside an album.
    EXPECT_EQ(QDir(chooser->directory()).absolutePath(), QDir(dir.path()).absolutePath());
    chooser->selectFile(path);
    static_cast<QDialog*>(chooser)->accept(); // accept() is protected in QFileDialog
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->size(), QSize(12, 9));
    // PNG loses nothing, so the pixel can be compared exactly.
    EXPECT_EQ(taken->pixel(0, 0), QColor(Qt::magenta).rgb());
}

TEST_F(PhotoLibraryTest, TheAlbumChooserOpensOverThePhoneSizedWindowWithItsButtonsOnIt)
{
    QWidget window;
    window.resize(375, 667);
    window.show();
    bool answered = false;
    CameraPicker::pickFromAlbum(&window, [&](std::optional<QImage>) { answered = true; });
    QFileDialog* const chooser = shownChooser();
    ASSERT_NE(chooser, nullptr);
    // The chooser is a window of its own with its geometry in screen coordinates, so the window's
    // area is mapped to the screen before the two are compared.
    const QRect onScreen(window.mapToGlobal(QPoint()), window.size());
    EXPECT_EQ(chooser->geometry(), onScreen);
    auto* buttons = testsupport::child<QDialogButtonBox*>(chooser);
    for (const auto role : {QDialogButtonBox::Open, QDialogButtonBox::Cancel}) {
        QPushButton* button = testsupport::found(buttons->button(role), "chooser button");
        const QRect shown(button->mapToGlobal(QPoint()), button->size());
        EXPECT_TRUE(onScreen.contains(shown)) << button->text().toStdString();
    }
    // A dismissed chooser must answer too. The wait also keeps answered alive until the callback,
    // which holds a reference to it, has run.
    chooser->reject();
    ASSERT_TRUE(waitUntil([&] { return answered; }));
}

} // namespace
