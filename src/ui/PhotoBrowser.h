#pragma once
// The photo browser: a pushed screen that pages through pictures (each zoomable, loaded from
// an address or given as a picture), with a thumbnail grid, a share action, swipe to dismiss,
// and a long press that offers to save the shown picture to the photo album.
#include "ui/BaseScreen.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <optional>

class Button;
class ZoomablePictureView;
class PhotoBrowser;
class PhotoBrowserGrid;
class PhotoBrowserZoomingPage;
class QLabel;

// One picture of the browser: an address to load, or a picture at hand.
class PhotoBrowserPhoto
{
public:
    PhotoBrowserPhoto() = default;
    static PhotoBrowserPhoto photoWithURL(const QUrl& url);
    static PhotoBrowserPhoto photoWithImage(const QImage& image);
    // One photo per non-empty part of a comma-separated list of addresses, in order.
    static QList<PhotoBrowserPhoto> photosWithURLString(const QString& addresses);

    QUrl photoURL() const { return m_url; }
    QImage underlyingImage() const { return m_image; }
    bool isNull() const { return m_url.isEmpty() && m_image.isNull(); }

private:
    QUrl m_url;
    QImage m_image;
};

// Where the browser gets its pictures. The browser takes a copy of the answers when it is made
// and on reloadData(), so the data source need not outlive it.
class PhotoBrowserDataSource
{
public:
    virtual ~PhotoBrowserDataSource() = default;
    virtual int numberOfPhotosInPhotoBrowser(PhotoBrowser* photoBrowser) = 0;
    // None for an index the source has no photo for.
    virtual std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser* photoBrowser,
                                                          int index) = 0;
    virtual std::optional<PhotoBrowserPhoto> thumbPhotoAtIndex(PhotoBrowser* photoBrowser,
                                                               int index)
    {
        (void)photoBrowser;
        (void)index;
        return std::nullopt;
    }
};

class PhotoBrowser : public BaseScreen
{
    Q_OBJECT
public:
    explicit PhotoBrowser(PhotoBrowserDataSource* dataSource, QWidget* parent = nullptr);
    ~PhotoBrowser() override;

    // Settings; change them before the browser is shown.
    bool displayActionButton() const { return m_displayActionButton; }
    void setDisplayActionButton(bool display) { m_displayActionButton = display; }
    bool displayNavArrows() const { return m_displayNavArrows; }
    void setDisplayNavArrows(bool display) { m_displayNavArrows = display; }
    bool displaySelectionButtons() const { return m_displaySelectionButtons; }
    void setDisplaySelectionButtons(bool display) { m_displaySelectionButtons = display; }
    bool alwaysShowControls() const { return m_alwaysShowControls; }
    void setAlwaysShowControls(bool always) { m_alwaysShowControls = always; }
    bool zoomPhotosToFill() const { return m_zoomPhotosToFill; }
    void setZoomPhotosToFill(bool fill) { m_zoomPhotosToFill = fill; }
    bool enableGrid() const { return m_enableGrid; }
    void setEnableGrid(bool enable) { m_enableGrid = enable; }
    bool startOnGrid() const { return m_startOnGrid; }
    void setStartOnGrid(bool start) { m_startOnGrid = start; }
    bool enableSwipeToDismiss() const { return m_enableSwipeToDismiss; }
    void setEnableSwipeToDismiss(bool enable) { m_enableSwipeToDismiss = enable; }
    // Full-screen layout: the pictures also lie under the navigation bar.
    bool wantsFullScreenLayout() const { return m_fullScreenLayout; }
    void setWantsFullScreenLayout(bool fullScreen) { m_fullScreenLayout = fullScreen; }

    // The shown photo; an index past the end shows the last photo, a negative one the first.
    void setCurrentPhotoIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    int numberOfPhotos() const { return int(m_photos.size()); }
    void showNextPhotoAnimated(bool animated);
    void showPreviousPhotoAnimated(bool animated);

    // Asks the data source again for every photo and thumbnail.
    void reloadData();
    std::optional<PhotoBrowserPhoto> photoAtIndex(int index) const;
    std::optional<PhotoBrowserPhoto> thumbPhotoAtIndex(int index) const;

    // The page showing the current photo (nullptr before the view loads).
    PhotoBrowserZoomingPage* currentPage() const;
    bool isShowingGrid() const;
    void showGrid(bool animated);
    void hideGrid();
    bool areControlsHidden() const { return m_controlsHidden; }
    void setControlsHidden(bool hidden);

    // A browser configured the way list and detail screens open one (share button, no arrows
    // or selection, grid available but not first, swipe to dismiss, full screen), on the
    // photo at index, pushed animated on the navigation controller that is the key window's
    // root screen. nullptr when that root is no navigation controller.
    static PhotoBrowser* pushPhotoBrowser(PhotoBrowserDataSource* dataSource, int index);

signals:
    void currentIndexChanged(int index);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPhotoAtCurrentIndex();
    void updateTitle();
    void layoutViews();
    void actionButtonPressed();
    void pageDragFinished(int dx, int dy);

    QList<PhotoBrowserPhoto> m_photos;
    QList<std::optional<PhotoBrowserPhoto>> m_thumbs;
    PhotoBrowserDataSource* m_dataSource = nullptr;
    int m_currentIndex = 0;
    bool m_displayActionButton = true;
    bool m_displayNavArrows = false;
    bool m_displaySelectionButtons = false;
    bool m_alwaysShowControls = false;
    bool m_zoomPhotosToFill = true;
    bool m_enableGrid = true;
    bool m_startOnGrid = false;
    bool m_enableSwipeToDismiss = true;
    bool m_fullScreenLayout = true;
    bool m_controlsHidden = false;

    QPointer<PhotoBrowserZoomingPage> m_page;
    QPointer<PhotoBrowserGrid> m_grid;
    QPointer<Button> m_actionButton;
    QPointer<Button> m_gridButton;
    QPointer<Button> m_previousButton;
    QPointer<Button> m_nextButton;
    QPointer<QLabel> m_counterLabel;
    // Paging and swipe-to-dismiss drags that the page passes up.
    bool m_dragging = false;
    QPoint m_dragStart;
};
