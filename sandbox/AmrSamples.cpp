/*
 * Produces AMR-NB audio in memory by running 16-bit PCM through the opencore encoder. The two tone
 * functions synthesize a sine wave sample by sample into a little-endian buffer and hand it to
 * encode, which cuts it into frames and puts the file magic in front. Each encode call creates and
 * releases its own encoder, so calls share no state.
 */
#include "sandbox/AmrSamples.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <opencore-amrnb/interf_enc.h>

namespace sandbox
{

namespace
{
// 160 samples at 8000 Hz make one 20 ms frame, the unit the encoder takes per call.
constexpr int kSamplesPerFrame = 160;
constexpr int kMaxFrameBytes = 32;
} // namespace

QByteArray AmrSamples::encode(const QByteArray& pcm16le)
{
    void* encoder = Encoder_Interface_init(0);
    if (!encoder) {
        return {};
    }
    QByteArray amr("#!AMR\n");
    // Two bytes per sample; an odd trailing byte is dropped.
    const qsizetype samples = pcm16le.size() / 2;
    std::array<short, kSamplesPerFrame> frame{};
    std::array<unsigned char, kMaxFrameBytes + 8> out{};
    for (qsizetype start = 0; start < samples; start += kSamplesPerFrame) {
        // Cleared each round so a short last frame holds no samples from the one before: 200
        // samples give two frames, the second with 40 samples and 120 zeros.
        frame.fill(0);
        for (int i = 0; i < kSamplesPerFrame && start + i < samples; ++i) {
            frame[std::size_t(i)] =
                qFromLittleEndian<qint16>(pcm16le.constData() + 2 * (start + i));
        }
        const int bytes = Encoder_Interface_Encode(encoder, MR122, frame.data(), out.data(), 0);
        if (bytes > 0) {
            amr.append(reinterpret_cast<const char*>(out.data()), bytes);
        }
    }
    Encoder_Interface_exit(encoder);
    return amr;
}

QByteArray AmrSamples::toneAmr()
{
    QByteArray pcm;
    pcm.reserve(kSampleRate * 2);
    for (int i = 0; i < kSampleRate; ++i) {
        const double value = 8000.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / kSampleRate);
        char bytes[2];
        qToLittleEndian(static_cast<qint16>(std::lround(value)), bytes);
        pcm.append(bytes, 2);
    }
    return encode(pcm);
}

QByteArray AmrSamples::toneAmr(int seconds, int hz)
{
    seconds = std::clamp(seconds, 1, 15);
    hz = std::clamp(hz, 100, 3400);
    const int samples = seconds * kSampleRate;
    // 8000 / 20 is 400 samples, or 50 ms; at sample 200 the envelope is 0.5.
    const int fade = kSampleRate / 20;
    QByteArray pcm;
    pcm.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const double envelope = std::min({1.0, double(i) / fade, double(samples - i) / fade});
        const double value =
            8000.0 * envelope * std::sin(2.0 * std::numbers::pi * hz * i / kSampleRate);
        char bytes[2];
        qToLittleEndian(static_cast<qint16>(std::lround(value)), bytes);
        pcm.append(bytes, 2);
    }
    return encode(pcm);
}

} // namespace sandbox
