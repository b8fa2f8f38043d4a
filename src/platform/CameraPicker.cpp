#include "platform/CameraPicker.h"

#include "platform/Dispatch.h"
#include "platform/MediaPlugin.h"
#include "platform/MediaPluginLoader.h"
#include "platform/PhotoLibrary.h"
#include "platform/PlatformLog.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLayout>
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

// The chooser covers the phone-sized window exactly, so that all of it, its buttons
// included, is on the window; a desktop's own dialog would open at a desktop's size.
void fitToWindow(QFileDialog* dialog, const QWidget* window)
{
    if (!window) {
        return;
    }
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The places list beside the files takes width that the window does not have.
    if (auto* sidebar = dialog->findChild<QWidget*>(QStringLiteral("sidebar"))) {
        sidebar->hide();
    }
    dialog->setMinimumSize(0, 0);
    if (QLayout* layout = dialog->layout()) {
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    }
    dialog->setGeometry(QRect(window->mapToGlobal(QPoint()), window->size()));
}

// Opens a non-modal-to-the-app image file chooser in folder; done gets the picture or nullopt.
void chooseImageFile(QWidget* parent, const QString& folder, CameraPicker::Done done)
{
    auto* dialog = new QFileDialog(parent ? parent->window() : nullptr, QStringLiteral("选择图片"),
                                   folder, imageFileFilter());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    fitToWindow(dialog, parent ? parent->window() : nullptr);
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

bool hasCamera()
{
    MediaPlugin* media = MediaPluginLoader::plugin();
    return media && media->hasCamera();
}

} // namespace

bool CameraPicker::hasCamera()
{
    if (cameraOverride())
        return *cameraOverride();
    return testImage() || ::hasCamera();
}

bool CameraPicker::isSourceTypeAvailable()
{
    if (cameraOverride())
        return *cameraOverride();
    if (testImage())
        return true;
    if (hasCamera())
        return true;
    // Without a camera the image file chooser stands in, wherever a window can be seen.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void CameraPicker::pickImage(QWidget* parent, Done done)
{
    if (answerFromTestingHook(done))
        return;
    if (!hasCamera()) {
        const QString root = PhotoLibrary::shared().rootPath();
        chooseImageFile(parent, QDir(root).exists() ? root : QDir::homePath(), std::move(done));
        return;
    }
    MediaPluginLoader::plugin()->takePhoto(parent, std::move(done));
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
