/*
 * Shows photos from a data source one at a time, with paging, an optional thumbnail grid and a
 * copy sheet. reloadData copies the photos and thumbnails into lists, and the later display works
 * from those. Buttons, keys, drags and grid cells all change the photo through
 * setCurrentPhotoIndex, which clamps the index, refreshes the page and title, and signals a
 * change. The controls are made once in viewDidLoad, so options that decide which ones exist must
 * be set before the view loads. layoutViews places and stacks everything after a resize or a
 * change of visibility.
 */
#include "ui/PhotoBrowser.h"

#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/NavigationController.h"
#include "platform/WebImageManager.h"
#include "ui/PhotoBrowserZoomingPage.h"
#include "ui/UiLog.h"
#include "ui/ZoomablePictureView.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

namespace
{
// Height of the bottom buttons, and of the strip that the grid leaves free for them.
constexpr int kToolbarHeight = 44;
// Least sideways travel of a drag that changes the photo.
constexpr int kPageSwipe = 60;
// Least vertical travel of a drag that closes the browser; it is longer than the paging distance.
constexpr int kDismissSwipe = 100;
} // namespace

// The thumbnails of every photo, three to a row; choosing one shows that photo.
class PhotoBrowserGrid : public QScrollArea
{
public:
    // Builds the cells from the photos the browser holds at this moment; a later reloadData does
    // not change a grid that is already open.
    PhotoBrowserGrid(PhotoBrowser* browser, QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("photoBrowserGrid"));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setStyleSheet(QStringLiteral("background: black;"));
        auto* content = new QWidget;
        auto* grid = new QGridLayout(content);
        grid->setSpacing(2);
        grid->setContentsMargins(2, 2, 2, 2);
        for (int i = 0; i < browser->numberOfPhotos(); ++i) {
            auto* cell = new Button(content);
            cell->setObjectName(QStringLiteral("gridCell%1").arg(i));
            cell->setFixedSize(120, 120);
            auto* thumb = new ImageView(cell);
            thumb->setContentMode(ImageView::ContentMode::AspectFill);
            thumb->setGeometry(0, 0, 120, 120);
            // Lets a click reach the button underneath, which the thumbnail covers completely.
            thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Falls back from the thumbnail to the photo itself, then to an empty photo, which
            // leaves the cell blank.
            const PhotoBrowserPhoto photo = browser->thumbPhotoAtIndex(i).value_or(
                browser->photoAtIndex(i).value_or(PhotoBrowserPhoto()));
            if (!photo.underlyingImage().isNull()) {
                thumb->setImage(photo.underlyingImage());
            } else if (!photo.photoURL().isEmpty()) {
                // The load may finish after the grid has been closed, so the callback checks that
                // the thumbnail still exists.
                QPointer<ImageView> guarded(thumb);
                WebImageManager::shared().loadImage(photo.photoURL(), thumb,
                                                    [guarded](QImage image, bool) {
                                                        if (guarded && !image.isNull()) {
                                                            guarded->setImage(image);
                                                        }
                                                    });
            }
            QPointer<PhotoBrowser> owner(browser);
            QObject::connect(cell, &Button::clicked, cell, [owner, i] {
                if (owner) {
                    // This runs inside a click on a cell of the grid being closed, which is why
                    // hideGrid puts off the deletion.
                    owner->setCurrentPhotoIndex(i);
                    owner->hideGrid();
                }
            });
            // Photo 4, for example, goes to row 1, column 1.
            grid->addWidget(cell, i / 3, i % 3);
        }
        // An empty row after the last one takes up the spare height, so that a few cells stay at
        // the top.
        grid->setRowStretch(grid->rowCount(), 1);
        setWidget(content);
    }
};

PhotoBrowserPhoto PhotoBrowserPhoto::photoWithURL(const QUrl& url)
{
    PhotoBrowserPhoto photo;
    photo.m_url = url;
    return photo;
}

PhotoBrowserPhoto PhotoBrowserPhoto::photoWithImage(const QImage& image)
{
    PhotoBrowserPhoto photo;
    photo.m_image = image;
    return photo;
}

// Empty pieces are dropped, so "a,,b" gives two photos.
QList<PhotoBrowserPhoto> PhotoBrowserPhoto::photosWithURLString(const QString& addresses)
{
    QList<PhotoBrowserPhoto> photos;
    for (const QString& part : addresses.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        photos.append(photoWithURL(QUrl(part)));
    }
    return photos;
}

PhotoBrowser::PhotoBrowser(PhotoBrowserDataSource* dataSource, QWidget* parent)
    : BaseScreen(parent), m_dataSource(dataSource)
{
    setObjectName(QStringLiteral("PhotoBrowser"));
    setHidesBottomBarWhenPushed(true);
    // The data source is asked during construction, so it must be able to answer before the
    // browser is shown.
    reloadData();
}

PhotoBrowser::~PhotoBrowser() = default;

PhotoBrowserZoomingPage* PhotoBrowser::currentPage() const
{
    return m_page;
}

void PhotoBrowser::reloadData()
{
    m_photos.clear();
    m_thumbs.clear();
    if (m_dataSource) {
        // A negative count is taken as no photos.
        const int count = std::max(0, m_dataSource->numberOfPhotosInPhotoBrowser(this));
        for (int i = 0; i < count; ++i) {
            // A missing photo is stored as an empty one so that the indexes keep matching the data
            // source. A missing thumbnail stays missing, which lets the grid fall back to the
            // photo.
            m_photos.append(m_dataSource->photoAtIndex(this, i).value_or(PhotoBrowserPhoto()));
            m_thumbs.append(m_dataSource->thumbPhotoAtIndex(this, i));
        }
    }
    // Brings the index back into range if there are now fewer photos, and redraws even when the
    // index stays the same.
    setCurrentPhotoIndex(m_currentIndex);
}

std::optional<PhotoBrowserPhoto> PhotoBrowser::photoAtIndex(int index) const
{
    if (index < 0 || index >= m_photos.size()) {
        return std::nullopt;
    }
    return m_photos.at(index);
}

std::optional<PhotoBrowserPhoto> PhotoBrowser::thumbPhotoAtIndex(int index) const
{
    if (index < 0 || index >= m_thumbs.size()) {
        return std::nullopt;
    }
    return m_thumbs.at(index);
}

void PhotoBrowser::setCurrentPhotoIndex(int index)
{
    // With 4 photos an index of 9 becomes 3; with none both bounds are 0, so clamp still gets a
    // valid range.
    const int clamped = std::clamp(index, 0, std::max(0, numberOfPhotos() - 1));
    const bool changed = clamped != m_currentIndex;
    m_currentIndex = clamped;
    // Before the view is loaded only the index is kept, and viewDidLoad shows the photo later.
    if (isViewLoaded()) {
        showPhotoAtCurrentIndex();
    }
    // Sent after the display has been updated, and not when the clamped index equals the old one.
    if (changed) {
        emit currentIndexChanged(m_currentIndex);
    }
}

// Does nothing at the last photo; paging does not wrap round.
void PhotoBrowser::showNextPhotoAnimated(bool animated)
{
    Q_UNUSED(animated)
    if (m_currentIndex + 1 < numberOfPhotos()) {
        setCurrentPhotoIndex(m_currentIndex + 1);
    }
}

void PhotoBrowser::showPreviousPhotoAnimated(bool animated)
{
    Q_UNUSED(animated)
    if (m_currentIndex > 0) {
        setCurrentPhotoIndex(m_currentIndex - 1);
    }
}

// The flags for grid, arrows and action button are read here to create the controls, so changing
// them later adds or removes none.
void PhotoBrowser::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    m_page = new PhotoBrowserZoomingPage(this);
    m_page->singleTapped = [this] {
        if (!m_alwaysShowControls) {
            setControlsHidden(!m_controlsHidden);
        }
    };

    m_counterLabel = new QLabel(this);
    m_counterLabel->setObjectName(QStringLiteral("photoCounterLabel"));
    m_counterLabel->setAlignment(Qt::AlignCenter);
    m_counterLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    m_counterLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto makeButton = [this](const QString& name, const QString& title) {
        auto* button = new Button(this);
        button->setObjectName(name);
        button->setTitle(title);
        button->setTitleColor(Qt::white);
        button->resize(60, kToolbarHeight);
        return button;
    };
    // With a single photo there is nothing to choose, so no grid button is made.
    if (m_enableGrid && numberOfPhotos() > 1) {
        m_gridButton = makeButton(QStringLiteral("gridButton"), QStringLiteral("▦"));
        connect(m_gridButton, &Button::clicked, this,
                [this] { isShowingGrid() ? hideGrid() : showGrid(true); });
    }
    if (m_displayNavArrows) {
        m_previousButton = makeButton(QStringLiteral("previousButton"), QStringLiteral("◀"));
        m_nextButton = makeButton(QStringLiteral("nextButton"), QStringLiteral("▶"));
        connect(m_previousButton, &Button::clicked, this,
                [this] { showPreviousPhotoAnimated(true); });
        connect(m_nextButton, &Button::clicked, this, [this] { showNextPhotoAnimated(true); });
    }
    if (m_displayActionButton) {
        m_actionButton = makeButton(QStringLiteral("actionButton"), QStringLiteral("分享"));
        connect(m_actionButton, &Button::clicked, this, [this] { actionButtonPressed(); });
    }

    // Comes after the controls exist, because updateTitle fills the counter and enables the
    // arrows, and layoutViews gives them their places.
    showPhotoAtCurrentIndex();
    layoutViews();
    if (m_startOnGrid && m_enableGrid) {
        showGrid(false);
    }
}

void PhotoBrowser::showPhotoAtCurrentIndex()
{
    if (m_page) {
        // With no photos the lookup fails and an empty photo is set on the page.
        m_page->setPhoto(photoAtIndex(m_currentIndex).value_or(PhotoBrowserPhoto()));
    }
    updateTitle();
}

void PhotoBrowser::updateTitle()
{
    // The index counts from 0 and the text from 1: the first of five photos reads "1 / 5". A
    // single photo gets no text.
    const QString text =
        numberOfPhotos() > 1
            ? QStringLiteral("%1 / %2").arg(m_currentIndex + 1).arg(numberOfPhotos())
            : QString();
    setTitle(text);
    if (m_counterLabel) {
        m_counterLabel->setText(text);
    }
    if (m_previousButton) {
        m_previousButton->setEnabled(m_currentIndex > 0);
    }
    if (m_nextButton) {
        m_nextButton->setEnabled(m_currentIndex + 1 < numberOfPhotos());
    }
}

void PhotoBrowser::layoutViews()
{
    // A resize can arrive before viewDidLoad has made the page. Once the page is there, the
    // counter label used below without a check has been made too.
    if (!m_page) {
        return;
    }
    // Full-screen layout: the picture fills the whole screen, controls lie over it.
    m_page->setGeometry(rect());
    const int barY = height() - kToolbarHeight;
    if (m_gridButton) {
        m_gridButton->move(8, barY);
    }
    // Both arrows are created together, so testing one covers the other. At a width of 360 they
    // start at 116 and 184, each 60 wide, with a gap of 8 around the middle.
    if (m_previousButton) {
        m_previousButton->move(width() / 2 - 64, barY);
        m_nextButton->move(width() / 2 + 4, barY);
    }
    if (m_actionButton) {
        // 68 is the button's width of 60 plus a margin of 8.
        m_actionButton->move(width() - 68, barY);
    }
    m_counterLabel->setGeometry(0, barY - 30, width(), 30);
    for (QWidget* control :
         {static_cast<QWidget*>(m_gridButton.data()),
          static_cast<QWidget*>(m_previousButton.data()),
          static_cast<QWidget*>(m_nextButton.data()), static_cast<QWidget*>(m_actionButton.data()),
          static_cast<QWidget*>(m_counterLabel.data())}) {
        if (control) {
            // The page fills the whole screen, so the controls have to be lifted above it.
            control->raise();
            control->setVisible(!m_controlsHidden);
        }
    }
    // The grid is raised last and covers the counter, but it ends above the bottom strip, so the
    // button that closes it can still be reached.
    if (m_grid) {
        m_grid->setGeometry(rect().adjusted(0, 0, 0, -kToolbarHeight));
        m_grid->raise();
    }
}

void PhotoBrowser::setControlsHidden(bool hidden)
{
    // A request to hide is ignored while the controls are set to stay; the navigation bar follows
    // the resulting state.
    m_controlsHidden = hidden && !m_alwaysShowControls;
    if (NavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(m_controlsHidden, true);
    }
    layoutViews();
}

bool PhotoBrowser::isShowingGrid() const
{
    return m_grid && m_grid->isVisible();
}

// Needs a loaded view and does nothing while a grid exists, so there is no more than one at a
// time.
void PhotoBrowser::showGrid(bool animated)
{
    Q_UNUSED(animated)
    if (!m_enableGrid || !isViewLoaded() || m_grid) {
        return;
    }
    m_grid = new PhotoBrowserGrid(this, this);
    m_grid->show();
    layoutViews();
}

void PhotoBrowser::hideGrid()
{
    if (m_grid) {
        m_grid->hide();
        // The call may come from one of the grid's own cells, so the grid is hidden now and
        // deleted later. The pointer is cleared at once so that showGrid can make a new one.
        m_grid->deleteLater();
        m_grid = nullptr;
    }
}

void PhotoBrowser::actionButtonPressed()
{
    // Picture and address are captured when the sheet opens, so the copy is of the photo shown
    // then, even if the current photo changes meanwhile.
    const QImage picture = m_page ? m_page->zoomView()->image() : QImage();
    const QUrl address = photoAtIndex(m_currentIndex).value_or(PhotoBrowserPhoto()).photoURL();
    QPointer<PhotoBrowser> self(this);
    auto* sheet =
        new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("拷贝")},
                        [picture, address](ActionSheet*, int buttonIndex) {
                            // Only the first button, "拷贝", copies; other indexes, such as that of
                            // the cancel button, do nothing.
                            if (buttonIndex != 0) {
                                return;
                            }
                            // The picture when it is loaded, else its address.
                            if (!picture.isNull()) {
                                QGuiApplication::clipboard()->setImage(picture);
                            } else {
                                QGuiApplication::clipboard()->setText(address.toString());
                            }
                        });
    sheet->setObjectName(QStringLiteral("shareActionSheet"));
    sheet->showInView(this);
}

void PhotoBrowser::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutViews();
}

// Drags that the picture does not take for itself (it is not zoomed in) come up to here:
// sideways they page, vertically they close the browser.
void PhotoBrowser::mousePressEvent(QMouseEvent* event)
{
    m_dragging = true;
    m_dragStart = event->globalPosition().toPoint();
    BaseScreen::mousePressEvent(event);
}

void PhotoBrowser::mouseMoveEvent(QMouseEvent* event)
{
    // A drag may reach this screen without its press, for example when a child kept it; the first
    // move seen then becomes the starting point.
    if (!m_dragging) {
        m_dragging = true;
        m_dragStart = event->globalPosition().toPoint();
    }
}

void PhotoBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with neither a press nor a move before it has no starting point to measure from.
    if (!m_dragging) {
        return;
    }
    m_dragging = false;
    const QPoint delta = event->globalPosition().toPoint() - m_dragStart;
    pageDragFinished(delta.x(), delta.y());
}

// The longer direction decides, and a tie counts as sideways. (-80, 30) shows the next photo, (50,
// 10) is too short to do anything, and (40, -120) closes the browser if swiping to dismiss is
// enabled.
void PhotoBrowser::pageDragFinished(int dx, int dy)
{
    if (std::abs(dx) >= std::abs(dy)) {
        if (dx <= -kPageSwipe) {
            showNextPhotoAnimated(true);
        } else if (dx >= kPageSwipe) {
            showPreviousPhotoAnimated(true);
        }
        return;
    }
    if (m_enableSwipeToDismiss && std::abs(dy) >= kDismissSwipe) {
        // Inside a navigation controller the browser is popped from it; otherwise it is dismissed.
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        } else {
            dismissViewController(true);
        }
    }
}

void PhotoBrowser::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        showPreviousPhotoAnimated(true);
        break;
    case Qt::Key_Right:
        showNextPhotoAnimated(true);
        break;
    default:
        BaseScreen::keyPressEvent(event);
    }
}

// Pushes a browser onto the navigation controller at the key window's root. The result is null
// when there is no such controller, so callers must check it before use.
PhotoBrowser* PhotoBrowser::pushPhotoBrowser(PhotoBrowserDataSource* dataSource, int index)
{
    auto* window = qobject_cast<AppWindow*>(Application::sharedApplication().keyWindow());
    auto* nav =
        window ? qobject_cast<NavigationController*>(window->rootViewController()) : nullptr;
    if (!nav) {
        LPLOG(lcUi) << "no navigation controller at the key window's root; browser not shown";
        return nullptr;
    }
    auto* browser = new PhotoBrowser(dataSource);
    // The options are set before the push because viewDidLoad reads them when it creates the
    // controls.
    browser->setDisplayActionButton(true);
    browser->setDisplayNavArrows(false);
    browser->setDisplaySelectionButtons(false);
    browser->setAlwaysShowControls(false);
    browser->setZoomPhotosToFill(false);
    browser->setWantsFullScreenLayout(true);
    browser->setEnableGrid(true);
    browser->setStartOnGrid(false);
    browser->setEnableSwipeToDismiss(true);
    // The constructor has already loaded the photos, so an index out of range is clamped to them
    // here.
    browser->setCurrentPhotoIndex(index);
    nav->pushViewController(browser, true);
    return browser;
}
