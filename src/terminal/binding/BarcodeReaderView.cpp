/*
 * Shows camera frames or a chosen picture and looks for codes in them. Frames come from the media
 * plugin through frameArrived, which paints each one it accepts but passes on only some to
 * readImage; a chosen file goes to readImage directly. A find while running stops the view before
 * it is reported, so one start leads to at most one report.
 */
#include "terminal/binding/BarcodeReaderView.h"

#include "platform/MediaPlugin.h"
#include "platform/MediaPluginLoader.h"

#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>

namespace
{
// Decoding every frame would keep a core busy; a code held still is read within a blink.
constexpr int kDecodeIntervalMs = 150;

// Treats a missing plugin and a plugin without a camera alike, so callers need a single null test.
MediaPlugin* cameraPlugin()
{
    MediaPlugin* plugin = MediaPluginLoader::plugin();
    return plugin && plugin->hasCamera() ? plugin : nullptr;
}
} // namespace

BarcodeReaderView::BarcodeReaderView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("readerView"));
    m_fileButton = new QPushButton(QStringLiteral("从图片识别"), this);
    m_fileButton->setObjectName(QStringLiteral("fileButton"));
    m_fileButton->hide();
    connect(m_fileButton, &QPushButton::clicked, this, [this] { chooseFile(); });
}

BarcodeReaderView::~BarcodeReaderView()
{
    stop();
}

void BarcodeReaderView::start()
{
    if (m_running) {
        return;
    }
    m_running = true;
    // Forgets the time of the last decode, so the first frame after a start is decoded at once.
    m_sinceDecode.invalidate();
    if (MediaPlugin* plugin = cameraPlugin()) {
        // The guarded pointer turns a frame delivered after the view is gone into a no-op.
        QPointer<BarcodeReaderView> self(this);
        m_stream = plugin->startFrames(this, [self](const QImage& frame) {
            if (self) {
                self->frameArrived(frame);
            }
        });
        if (m_stream && m_torch) {
            plugin->setTorch(m_stream, true);
        }
    }
    m_fileButton->setVisible(!m_stream);
    update();
}

void BarcodeReaderView::stop()
{
    // Cleared before the stream is deleted, so a frame that still comes in is dropped by
    // frameArrived.
    m_running = false;
    delete m_stream.data();
    m_stream = nullptr;
}

void BarcodeReaderView::setTorchOn(bool on)
{
    m_torch = on;
    if (m_stream) {
        if (MediaPlugin* plugin = cameraPlugin()) {
            plugin->setTorch(m_stream, on);
        }
    }
}

void BarcodeReaderView::frameArrived(const QImage& frame)
{
    if (!m_running) {
        return;
    }
    m_frame = frame;
    update();
    // With frames 33 ms apart, the fifth after a decode is the next to be decoded: 4 * 33 = 132 is
    // too early, 165 is not.
    if (m_sinceDecode.isValid() && m_sinceDecode.elapsed() < kDecodeIntervalMs) {
        return;
    }
    m_sinceDecode.start();
    readImage(frame);
}

QStringList BarcodeReaderView::readImage(const QImage& image)
{
    const QStringList texts = m_decoder.decode(image);
    if (!texts.isEmpty() && m_running) {
        // Stopping first lets the handler call start again without having that undone here.
        stop();
        if (m_onRead) {
            m_onRead(texts);
        }
    }
    return texts;
}

void BarcodeReaderView::chooseFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("选择含条形码或二维码的图片"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp)"));
    if (!path.isEmpty()) {
        m_frame = QImage(path);
        update();
        readImage(m_frame);
    }
}

void BarcodeReaderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_fileButton->setGeometry((width() - 140) / 2, 20, 140, 34);
}

void BarcodeReaderView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(30, 30, 30));
    if (!m_frame.isNull()) {
        // The picture covers the view and its overhang is cropped evenly: 640x480 in a 300x300
        // view becomes 400x300, drawn at x = -50.
        const QImage scaled = m_frame.scaled(size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
    }
}
