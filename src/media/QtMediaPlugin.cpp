#include "media/QtMediaPlugin.h"

#include "media/CameraDialog.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QWidget>

bool QtMediaPlugin::hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

void QtMediaPlugin::takePhoto(QWidget* parent, PhotoDone done)
{
    auto* dialog = new CameraDialog(parent ? parent->window() : nullptr, std::move(done));
    dialog->open();
}
