/*
 * Keeps a strip of picture thumbnails in step with three parallel lists: the pictures or their
 * addresses, their names, and the server addresses. Adding, replacing or deleting edits the lists
 * and then calls drawView, which rebuilds the thumbnails and starts a load for each entry that is
 * still an address. When the last load of the current layout has come in, or at once if there is
 * none, blockImage measures the strip and reportHeight passes the result on. Tapping a thumbnail
 * opens a preview that belongs to the window; its delete button leads back into the lists by
 * position.
 */
#include "ui/PictureStripView.h"

#include "platform/ActionSheet.h"
#include "platform/Button.h"
#include "platform/CameraPicker.h"
#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "platform/ViewController.h"
#include "ui/AddImageScrollView.h"
#include "ui/UiLog.h"
#include "ui/UiPictures.h"
#include "ui/ViewDecorations.h"
#include "uicore/AlertPresenter.h"

#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QtMath>

namespace
{

// Handed to the loader along with each thumbnail address, shown in the preview for an entry that
// is still an address, and stored in place of a picture whose load failed.
const QString kPlaceholder = QStringLiteral("InternalMessage_sendpicture");
constexpr int kAnimationMs = 300;

// A null object or a missing tag gives -1. The tag bases are all positive, so -1 matches no
// thumbnail or button, and subtracting a base from it gives a negative position that callers
// reject.
int tagOf(const QObject* object)
{
    const QVariant tag = object ? object->property("tag") : QVariant();
    return tag.isValid() ? tag.toInt() : -1;
}

// An address without a slash comes back whole; one that ends in a slash gives an empty name.
QString lastPathComponent(const QString& address)
{
    return address.section(QLatin1Char('/'), -1);
}

// The number counts from one. Names are not renumbered after a delete, so use them as labels and
// not as keys.
QString cameraName(int number)
{
    return QString::asprintf("第%d张图片", number);
}

// The delete button's background; a drawn one stands in when the picture is missing.
QPixmap deleteBackground(const QSize& size)
{
    return namedOrDrawnPlate(QStringLiteral("contact_teacher_bg"), size, QColor(0xF2, 0x5C, 0x4B));
}

} // namespace

PictureStripView::PictureStripView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addImageView"));
}

PictureStripView::~PictureStripView()
{
    // The overlay lives on the window, not in the strip.
    delete m_showImage.data();
}

// Thumbnails and their buttons are direct children of the strip, while the preview's parts hang
// under the window, so the overlay is searched separately and at any depth. The strip's own
// children win if both hold the tag.
QWidget* PictureStripView::viewWithTag(int tag) const
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (tagOf(child) == tag)
            return child;
    }
    if (m_showImage) {
        for (QWidget* child : m_showImage->findChildren<QWidget*>()) {
            if (tagOf(child) == tag)
                return child;
        }
    }
    return nullptr;
}

ViewController* PictureStripView::findViewController()
{
    return ViewDecorations::findViewController(this);
}

void PictureStripView::openImagePickerOrCamera()
{
    // At five pictures the sheet is not opened at all. The add paths check the limit again,
    // because the lists can change between this moment and the user's choice.
    if (m_imageArray.size() >= kMaximumImages) {
        AlertPresenter::shareInstance().showMessage(
            QString::asprintf("最多只能选取%d张图片", kMaximumImages));
        return;
    }
    // The sheet answers later, when the strip may already be destroyed; the guarded pointer turns
    // that answer into nothing.
    QPointer<PictureStripView> self = this;
    auto* sheet = new ActionSheet(QStringLiteral("请选择"), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("相册"), QStringLiteral("拍照")},
                                  [self](ActionSheet* sheet, int index) {
                                      if (self)
                                          self->actionSheet(sheet, index);
                                  });
    sheet->setObjectName(QStringLiteral("addImageActionSheet"));
    sheet->showInView(this);
}

// The indexes follow the order of the button texts given to the sheet: 0 is the album, 1 the
// camera. Any other index does nothing, so reordering those texts means changing this too.
void PictureStripView::actionSheet(ActionSheet* sheet, int buttonIndex)
{
    Q_UNUSED(sheet)
    if (buttonIndex == 0)
        openImagePicker();
    else if (buttonIndex == 1)
        openCamera();
}

void PictureStripView::openImagePicker()
{
    ViewController* screen = findViewController();
    if (!screen) {
        LPLOG(lcUi) << "the attach strip is in no screen; no album picker";
        return;
    }
    auto* picker = new AlbumPicker;
    // Only the free places are offered: with three pictures held, the picker may return two.
    picker->maximumNumberOfSelection = kMaximumImages - int(m_imageArray.size());
    picker->maximumSizeOfSelection = kMaximumMegabytes;
    picker->assetsFilter = AssetsFilter::AllPhotos;
    picker->showEmptyGroups = false;
    picker->delegate = this;
    picker->selectionFilter = [](const Asset& asset) {
        // Clips under five seconds are refused; a length we could not read is not held
        // against the asset.
        return !(asset.isVideo() && asset.duration >= 0 && asset.duration < 5);
    };
    // A guarded pointer, so assetPicker() returns null once the picker is destroyed.
    m_picker = picker;
    screen->presentViewController(picker, true);
}

void PictureStripView::assetPickerController(AlbumPicker* picker, const QList<Asset>& assets)
{
    Q_UNUSED(picker)
    const qsizetype before = m_imageArray.size();
    // Takes assets in the order given until the strip is full, so a longer answer is cut short. An
    // unreadable asset is skipped and uses up no place.
    for (const Asset& asset : assets) {
        if (m_imageArray.size() >= kMaximumImages)
            break;
        const QImage image = asset.fullScreenImage();
        if (image.isNull()) {
            // An unreadable file would otherwise enter the post as an empty picture.
            LPLOG(lcUi) << "cannot read the album picture " << asset.url.toString();
            continue;
        }
        // The three lists grow together, because a position must mean the same picture in each of
        // them. The empty server address marks a picture that was added here.
        m_imageArray.append(image);
        m_imageNameArray.append(asset.url);
        m_serverAddresses.append(QString());
    }
    // "完成" with nothing chosen (or nothing readable) changes nothing: no new layout and no
    // height report, so the screen's form stays as it was.
    if (m_imageArray.size() == before) {
        return;
    }
    drawView();
}

void PictureStripView::openCamera()
{
    // Without a camera the album above is the way to add a picture.
    if (!CameraPicker::hasCamera()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("未检测到摄像头"));
        return;
    }
    // The camera may answer after the strip is gone, or with no picture; both end without a
    // change. With no screen found, the strip itself is passed as the parent widget.
    QPointer<PictureStripView> self = this;
    ViewController* screen = findViewController();
    CameraPicker::pickImage(screen ? static_cast<QWidget*>(screen) : this,
                            [self](std::optional<QImage> image) {
                                if (self && image && !image->isNull())
                                    self->imagePickerController(*image);
                            });
}

// Checks the picture and the limit itself, since it is public and can be reached without
// openCamera.
void PictureStripView::imagePickerController(const QImage& image)
{
    if (image.isNull() || m_imageArray.size() >= kMaximumImages)
        return;
    // The name is made before the picture is appended, hence the + 1: with two pictures held, the
    // new one gets number 3.
    m_imageNameArray.append(cameraName(int(m_imageArray.size()) + 1));
    m_imageArray.append(image);
    m_serverAddresses.append(QString());
    drawView();
}

// Builds one line per entry, in strip order. The server address is tried first, so the line stays
// the same when a load swaps the text entry for a picture. A picture without an address is told
// apart by its QImage cache key, which copies share; two separately decoded copies of one photo
// therefore count as different.
QString PictureStripView::pictureChoice() const
{
    QStringList entries;
    for (qsizetype i = 0; i < m_imageArray.size(); ++i) {
        const QString address = m_serverAddresses.value(i);
        if (!address.isEmpty()) {
            entries << address;
        } else if (m_imageArray.at(i).typeId() == QMetaType::QImage) {
            entries << QString::number(m_imageArray.at(i).value<QImage>().cacheKey());
        } else {
            entries << m_imageArray.at(i).toString();
        }
    }
    return entries.join(QLatin1Char('\n'));
}

// A text that is empty or holds only commas, such as ",,", returns early and leaves the present
// pictures in place; it does not clear the strip. To clear it, pass an empty list to setImageData.
void PictureStripView::setImageNames(const QString& imageNames)
{
    const QStringList addresses = imageNames.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (addresses.isEmpty())
        return;
    QVariantList entries;
    for (const QString& address : addresses)
        entries.append(address);
    setImageData(entries);
}

// Rebuilds all three lists from the entries. An entry that is not a QImage is read as an address
// and stays text until its thumbnail has loaded. kMaximumImages is not applied here, only on the
// paths that add pictures.
void PictureStripView::setImageData(const QVariantList& entries)
{
    m_imageArray.clear();
    m_imageNameArray.clear();
    m_serverAddresses.clear();
    for (const QVariant& entry : entries) {
        if (entry.typeId() == QMetaType::QImage) {
            m_imageArray.append(entry);
            // Here the picture is already appended, so the size itself is its number counted from
            // one.
            m_imageNameArray.append(cameraName(int(m_imageArray.size())));
            m_serverAddresses.append(QString());
        } else {
            const QString address = entry.toString();
            m_imageArray.append(address);
            m_imageNameArray.append(lastPathComponent(address));
            m_serverAddresses.append(address);
        }
    }
    // The screen sizes its row before the thumbnails arrive; the exact height follows once
    // they have loaded. Reported before the layout, since a cached thumbnail can finish
    // inside it.
    const int rows = int((m_imageArray.size() + 3) / 4);
    // Adding 3 before the division rounds the rows up: four pictures give 7 / 4 = 1 row, five give
    // 8 / 4 = 2. Five pictures at a width of 400 are first announced as 2 * 100 + 5 = 205;
    // blockImage later reports 210. An empty list skips this step and gets its height of 0 through
    // drawView.
    if (rows > 0)
        reportHeight(rows * width() / 4.0 + 5);
    drawView();
}

// Lays out from scratch: old thumbnails go, new ones are made from m_imageArray, and only then do
// the loads start. The height is reported from here when no entry needs loading, otherwise by the
// load that finishes last.
void PictureStripView::drawView()
{
    // Removes thumbnails and buttons alike, since both tag ranges lie at or above kThumbnailTag;
    // untagged children give -1 and stay. Deletion waits for the event loop, so the tag is cleared
    // now, or viewWithTag could return an old widget instead of its successor.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (tagOf(child) >= kThumbnailTag) {
            child->hide();
            child->deleteLater();
            child->setProperty("tag", QVariant());
        }
    }
    // Each layout gets its own number. Loads carry the number they were started under, which lets
    // thumbnailLoaded leave late ones out of the count.
    const int generation = ++m_generation;
    m_lastWidth = width();
    const qreal cell = width() / 4.0;
    QList<std::pair<int, QString>> loads;
    for (int p = 0; p < m_imageArray.size(); ++p) {
        const int i = p % 4;
        const int j = p / 4;
        // Four columns, with 5 pixels left and right of each square. At a width of 400 a cell is
        // 100, so p = 3 lands at (305, 10) and p = 4 starts the second row at (5, 110), both 90 by
        // 90.
        const QRect frame(qRound(i * cell + 5), qRound(j * cell + 10), qRound(cell - 10),
                          qRound(cell - 10));
        auto* thumb = new ImageView(this);
        thumb->setContentMode(ImageView::ContentMode::AspectFill);
        thumb->setGeometry(frame);
        thumb->setProperty("tag", kThumbnailTag + p);
        thumb->setObjectName(QStringLiteral("addImageThumb%1").arg(p));
        thumb->show();
        // Created after the thumbnail and with the same frame, so it lies on top and receives the
        // tap.
        auto* button = new Button(this);
        button->setGeometry(frame);
        button->setProperty("tag", kButtonTag + p);
        button->setObjectName(QStringLiteral("addImageButton%1").arg(p));
        // The position is read from the button's tag at the click and not captured. A button from
        // a replaced layout has lost its tag, and showImage ignores it.
        connect(button, &Button::clicked, this, [this, button] { showImage(button); });
        button->show();
        const QVariant& entry = m_imageArray.at(p);
        if (entry.typeId() == QMetaType::QImage)
            thumb->setImage(entry.value<QImage>());
        else
            loads.append({p, entry.toString()});
    }
    // Set to the full number before the first load starts. A cached thumbnail can finish inside
    // the loop below, and a count built up step by step would then reach zero early and report the
    // height too soon.
    m_pendingLoads = int(loads.size());
    if (loads.isEmpty()) {
        blockImage();
        return;
    }
    QPointer<PictureStripView> self = this;
    for (const auto& [p, address] : loads) {
        auto* thumb = qobject_cast<ImageView*>(viewWithTag(kThumbnailTag + p));
        const int position = p;
        const QString url = address;
        // Everything the callback needs is captured by value, because the layout, the lists or the
        // strip itself may have changed by the time it runs.
        ViewDecorations::sd_setNetworkImageURLString(
            thumb, url, kPlaceholder, [self, generation, position, url](QImage image) {
                if (self)
                    self->thumbnailLoaded(generation, position, url, image);
            });
    }
}

// Does two separate things: it stores the loaded picture in the entry, whichever layout asked for
// it, and it counts the load, but only for the current layout.
void PictureStripView::thumbnailLoaded(int generation, int position, const QString& address,
                                       const QImage& image)
{
    // A load from an older layout may finish after a delete moved the entries; the entry is
    // replaced only where the same address still stands.
    if (position < m_imageArray.size() && m_imageArray.at(position).typeId() != QMetaType::QImage &&
        m_imageArray.at(position).toString() == address) {
        // A failed load stores the placeholder picture, so the entry is no longer text and later
        // layouts do not request it again. Its address stays in m_serverAddresses. If the
        // placeholder is missing as well, the entry remains an address.
        QImage picture = image;
        if (picture.isNull())
            picture = imageNamed(kPlaceholder).toImage();
        if (!picture.isNull())
            m_imageArray[position] = picture;
    }
    if (generation != m_generation)
        return;
    // With three loads the count runs 3, 2, 1, 0, and only the third result reports the height.
    if (--m_pendingLoads == 0)
        blockImage();
}

void PictureStripView::blockImage()
{
    qreal height = 0;
    if (!m_imageArray.isEmpty()) {
        const int last = int(m_imageArray.size()) - 1;
        // The last thumbnail is in the lowest row, so its lower edge decides the height.
        // QRect::bottom() is one less than y plus height: a thumbnail at y = 110, 90 high, gives
        // 199 + 1 + 10 = 210. An empty strip reports 0.
        if (QWidget* thumb = viewWithTag(kThumbnailTag + last))
            height = thumb->geometry().bottom() + 1 + 10;
    }
    reportHeight(height);
}

void PictureStripView::reportHeight(qreal height)
{
    // The block runs first and may destroy the strip, so the delegate is reached only if the strip
    // still exists.
    QPointer<PictureStripView> self = this;
    if (m_blockHeight)
        m_blockHeight(height, m_imageArray, m_imageNameArray);
    if (self && m_delegate)
        m_delegate->pictureStripHeightChanged(this, height, m_imageArray, m_imageNameArray);
}

// Only a changed width leads to a new layout. The screen answers a height report by changing the
// strip's height; laying out for that too would report again and could go round in circles.
void PictureStripView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Thumbnails are a quarter of the width each; a new width needs a new layout.
    if (event->size().width() != m_lastWidth && !m_imageArray.isEmpty())
        drawView();
}

bool PictureStripView::isPreviewShown() const
{
    return m_showImage && m_showImage->isVisible();
}

// The overlay is a child of the window, so it can cover everything and is not clipped to the
// strip. It is built once per window and reused; the guarded member pointers become null if the
// window takes it down.
void PictureStripView::buildPreview(QWidget* window)
{
    m_showImage = new QWidget(window);
    m_showImage->setObjectName(QStringLiteral("addImagePreview"));
    m_showImage->setAttribute(Qt::WA_StyledBackground);
    m_showImage->setStyleSheet(
        QStringLiteral("#addImagePreview { background: rgba(51, 51, 51, 204); }"));

    m_scrollView = new AddImageScrollView(m_showImage);
    m_scrollView->setObjectName(QStringLiteral("addImagePreviewScroll"));
    m_scrollView->minimumZoomScale = 1;
    m_scrollView->maximumZoomScale = 5;
    // Both callbacks hold a plain this. They depend on the strip's destructor deleting the overlay
    // and, as its child, the scroll view.
    m_scrollView->didZoom = [this](AddImageScrollView* view) { scrollViewDidZoom(view); };
    m_scrollView->tapped = [this](AddImageScrollView*, int taps) { TapsAction(taps); };

    m_imageView = new ImageView;
    m_imageView->setObjectName(QStringLiteral("addImagePreviewImage"));
    m_imageView->setContentMode(ImageView::ContentMode::AspectFit);

    m_deleButton = new Button(m_showImage);
    m_deleButton->setObjectName(QStringLiteral("addImageDeleteButton"));
    auto* label = new QLabel(QStringLiteral("删  除"), m_deleButton);
    label->setAlignment(Qt::AlignCenter);
    // Lets clicks on the text pass through to the button beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setBold(true);
    font.setPixelSize(18);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setObjectName(QStringLiteral("addImageDeleteLabel"));
    connect(m_deleButton, &Button::clicked, this, [this] { deleImage(); });
}

void PictureStripView::showImage(QWidget* sender)
{
    // A tag of 33335 means position 2. A sender without a tag gives a negative position and is
    // turned away below.
    const int position = tagOf(sender) - kButtonTag;
    QWidget* window = this->window();
    if (position < 0 || position >= m_imageArray.size() || !window)
        return;
    // If the strip has moved to another window, the old overlay is dropped and a new one is built
    // there.
    if (!m_showImage || m_showImage->parentWidget() != window) {
        delete m_showImage.data();
        buildPreview(window);
    }
    const int A = window->width();
    // The lowest 70 pixels hold the delete button: 15 above it, 40 for the button, 15 below. In a
    // window 800 high the picture area is 730 and the button starts at 745.
    const int B = window->height() - 70;
    m_scrollView->setGeometry(0, 0, A, B);
    const QSize deleteSize(A - 40, 40);
    m_deleButton->setGeometry(QRect(QPoint(20, B + 15), deleteSize));
    m_deleButton->setBackgroundImage(deleteBackground(deleteSize));
    if (auto* label = m_deleButton->findChild<QLabel*>())
        label->setGeometry(m_deleButton->rect());
    // The delete button carries the position of the previewed picture, which deleImage reads back.
    // It must be set on each opening, as the button is reused.
    m_deleButton->setProperty("tag", kDeleteTag + position);

    const QVariant& entry = m_imageArray.at(position);
    const QImage picture = entry.typeId() == QMetaType::QImage ? entry.value<QImage>()
                                                               : imageNamed(kPlaceholder).toImage();
    m_imageView->setImage(picture);
    QSizeF fitted(A, B);
    // The largest size that fits with the proportions kept: an 800 by 600 picture in a 400 by 730
    // area becomes 400 by 300.
    if (!picture.isNull())
        fitted = QSizeF(picture.size()).scaled(QSizeF(A, B), Qt::KeepAspectRatio);
    // The scroll view is reused, so the zoom left from the previous picture is reset before the
    // new one is set.
    m_scrollView->setZoomScale(1);
    m_scrollView->setZoomView(m_imageView, fitted);

    // The overlay grows out of the tapped thumbnail.
    const QWidget* thumb = viewWithTag(kThumbnailTag + position);
    // In window coordinates, because the overlay is the window's child. Without a thumbnail the
    // overlay grows from a single pixel at the window's centre.
    const QRect thumbFrame = thumb ? QRect(thumb->mapTo(window, QPoint(0, 0)), thumb->size())
                                   : QRect(window->rect().center(), QSize(1, 1));
    beforeCenter = QRectF(thumbFrame).center();
    beforeTransform = A > 0 ? qreal(thumbFrame.width()) / A : 1;
    // Kept for TapsAction, which shrinks the overlay back to this rectangle.
    m_beforeFrame = thumbFrame;
    // The contents already have their full-window layout, so the small overlay clips them and
    // uncovers more as it grows. The frame is set before show() so that no old frame is seen.
    m_showImage->setGeometry(thumbFrame);
    m_showImage->show();
    m_showImage->raise();
    animateOverlay(window->rect(), {});
}

// With animations off, the overlay jumps to its target and done runs before this returns;
// otherwise done runs when the animation finishes. Callers must cope with both. Without an
// overlay, done is not called.
void PictureStripView::animateOverlay(const QRect& to, std::function<void()> done)
{
    if (!m_showImage)
        return;
    if (!ViewController::areAnimationsEnabled()) {
        m_showImage->setGeometry(to);
        if (done)
            done();
        return;
    }
    // The animation is a child of the overlay and ends with it. Using this as the connection's
    // context keeps done from running after the strip is destroyed.
    auto* animation = new QPropertyAnimation(m_showImage, "geometry", m_showImage);
    animation->setDuration(kAnimationMs);
    animation->setStartValue(m_showImage->geometry());
    animation->setEndValue(to);
    if (done)
        connect(animation, &QPropertyAnimation::finished, this, std::move(done));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PictureStripView::TapsAction(int numberOfTaps)
{
    if (!m_showImage || !m_scrollView)
        return;
    if (numberOfTaps == 1) {
        // The overlay is hidden only after it has shrunk, and may have been deleted by then.
        QPointer<QWidget> overlay = m_showImage;
        animateOverlay(m_beforeFrame, [overlay] {
            if (overlay)
                overlay->hide();
        });
        return;
    }
    if (numberOfTaps != 2)
        return;
    const qreal s = m_scrollView->zoomScale();
    const qreal minimum = m_scrollView->minimumZoomScale;
    const qreal maximum = m_scrollView->maximumZoomScale;
    // Double taps step through three sizes. With limits 1 and 5: at 1, 5 > 2 gives 2.5; at 2.5, 5
    // > 5 fails and the second test gives 5; at 5 neither holds and the zoom returns to 1.
    qreal target = minimum;
    if (s >= minimum && maximum > 2 * s)
        target = maximum / 2;
    else if (s < maximum && s >= maximum / 2)
        target = maximum;
    m_scrollView->setZoomScale(target, true);
}

void PictureStripView::scrollViewDidZoom(AddImageScrollView* scrollView)
{
    QWidget* view = scrollView->zoomView();
    if (!view)
        return;
    // Centre the picture along each axis where it is smaller than the scroll view.
    const QSize bounds = scrollView->viewport()->size();
    const QSizeF content = scrollView->contentSize();
    // A 400 by 300 picture in a 400 by 730 viewport moves to (0, 215). Where the picture is larger
    // than the viewport the difference is negative, and the maximum holds the offset at 0.
    const qreal offsetX = qMax((bounds.width() - content.width()) / 2, 0.0);
    const qreal offsetY = qMax((bounds.height() - content.height()) / 2, 0.0);
    view->move(qRound(offsetX), qRound(offsetY));
}

void PictureStripView::deleImage()
{
    if (!m_deleButton)
        return;
    // Undoes the sum stored by showImage: a tag of 22224 is position 2. An untagged button gives a
    // negative position.
    const int position = tagOf(m_deleButton) - kDeleteTag;
    if (m_showImage && m_showImage->isVisible()) {
        QWidget* window = m_showImage->parentWidget();
        const QPoint corner = window ? window->rect().bottomRight() : QPoint();
        QPointer<QWidget> overlay = m_showImage;
        // The overlay shrinks into the window's bottom right corner. The lists below change
        // without waiting for this to end.
        animateOverlay(QRect(corner, QSize(1, 1)), [overlay] {
            if (overlay)
                overlay->hide();
        });
    }
    // Out-of-range positions (a stale button) change nothing.
    if (position < 0 || position >= m_imageArray.size())
        return;
    // The same position leaves all three lists, and later entries move down by one. The tags on
    // the thumbnails are then out of date until drawView makes new ones.
    m_imageArray.removeAt(position);
    if (position < m_imageNameArray.size())
        m_imageNameArray.removeAt(position);
    if (position < m_serverAddresses.size())
        m_serverAddresses.removeAt(position);
    drawView();
}
