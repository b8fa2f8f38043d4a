#pragma once
// The add-pictures strip of the compose and edit screens: up to five square thumbnails, four
// to a row, added from the album or the camera or given as addresses of pictures already on
// the server; a tap opens a zoomable full-window preview with a delete button. After every
// change the strip reports its height so the screen can resize the row that holds it.
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "ui/AddImageScrollView.h"
#include "ui/AlbumPicker.h"

#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QVariantList>
#include <QWidget>
#include <functional>

class ActionSheet;
class PictureStripView;

class PictureStripViewDelegate
{
public:
    virtual ~PictureStripViewDelegate() = default;
    // The strip's new height and its two lists (PictureStripView:height:imageArray:
    // imageNamesArray:; the keyword is joined so it does not hide the strip's class name).
    virtual void pictureStripHeightChanged(PictureStripView* view, qreal height,
                                           const QVariantList& imageArray,
                                           const QVariantList& imageNamesArray)
    {
        (void)view;
        (void)height;
        (void)imageArray;
        (void)imageNamesArray;
    }
};

class PictureStripView : public QWidget, public AlbumPickerDelegate
{
    Q_OBJECT
public:
    using BlockHeight = std::function<void(qreal height, const QVariantList& imageArray,
                                           const QVariantList& imageNameArray)>;

    static constexpr int kMaximumImages = 5;
    static constexpr int kMaximumMegabytes = 6;
    static constexpr int kThumbnailTag = 11111;
    static constexpr int kDeleteTag = 22222;
    static constexpr int kButtonTag = 33333;

    explicit PictureStripView(QWidget* parent = nullptr);
    ~PictureStripView() override;

    // Entries are pictures (QImage) or, until their thumbnail has loaded, address texts.
    QVariantList imageArray() const { return m_imageArray; }
    // Parallel names: "第n张图片" (camera), the library address QUrl (album), or the last
    // path component of an address.
    QVariantList imageNameArray() const { return m_imageNameArray; }
    // Parallel again: the address an entry was given as (a picture already on the server),
    // kept once its thumbnail has loaded or failed to; empty for a picture added here.
    QStringList serverAddresses() const { return m_serverAddresses; }
    // Which pictures the strip holds, the same while none is added or removed: a picture already
    // on the server by its address (whether its thumbnail has loaded or not), one added here by
    // its image. A form tells by it whether the user changed its pictures since a send.
    QString pictureChoice() const;

    void setBlockHeight(BlockHeight block) { m_blockHeight = std::move(block); }
    // Not owned.
    void setDelegate(PictureStripViewDelegate* delegate) { m_delegate = delegate; }
    PictureStripViewDelegate* delegate() const { return m_delegate; }

    // The screen's add button.
    void openImagePickerOrCamera();
    // Comma-separated addresses of pictures already on the server.
    void setImageNames(const QString& imageNames);
    // Replaces the pictures with these entries (addresses or pictures) and lays out.
    void setImageData(const QVariantList& entries);

    void openImagePicker();
    void openCamera();
    void actionSheet(ActionSheet* sheet, int buttonIndex);
    // A photo from the camera.
    void imagePickerController(const QImage& image);
    void assetPickerController(AlbumPicker* picker, const QList<Asset>& assets) override;

    void drawView();
    void blockImage();
    // Opens the preview of the thumbnail under sender (a button tagged 33333 + position).
    void showImage(QWidget* sender);
    void TapsAction(int numberOfTaps);
    // Deletes the picture the preview shows (the delete button's tag - 22222).
    void deleImage();
    ViewController* findViewController();
    void scrollViewDidZoom(AddImageScrollView* scrollView);

    // The child with property "tag" equal to tag, or nullptr.
    QWidget* viewWithTag(int tag) const;
    // Preview parts (null before the first preview).
    QWidget* showImageView() const { return m_showImage; }
    AddImageScrollView* scrollView() const { return m_scrollView; }
    ImageView* previewImageView() const { return m_imageView; }
    Button* deleButton() const { return m_deleButton; }
    bool isPreviewShown() const;
    // The picker last presented by the strip (for its screen and tests).
    AlbumPicker* assetPicker() const { return m_picker; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPreview(QWidget* window);
    void reportHeight(qreal height);
    void thumbnailLoaded(int generation, int position, const QString& address, const QImage& image);
    void animateOverlay(const QRect& to, std::function<void()> done);

    QVariantList m_imageArray;
    QVariantList m_imageNameArray;
    QStringList m_serverAddresses;
    BlockHeight m_blockHeight;
    PictureStripViewDelegate* m_delegate = nullptr;
    int m_generation = 0;
    int m_pendingLoads = 0;
    int m_lastWidth = -1;

    QPointer<QWidget> m_showImage;
    QPointer<AddImageScrollView> m_scrollView;
    QPointer<ImageView> m_imageView;
    QPointer<Button> m_deleButton;
    QPointF beforeCenter;
    QRect m_beforeFrame;
    qreal beforeTransform = 1;
    QPointer<AlbumPicker> m_picker;
};
