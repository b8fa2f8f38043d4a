/*
 * Answers each query by reading the folders anew, so a picture saved or removed on disk shows up
 * in the next listing and nothing has to be refreshed. Control runs from groups() to assets(),
 * which turns directory entries into Asset values, and a file is decoded only when thumbnail() or
 * one of the full-size calls asks for it. Decoding passes through inFullColour(), so callers can
 * scale what they get. Saving goes the other way: saveImageToAlbum() writes a file that the next
 * assets() call finds by its extension.
 */
#include "platform/PhotoLibrary.h"

#include "platform/AppPaths.h"
#include "platform/PlatformLog.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

namespace
{

// Takes what follows the last dot, in lower case, so "A.JPG" gives "jpg" and matches the lists
// below. A name without a dot gives an empty suffix, which is in neither list.
QString suffixOf(const QString& fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

bool passes(const Asset& asset, AssetsFilter filter)
{
    switch (filter) {
    case AssetsFilter::AllPhotos:
        return !asset.isVideo();
    case AssetsFilter::AllVideos:
        return asset.isVideo();
    case AssetsFilter::AllAssets:
        break;
    }
    return true;
}

// The caller has to have checked that the file is a photo or a video, because anything that is not
// a video is marked as a photo here. The duration keeps its default of -1.
Asset assetFromFile(const QFileInfo& info)
{
    Asset asset;
    asset.url = QUrl::fromLocalFile(info.absoluteFilePath());
    asset.type =
        PhotoLibrary::isVideoFile(info.fileName()) ? Asset::Type::Video : Asset::Type::Photo;
    asset.size = info.size();
    return asset;
}

// A dark frame with a play mark: we show videos without decoding them.
QImage videoPlaceholder(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 40, 40));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath play;
    // The mark is a quarter of the side, centred: for a side of 156, s is 39 and the triangle
    // spans 58.5 to 97.5 both ways.
    const qreal s = side / 4.0;
    play.moveTo(side / 2.0 - s / 2, side / 2.0 - s / 2);
    play.lineTo(side / 2.0 + s / 2, side / 2.0);
    play.lineTo(side / 2.0 - s / 2, side / 2.0 + s / 2);
    play.closeSubpath();
    painter.fillPath(play, Qt::white);
    return image;
}

// A picture kept with a palette (a two-colour PNG holds one bit a pixel) is scaled by the
// toolkit in its palette, which turns its colours into black-and-white or grey noise. Such
// pictures are read whole and turned into full colour before anything scales them.
bool hasPalette(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB ||
           format == QImage::Format_Indexed8;
}

// A null picture passes through unchanged, since its format is not a palette one, so callers can
// test for failure afterwards. Transparency in the palette is kept by choosing a format with
// alpha.
QImage inFullColour(const QImage& image)
{
    if (!hasPalette(image.format()))
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace

QString Asset::fileName() const
{
    return QFileInfo(url.toLocalFile()).fileName();
}

QImage Asset::thumbnail(int side) const
{
    if (isVideo())
        return videoPlaceholder(side);
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    // The size comes from the file before its stored rotation is applied. That does no harm here,
    // because the box it is fitted to is a square.
    const QSize full = reader.size();
    const bool larger = full.isValid() && (full.width() > side || full.height() > side);
    // The reader scales a full-colour picture as it decodes it, which spares reading it whole.
    const bool palette = hasPalette(reader.imageFormat());
    // Expanding makes the shorter side equal to side and lets the longer one run over: 4000x3000
    // at 156 becomes 208x156. The scaled size has to be set before read().
    if (larger && !palette)
        reader.setScaledSize(full.scaled(side, side, Qt::KeepAspectRatioByExpanding));
    QImage image = inFullColour(reader.read());
    if (image.isNull())
        LPLOG(lcPlatform) << "no thumbnail for " << url.toString() << ": " << reader.errorString();
    else if (larger && palette)
        image = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image;
}

QImage Asset::fullImage() const
{
    if (isVideo())
        return {};
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    return inFullColour(reader.read());
}

// The bound is turned to match the picture: 4000x3000 is fitted into 1920x1080 and gives
// 1440x1080, while 3000x4000 gives 1080x1440. A square takes the upright bound, so 2000x2000
// becomes 1080x1080. A smaller picture is never enlarged.
QImage Asset::fullScreenImage() const
{
    const QImage image = fullImage();
    if (image.isNull())
        return image;
    const QSize bound = image.width() > image.height() ? QSize(1920, 1080) : QSize(1080, 1920);
    if (image.width() <= bound.width() && image.height() <= bound.height())
        return image;
    return image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Lists the whole folder on each call, so keep the result rather than asking repeatedly in a loop.
int AssetGroup::numberOfAssets(AssetsFilter filter) const
{
    return int(PhotoLibrary::shared().assets(*this, filter).size());
}

QImage AssetGroup::posterImage(AssetsFilter filter) const
{
    const QList<Asset> list = PhotoLibrary::shared().assets(*this, filter);
    return list.isEmpty() ? QImage() : list.first().thumbnail();
}

PhotoLibrary& PhotoLibrary::shared()
{
    static PhotoLibrary library;
    return library;
}

// The variable is read on every call and an empty value counts as unset. A relative folder is
// resolved against the current directory.
QString PhotoLibrary::rootPath() const
{
    const QString configured = qEnvironmentVariable("LUMAPOST_PICTURES");
    if (!configured.isEmpty())
        return QDir(configured).absolutePath();
    return QDir(AppPaths::documentsDir()).filePath(QStringLiteral("Pictures"));
}

// This is also the folder's name on disk: with another name, pictures saved earlier would sit in
// an ordinary album and a new folder would receive the next ones.
QString PhotoLibrary::savedPhotosAlbumName()
{
    return QStringLiteral("相机胶卷");
}

QList<AssetGroup> PhotoLibrary::groups() const
{
    QList<AssetGroup> result;
    const QDir root(rootPath());
    const QFileInfoList dirs =
        root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name);
    for (const QFileInfo& dir : dirs) {
        AssetGroup group;
        group.name = dir.fileName();
        group.path = dir.absoluteFilePath();
        if (group.name == savedPhotosAlbumName())
            result.prepend(group);
        else
            result.append(group);
    }
    return result;
}

QList<Asset> PhotoLibrary::assets(const AssetGroup& group, AssetsFilter filter) const
{
    QList<Asset> result;
    if (!group.isValid())
        return result;
    const QFileInfoList files =
        QDir(group.path).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : files) {
        if (!isPhotoFile(file.fileName()) && !isVideoFile(file.fileName()))
            continue;
        const Asset asset = assetFromFile(file);
        if (passes(asset, filter))
            result.append(asset);
    }
    return result;
}

// Applies the same extension test as assets() and builds the asset the same way, so the two agree
// on what an asset is.
Asset PhotoLibrary::assetForURL(const QUrl& url) const
{
    if (!url.isLocalFile())
        return {};
    const QFileInfo info(url.toLocalFile());
    if (!info.isFile() || (!isPhotoFile(info.fileName()) && !isVideoFile(info.fileName())))
        return {};
    return assetFromFile(info);
}

bool PhotoLibrary::saveImageToAlbum(const QImage& image, QString* error)
{
    // Every failure leaves through here, so that the log and the caller's error get the same
    // reason.
    auto fail = [error](const QString& reason) {
        LPLOG(lcPlatform) << "picture not saved: " << reason;
        if (error)
            *error = reason;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("no picture"));
    const QDir album(QDir(rootPath()).filePath(savedPhotosAlbumName()));
    // Makes missing parent folders too, so the first save works before the pictures folder exists.
    if (!album.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("cannot create %1").arg(album.path()));
    // Time-stamped names keep the album in shooting order; the counter avoids overwriting a
    // picture saved in the same millisecond.
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmsszzz"));
    QString path = album.filePath(QStringLiteral("IMG_%1.jpg").arg(stamp));
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = album.filePath(QStringLiteral("IMG_%1_%2.jpg").arg(stamp).arg(n));
    QImageWriter writer(path, "jpg");
    writer.setQuality(90);
    // JPEG holds no transparency, so the picture is brought to an opaque format first.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
        const QString reason = writer.errorString();
        // A partly written file would otherwise be listed as a photo by its extension.
        QFile::remove(path);
        return fail(reason);
    }
    // Clears a reason left from an earlier call that used the same string.
    if (error)
        error->clear();
    return true;
}

bool PhotoLibrary::isPhotoFile(const QString& fileName)
{
    static const QStringList photos = {"jpg", "jpeg", "png", "gif", "bmp", "webp", "heic"};
    return photos.contains(suffixOf(fileName));
}

bool PhotoLibrary::isVideoFile(const QString& fileName)
{
    static const QStringList videos = {"mp4", "mov", "m4v", "3gp", "avi", "mkv"};
    return videos.contains(suffixOf(fileName));
}
