#pragma once
// The device's photo library, kept as a pictures folder: each subfolder is an album
// (asset group) and each image or video file in it an asset. The type comes from the
// extension and the size from the file, so listing an album never decodes a picture.
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

enum class AssetsFilter { AllAssets, AllPhotos, AllVideos };

class Asset
{
public:
    enum class Type { Photo, Video };

    // The asset's library address: a file URL of the picture or video file.
    QUrl url;
    Type type = Type::Photo;
    // Bytes of the file.
    qint64 size = 0;
    // Seconds for a video; -1 where the length is unknown (we do not parse video files).
    double duration = -1;

    bool isValid() const { return url.isValid(); }
    bool isVideo() const { return type == Type::Video; }
    QString fileName() const;
    // A small square-ish picture for grids (a drawn frame for videos), in full colour; null on
    // failure.
    QImage thumbnail(int side = 156) const;
    // The picture at its full resolution, rotated as stored, in full colour (also one stored
    // with a palette, so that it scales in its colours); null for videos or failure.
    QImage fullImage() const;
    // The picture bounded to a phone screen (longest side 1920, shortest 1080 pixels), the
    // size the attach strip keeps in memory.
    QImage fullScreenImage() const;

    bool operator==(const Asset& other) const { return url == other.url; }
    bool operator!=(const Asset& other) const { return !(*this == other); }
};

class AssetGroup
{
public:
    QString name;
    // The album's folder.
    QString path;

    bool isValid() const { return !path.isEmpty(); }
    QUrl url() const { return QUrl::fromLocalFile(path); }
    int numberOfAssets(AssetsFilter filter = AssetsFilter::AllAssets) const;
    // The first asset's thumbnail, or a null picture for an empty album.
    QImage posterImage(AssetsFilter filter = AssetsFilter::AllAssets) const;

    bool operator==(const AssetGroup& other) const { return path == other.path; }
};

class PhotoLibrary
{
public:
    static PhotoLibrary& shared();

    // AppPaths::documentsDir()/Pictures, or the folder named by LUMAPOST_PICTURES.
    QString rootPath() const;
    // The album that receives saved and captured pictures.
    static QString savedPhotosAlbumName();

    // The albums: the saved-photos album first (when it exists), then the others by name.
    QList<AssetGroup> groups() const;
    // The album's assets in album order (by file name) that pass filter.
    QList<Asset> assets(const AssetGroup& group,
                        AssetsFilter filter = AssetsFilter::AllAssets) const;
    // The asset at a library address, or an invalid asset when there is none.
    Asset assetForURL(const QUrl& url) const;

    // Writes image as a JPEG into the saved-photos album (made when missing). False, with a
    // reason in error, when the picture is null or the file cannot be written.
    bool saveImageToAlbum(const QImage& image, QString* error = nullptr);

    // Type by extension: photos (jpg, jpeg, png, gif, bmp, webp, heic) and videos (mp4, mov,
    // m4v, 3gp, avi, mkv); any other file is not an asset.
    static bool isPhotoFile(const QString& fileName);
    static bool isVideoFile(const QString& fileName);

private:
    PhotoLibrary() = default;
};
