#include "location/screen/MapPanoramaView.h"

#include "location/LocationLog.h"
#include "net/URLLoading.h"
#include "platform/Button.h"
#include "uicore/AlertPresenter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPainter>
#include <QThreadPool>
#include <QUrlQuery>

namespace
{
// A panorama picture of 8192 by 4096 pixels is some megabytes; past these bounds an answer is
// no panorama worth holding in memory.
constexpr qint64 kMaxPictureBytes = 24 * 1024 * 1024;
constexpr QSize kMaxPictureSize(8192, 4096);
// A window shows a quarter of the picture's width: wider pictures are read at this width.
constexpr int kShownWidth = 4096;

// The picture in `bytes`, read on the calling thread; null when it is none or is larger than a
// panorama, which is refused from its header before any pixel is read.
QImage panoramaPicture(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSize.width() ||
        size.height() > kMaxPictureSize.height()) {
        return {};
    }
    if (size.width() > kShownWidth) {
        reader.setScaledSize(size.scaled(kShownWidth, kShownWidth, Qt::KeepAspectRatio));
    }
    return reader.read();
}
} // namespace

MapPanoramaView::MapPanoramaView(double longitude, double latitude, const QString& address,
                                 QWidget* parent)
    : QWidget(parent), m_longitude(longitude), m_latitude(latitude), m_address(new QLabel(this)),
      m_close(new Button(this)), m_bar(new QWidget(this)), m_loading(new QLabel(this))
{
    setObjectName(QStringLiteral("MapPanoramaView"));
    m_bar->setAutoFillBackground(true);
    m_bar->setPalette(QPalette(Qt::white));
    m_bar->lower();
    m_address->setTextFormat(Qt::PlainText);
    m_address->setAlignment(Qt::AlignCenter);
    m_address->setText(address);
    m_close->setTitle(QStringLiteral("X"));
    m_close->setTitleColor(Qt::darkGray);
    connect(m_close, &QAbstractButton::clicked, this, &MapPanoramaView::closePanoramaView);
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setText(QStringLiteral("加载中…"));
    m_loading->setStyleSheet(
        QStringLiteral("background: black; color: white; border-radius: 7px;"));
}

// Gives a load up: an aborted load finishes at once, and cut off from the view it tells nobody.
static void abandonLoad(QNetworkReply* reply, QObject* view)
{
    if (reply) {
        QObject::disconnect(reply, nullptr, view, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

MapPanoramaView::~MapPanoramaView()
{
    abandonLoad(m_reply, this);
}

void MapPanoramaView::showInView(QWidget* view)
{
    QWidget* window = view ? view->window() : nullptr;
    setParent(window);
    if (window) {
        setGeometry(window->rect());
    }
    show();
    raise();
    const QString base = qEnvironmentVariable("LUMAPOST_PANORAMA");
    if (base.isEmpty()) {
        noData();
        return;
    }
    QUrl url(base);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("lat"), QString::number(m_latitude, 'f', 7));
    query.addQueryItem(QStringLiteral("lng"), QString::number(m_longitude, 'f', 7));
    url.setQuery(query);
    URLRequest request;
    request.request = QNetworkRequest(url);
    request.timeoutMs = 20000;
    request.maxBytes = kMaxPictureBytes;
    m_reply = URLLoading::send(request);
    LPLOG(lcLocation) << "loadDataStart";
    connect(m_reply, &QNetworkReply::finished, this, [this] { loadDataEnd(m_reply); });
}

void MapPanoramaView::loadDataEnd(QNetworkReply* reply)
{
    if (!reply) {
        return;
    }
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QByteArray bytes;
    if (!URLLoading::loadingError(reply) && status == 200) {
        bytes = reply->readAll();
    }
    // Decoded on a worker: a large picture must not hold the screen meanwhile.
    QPointer<MapPanoramaView> self(this);
    QThreadPool::globalInstance()->start([self, bytes = std::move(bytes)] {
        QImage picture = bytes.isEmpty() ? QImage() : panoramaPicture(bytes);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, picture = std::move(picture)] {
                if (self) {
                    self->showPicture(picture);
                }
            },
            Qt::QueuedConnection);
    });
}

void MapPanoramaView::showPicture(const QImage& picture)
{
    m_loading->hide();
    if (picture.isNull()) {
        LPLOG(lcLocation) << "loadDataFail";
        noData();
        return;
    }
    LPLOG(lcLocation) << "loadDataEnd";
    m_picture = picture;
    m_pitch = 0.0;
    update();
}

void MapPanoramaView::noData()
{
    m_loading->hide();
    QPointer<MapPanoramaView> self(this);
    AlertPresenter::shareInstance().showMessageAutoDismiss(QStringLiteral("此位置暂无全景数据!"),
                                                           [self](AlertView*, int) {
                                                               if (self) {
                                                                   self->closePanoramaView();
                                                               }
                                                           });
}

void MapPanoramaView::closePanoramaView()
{
    // Closing only closes: a load still under way is given up without a word.
    abandonLoad(m_reply, this);
    hide();
    deleteLater();
}

void MapPanoramaView::resizeEvent(QResizeEvent*)
{
    m_bar->setGeometry(0, height() - 44, width(), 44);
    m_close->setGeometry(0, height() - 44, 44, 44);
    m_address->setGeometry(44, height() - 44, width() - 44, 44);
    m_loading->setGeometry(width() / 2 - 40, height() / 2 - 40, 80, 80);
}

void MapPanoramaView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (m_picture.isNull()) {
        return;
    }
    // A 90-degree wide window of the picture around the yaw, as tall as the view's shape asks,
    // wrapping round at 360 degrees.
    const double fov = 90.0;
    const int pw = m_picture.width();
    const int ph = m_picture.height();
    const double sw = pw * fov / 360.0;
    const double sh = std::min<double>(ph, sw * (height() - 44) / std::max(1, width()));
    const double cy = ph / 2.0 - m_pitch / 180.0 * ph;
    const double top = std::clamp(cy - sh / 2, 0.0, ph - sh);
    double left = std::fmod(m_yaw / 360.0 * pw - sw / 2, pw);
    if (left < 0) {
        left += pw;
    }
    const QRectF target(0, 0, width(), height() - 44);
    const double firstWidth = std::min(sw, pw - left);
    const double split = target.width() * firstWidth / sw;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(0, 0, split, target.height()), m_picture, QRectF(left, top, firstWidth, sh));
    if (firstWidth < sw) {
        p.drawImage(QRectF(split, 0, target.width() - split, target.height()), m_picture,
                    QRectF(0, top, sw - firstWidth, sh));
    }
}

void MapPanoramaView::mousePressEvent(QMouseEvent* event)
{
    m_lastDrag = event->position().toPoint();
}

void MapPanoramaView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QPoint delta = at - m_lastDrag;
    m_lastDrag = at;
    // Dragging moves the picture with the finger.
    m_yaw = std::fmod(m_yaw - delta.x() * 90.0 / std::max(1, width()) + 360.0, 360.0);
    m_pitch = std::clamp(m_pitch + delta.y() * 60.0 / std::max(1, height()), -45.0, 45.0);
    update();
}
