// The voice chat's conversions of one longest message, 15 s of sound: the recording (an
// 8000 Hz 16-bit mono WAV) to AMR-NB at 12.2 kbit/s, and the AMR back to WAV, which the chat
// does for every send and every received message. Goal: each at most 5 % of the sound's
// duration (750 ms). Medians of the rounds are printed. bench_VoiceCodecBench [rounds]
#include "common/VoiceConverter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace
{

constexpr double kSeconds = 15.0;
constexpr double kGoalShare = 0.05;

// Speech-like sound: a voiced tone with a wandering pitch and two formants, syllables of
// about a fifth of a second, and a little noise.
QByteArray speechLikeWav()
{
    const int samples = int(kSeconds * VoiceConverter::kSampleRate);
    QByteArray pcm;
    pcm.reserve(samples * 2);
    unsigned noise = 12345;
    double phase = 0;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / VoiceConverter::kSampleRate;
        const double pitch = 140 + 40 * std::sin(2 * std::numbers::pi * 0.7 * t);
        phase += 2 * std::numbers::pi * pitch / VoiceConverter::kSampleRate;
        const double syllable = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 5 * t);
        noise = noise * 1103515245 + 12345;
        const double value = syllable * (3000 * std::sin(phase) + 1500 * std::sin(phase * 5) +
                                         800 * std::sin(phase * 12)) +
                             double(int(noise >> 16) % 400 - 200);
        char bytes[2];
        qToLittleEndian(qint16(std::clamp(value, -32768.0, 32767.0)), bytes);
        pcm.append(bytes, 2);
    }
    return VoiceConverter::wavFromPcm(pcm, VoiceConverter::kSampleRate, 1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QByteArray wav = speechLikeWav();
    std::vector<double> encodeMs;
    std::vector<double> decodeMs;
    QByteArray amr;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const auto encoded = VoiceConverter::amrFromWav(wav);
        encodeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!encoded) {
            std::fprintf(stderr, "encoding failed\n");
            return 1;
        }
        amr = *encoded;
        timer.restart();
        const auto decoded = VoiceConverter::wavFromAmr(amr);
        decodeMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!decoded || std::abs(VoiceConverter::wavDuration(*decoded) - kSeconds) > 0.02) {
            std::fprintf(stderr, "decoding failed\n");
            return 1;
        }
    }
    const double goalMs = kSeconds * 1000 * kGoalShare;
    const double encode = median(encodeMs);
    const double decode = median(decodeMs);
    std::printf("15 s of sound (%lld bytes WAV, %lld bytes AMR), median of %d rounds\n",
                static_cast<long long>(wav.size()), static_cast<long long>(amr.size()), rounds);
    std::printf("  WAV to AMR: %8.2f ms = %5.2f %% of the duration (goal <= %.0f %%, %.0f ms) %s\n",
                encode, encode / (kSeconds * 10), kGoalShare * 100, goalMs,
                encode <= goalMs ? "met" : "MISSED");
    std::printf("  AMR to WAV: %8.2f ms = %5.2f %% of the duration (goal <= %.0f %%, %.0f ms) %s\n",
                decode, decode / (kSeconds * 10), kGoalShare * 100, goalMs,
                decode <= goalMs ? "met" : "MISSED");
    return encode <= goalMs && decode <= goalMs ? 0 : 2;
}
