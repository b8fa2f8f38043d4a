#include "platform/CameraPicker.h"

#include "platform/Dispatch.h"
#include "platform/PhotoLibrary.h"
#include "platform/PlatformLog.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtMultimedia/QCamera>
#include <QtMultimedia/QImageCapture>
#include <QtMultimedia/QMediaCaptureSession>
#include <QtMultimedia/QMediaDevices>
#include <QtMultimedia/QVideoFrame>
#include <QtMultimedia/QVideoSink>
#include <memory>

namespace
{

std::optional<QImage>& testImage()
{
    static std::optional<QImage> image;
    return image;
}

std::optional<bool>& cameraOverride()
{
    static std::optional<bool> available;
    return available;
}

// Answers from the testing hook on the next turn of the event loop, as a real picker would.
bool answerFromTestingHook(const CameraPicker::Done& done)
{
    if (!testImage())
        return false;
    const QImage image = *testImage();
    dispatchMain([done, image] {
        if (done)
            done(image.isNull() ? std::nullopt : std::optional<QImage>(image));
    });
    return true;
}

QString imageFileFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("图片 (%1)").arg(patterns.join(QLatin1Char(' ')));
}

// Opens a non-modal-to-the-app image file chooser in folder; done gets the picture or nullopt.
void chooseImageFile(QWidget* parent, const QString& folder, CameraPicker::Done done)
{
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, QStringLiteral("选择图片"),
                                   folder, imageFileFilter());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(
        dialog, &QFileDialog::fileSelected, dialog, [done, answered](const QString& file) {
            *answered = true;
            QImageReader reader(file);
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            if (image.isNull())
                LPLOG(lcPlatform) << "cannot read " << file << ": " << reader.errorString();
            if (done)
                done(image.isNull() ? std::nullopt : std::optional<QImage>(image));
        });
    QObject::connect(dialog, &QDialog::finished, dialog, [done, answered](int) {
        if (!*answered && done)
            done(std::nullopt);
    });
    dialog->open();
}

// The camera screen: a live picture from the default camera, "拍照" and "取消".
class CameraDialog : public QDialog
{
public:
    CameraDialog(QWidget* parent, CameraPicker::Done done)
        : QDialog(parent), m_done(std::move(done))
    {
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
            if (!image.isNull())
                m_preview->setPixmap(QPixmap::fromImage(image).scaled(
                    m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        });
        connect(m_capture, &QImageCapture::imageCaptured, this,
                [this](int, const QImage& image) { answer(image); });
        connect(m_capture, &QImageCapture::errorOccurred, this,
                [](int, QImageCapture::Error, const QString& message) {
                    LPLOG(lcPlatform) << "capture failed: " << message;
                });
        connect(m_camera, &QCamera::errorOccurred, this,
                [](QCamera::Error, const QString& message) {
                    LPLOG(lcPlatform) << "camera failed: " << message;
                });
        connect(shoot, &QPushButton::clicked, this, [this] {
            if (m_capture->isReadyForCapture())
                m_capture->capture();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(this, &QDialog::finished, this, [this](int) {
            if (!m_answered && m_done)
                m_done(std::nullopt);
            m_answered = true;
        });
        m_camera->start();
    }

private:
    void answer(const QImage& image)
    {
        if (m_answered)
            return;
        m_answered = true;
        m_camera->stop();
        if (m_done)
            m_done(image.isNull() ? std::nullopt : std::optional<QImage>(image));
        accept();
    }

    CameraPicker::Done m_done;
    QMediaCaptureSession m_session;
    QCamera* m_camera = nullptr;
    QImageCapture* m_capture = nullptr;
    QVideoSink* m_sink = nullptr;
    QLabel* m_preview = nullptr;
    bool m_answered = false;
};

} // namespace

bool CameraPicker::isSourceTypeAvailable()
{
    if (cameraOverride())
        return *cameraOverride();
    if (testImage())
        return true;
    if (!QMediaDevices::videoInputs().isEmpty())
        return true;
    // Without a camera the image file chooser stands in, wherever a window can be seen.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void CameraPicker::pickImage(QWidget* parent, Done done)
{
    if (answerFromTestingHook(done))
        return;
    if (QMediaDevices::videoInputs().isEmpty()) {
        const QString root = PhotoLibrary::shared().rootPath();
        chooseImageFile(parent, QDir(root).exists() ? root : QDir::homePath(), std::move(done));
        return;
    }
    auto* dialog = new CameraDialog(parent ? parent->window() : nullptr, std::move(done));
    dialog->open();
}

void CameraPicker::pickFromAlbum(QWidget* parent, Done done)
{
    if (answerFromTestingHook(done))
        return;
    const QString root = PhotoLibrary::shared().rootPath();
    chooseImageFile(parent, QDir(root).exists() ? root : QDir::homePath(), std::move(done));
}

void CameraPicker::setImageForTesting(std::optional<QImage> image)
{
    testImage() = std::move(image);
}

void CameraPicker::setCameraAvailableForTesting(std::optional<bool> available)
{
    cameraOverride() = available;
}
