#pragma once
// The camera screen: a live picture from the default camera, "拍照" and "取消".
#include "platform/MediaPlugin.h"

#include <QDialog>
#include <QMediaCaptureSession>

class QCamera;
class QImageCapture;
class QLabel;
class QVideoSink;

class CameraDialog : public QDialog
{
public:
    CameraDialog(QWidget* parent, MediaPlugin::PhotoDone done);

private:
    void answer(const QImage& image);

    MediaPlugin::PhotoDone m_done;
    QMediaCaptureSession m_session;
    QCamera* m_camera = nullptr;
    QImageCapture* m_capture = nullptr;
    QVideoSink* m_sink = nullptr;
    QLabel* m_preview = nullptr;
    bool m_answered = false;
};
