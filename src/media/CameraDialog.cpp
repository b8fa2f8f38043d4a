/*
 * Shows the camera's live picture and takes one still, handing the result to m_done at most once:
 * the image, or nullopt when the dialog ends without one. The capture session feeds both the
 * preview sink and the image capture; a finished capture goes through answer, while cancelling
 * goes through the finished signal, and m_answered keeps the two from both reporting.
 */
#include "media/CameraDialog.h"

#include <QCamera>
#include <QDebug>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

CameraDialog::CameraDialog(QWidget* parent, MediaPlugin::PhotoDone done)
    : QDialog(parent), m_done(std::move(done))
{
    // The dialog deletes itself once it is accepted, rejected or closed, so it must be created
    // with new and not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("拍照"));
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("cameraPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(320, 240);
    m_preview->setStyleSheet(QStringLiteral("background: black;"));
    auto* shoot = new QPushButton(QStringLiteral("拍照"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(shoot);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);

    m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
    m_capture = new QImageCapture(this);
    m_sink = new QVideoSink(this);
    m_session.setCamera(m_camera);
    m_session.setImageCapture(m_capture);
    m_session.setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        if (!image.isNull()) {
            // The picture is fitted without distortion: a 1280x720 frame in a 320x240 label is
            // shown at 320x180.
            m_preview->setPixmap(QPixmap::fromImage(image).scaled(
                m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    });
    connect(m_capture, &QImageCapture::imageCaptured, this,
            [this](int, const QImage& image) { answer(image); });
    connect(m_capture, &QImageCapture::errorOccurred, this,
            [](int, QImageCapture::Error, const QString& message) {
                // A failed capture is only logged and the dialog stays open, so the user can try
                // again or cancel.
                qWarning() << "capture failed:" << message;
            });
    connect(m_camera, &QCamera::errorOccurred, this, [](QCamera::Error, const QString& message) {
        qWarning() << "camera failed:" << message;
    });
    connect(shoot, &QPushButton::clicked, this, [this] {
        if (m_capture->isReadyForCapture()) {
            m_capture->capture();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished also follows the accept() in answer; m_answered is already set by then, so no
    // second result goes out. After a cancel, setting it here makes answer drop a capture that
    // still arrives.
    connect(this, &QDialog::finished, this, [this](int) {
        if (!m_answered && m_done) {
            m_done(std::nullopt);
        }
        m_answered = true;
    });
    m_camera->start();
}

void CameraDialog::answer(const QImage& image)
{
    if (m_answered) {
        return;
    }
    // Must be set before m_done and accept() run, since accept() emits finished, whose handler
    // would otherwise report nullopt after the photo.
    m_answered = true;
    m_camera->stop();
    if (m_done) {
        m_done(image.isNull() ? std::nullopt : std::optional<QImage>(image));
    }
    accept();
}
