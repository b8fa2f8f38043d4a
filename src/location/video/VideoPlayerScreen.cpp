/*
 * Runs the video screen: a picture area under a toolbar, a login session and snapshots.
 * viewDidLoad() builds the views, starts the session and prepares the snapshot folder; toolbar
 * presses then arrive as one button type that toolbarButtonActionWithType() hands to the matching
 * method. Hiding the toolbar is full screen, and the event filter on the picture area ends it.
 * shotScreen() grabs the window on the main thread, writes it on a worker and reports back through
 * snapShotSaved.
 */
#include "location/video/VideoPlayerScreen.h"

#include "location/LocationLog.h"
#include "location/video/VideoSession.h"
#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/PhotoLibrary.h"
#include "session/BaseUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QSaveFile>
#include <QThreadPool>

VideoPlayerScreen::VideoPlayerScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("VideoOnlineViewController"));
    // The target is the object name that RecordingPeriodScreen gives itself, not its class name.
    addSegue(QStringLiteral("goChangeTime"),
             Segue{QStringLiteral("VideoMonitoring"),
                   QStringLiteral("CGVideoChangeTimeViewController")});
}

void VideoPlayerScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("视频监控"));
    setRightItemTitle(QStringLiteral("查看录像"));

    m_playerArea = new QWidget(this);
    m_playerArea->setObjectName(QStringLiteral("playerArea"));
    // A plain widget paints its palette's window colour only with this switched on.
    m_playerArea->setAutoFillBackground(true);
    QPalette palette = m_playerArea->palette();
    palette.setColor(QPalette::Window, Qt::red);
    m_playerArea->setPalette(palette);
    // Sends the area's mouse events through eventFilter(), which needs them to bring the toolbar
    // back.
    m_playerArea->installEventFilter(this);

    const auto identity = BaseUser::shareInstance().userIdentity();
    // User type 0 counts as a teacher; without a signed-in identity the toolbar is made for type 0
    // instead of 1.
    const bool teacher = identity && identity->user_type().toInt() == 0;
    m_toolbar = VideoToolbar::instanceWithIdentityType(teacher ? 1 : 0, this);
    m_toolbar->buttonActionWithBlock(
        [this](VideoToolbarButtonType type) { toolbarButtonActionWithType(type); });

    m_session = new VideoSession(this);
    // Connected before start() so that a result cannot come before anyone listens.
    connect(m_session, &VideoSession::loggedIn, this, [this](int result) {
        m_loginResult = result;
        LPLOG(lcLocation) << "Lib_RequestLogin:" << result;
    });
    m_session->start();

    const bool made = createSnapShotDirectory();
    LPLOG(lcLocation) << "createDirectoryAtPath-" << made;
}

void VideoPlayerScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // Before viewDidLoad() there is no area. The toolbar gets the same rectangle and is raised so
    // that it lies over the picture.
    if (m_playerArea) {
        m_playerArea->setGeometry(rect());
        m_toolbar->setGeometry(rect());
        m_toolbar->raise();
    }
}

bool VideoPlayerScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Full screen hides the toolbar; a tap on the picture area brings it back.
    if (watched == m_playerArea && event->type() == QEvent::MouseButtonRelease && m_toolbar &&
        !m_toolbar->isShown()) {
        m_toolbar->display(true);
        return true;
    }
    return BaseScreen::eventFilter(watched, event);
}

void VideoPlayerScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    // The base class sees the press first; of the bar's items, the right one alone opens the
    // choice of a recording period.
    if (sender == rightBtnItem()) {
        performSegue(QStringLiteral("goChangeTime"));
    }
}

void VideoPlayerScreen::toolbarButtonActionWithType(VideoToolbarButtonType type)
{
    switch (type) {
    case VideoToolbarButtonTypeScaleToMax:
        scaleToMax();
        break;
    case VideoToolbarButtonTypeShotScreen:
        shotScreen();
        break;
    case VideoToolbarButtonTypeControlUp:
    case VideoToolbarButtonTypeControlDown:
    case VideoToolbarButtonTypeControlLeft:
    case VideoToolbarButtonTypeControlRight:
        controlVideoDirection(type);
        break;
    case VideoToolbarButtonTypeControlToPreviousVideo:
    case VideoToolbarButtonTypeControlToNextVideo:
        changeVideo(type);
        break;
    case VideoToolbarButtonTypeOther:
        break;
    }
}

// Changes no geometry: the picture area already fills the screen, so hiding the toolbar is enough.
void VideoPlayerScreen::scaleToMax()
{
    m_toolbar->display(false);
}

void VideoPlayerScreen::controlVideoDirection(VideoToolbarButtonType type)
{
    // No picture comes from the platform, so there is no camera to turn.
    Q_UNUSED(type)
}

void VideoPlayerScreen::changeVideo(VideoToolbarButtonType type)
{
    LPLOG(lcLocation) << (type == VideoToolbarButtonTypeControlToPreviousVideo
                              ? "changeVideo -- VideoToolbarButtonTypeControlToPreviousVideo"
                              : "changeVideo -- VideoToolbarButtonTypeControlToNextVideo");
}

// Fixed-width digits from year to second, so the names of one user's snapshots sort by time.
QString VideoPlayerScreen::formatDateToNSString(const QDateTime& date)
{
    return date.toString(QStringLiteral("yyyyMMddHHmmss"));
}

// User text and time are joined without a separator. Two shots of one user within the same second
// get the same path.
QString VideoPlayerScreen::snapShotPath(const QString& userId, const QDateTime& time)
{
    return QDir(AppPaths::documentsDir())
        .filePath(QStringLiteral("SnapShot/%1%2.png").arg(userId, formatDateToNSString(time)));
}

// QSaveFile makes no folders, so this must have succeeded before shotScreen() can write. An
// existing folder counts as success, and mkpath() also makes missing parents.
bool VideoPlayerScreen::createSnapShotDirectory()
{
    const QString path = QDir(AppPaths::documentsDir()).filePath(QStringLiteral("SnapShot"));
    const QFileInfo info(path);
    if (info.exists() && info.isDir()) {
        return true;
    }
    return QDir().mkpath(path);
}

void VideoPlayerScreen::shotScreen()
{
    // The key window is preferred, so the shot shows what is in front; this screen's own window
    // serves when there is none.
    QWidget* window = Application::sharedApplication().keyWindow();
    if (!window) {
        window = this->window();
    }
    // Widgets may be grabbed on the main thread alone. The result becomes a QImage because, unlike
    // a pixmap, it can be used on a worker.
    const QImage image = window->grab().toImage();
    // Fixed before the worker starts, so the name carries the time of the shot and not of the
    // writing.
    const QString path =
        snapShotPath(BaseUser::shareInstance().resText(), QDateTime::currentDateTime());
    PhotoLibrary& album = PhotoLibrary::shared();
    // The screen may be closed while the worker runs; the pointer is tested back on the main
    // thread before use.
    QPointer<VideoPlayerScreen> self(this);
    // Encoding and writing run on a worker so that the window stays responsive.
    QThreadPool::globalInstance()->start([self, image, path, &album] {
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place on commit(). If opening or
        // encoding fails, commit() is skipped and no half-written picture appears under the path.
        bool ok = file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
        LPLOG(lcLocation) << "saveSnapShotToDirectory:" << ok << " -- " << file.errorString();
        // The album gets the image even when writing the file failed; ok speaks for the file
        // alone.
        album.saveImageToAlbum(image);
        // Posted to the application object because the screen may no longer exist, and queued so
        // that the signal is sent from the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, ok, path] {
                if (self) {
                    emit self->snapShotSaved(ok, path);
                }
            },
            Qt::QueuedConnection);
    });
}
