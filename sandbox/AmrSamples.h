#pragma once
// Voice files the sandbox serves: real AMR-NB files encoded here from generated sound.
#include <QByteArray>

namespace sandbox
{

class AmrSamples
{
public:
    AmrSamples() = delete;

    static constexpr int kSampleRate = 8000;

    // An AMR-NB file ("#!AMR\n" and 12.2 kbit/s frames, no DTX) of the 16-bit mono samples at
    // 8000 Hz; a last partial frame is padded with silence.
    static QByteArray encode(const QByteArray& pcm16le);
    // One second of a 440 Hz tone.
    static QByteArray toneAmr();
    // seconds (1 to 15) of a tone of hz (100 to 3400), fading in and out.
    static QByteArray toneAmr(int seconds, int hz);
};

} // namespace sandbox
