/*
 * Declares the Qt plugin class behind the MediaPlugin interface. The objects returned by
 * playSamples, startRecording and startFrames stand for running streams: deleting one stops it,
 * and null means that it did not start.
 */
#pragma once
// The media plugin on QtMultimedia.
#include "platform/MediaPlugin.h"

#include <QObject>

// QObject has to be the first base, as moc requires.
class QtMediaPlugin : public QObject, public MediaPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LumapostMediaPlugin_iid)
    Q_INTERFACES(MediaPlugin)
public:
    bool hasCamera() override;
    void takePhoto(QWidget* parent, PhotoDone done) override;
    QObject* playSamples(const QByteArray& samples, int sampleRate, QObject* parent) override;
    bool hasMicrophone() override;
    QObject* startRecording(int sampleRate, QObject* parent,
                            SamplesArrived samplesArrived) override;
    QObject* startFrames(QObject* parent, FrameArrived frameArrived) override;
    bool setTorch(QObject* stream, bool on) override;
};
