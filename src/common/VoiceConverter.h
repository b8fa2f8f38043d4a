#pragma once
// Turns the service's AMR-NB voice files into WAV files the player can read (8000 Hz, 16-bit
// mono PCM), recordings in that WAV form into AMR-NB at 12.2 kbit/s, and reads a WAV file's
// duration from its header.
#include <QByteArray>
#include <QString>
#include <optional>

class VoiceConverter
{
public:
    VoiceConverter() = delete;

    static constexpr int kSampleRate = 8000;
    static constexpr int kSamplesPerFrame = 160; // 20 ms

    // Whether the bytes begin with the AMR-NB file header "#!AMR\n".
    static bool hasAmrHeader(const QByteArray& bytes);
    // The WAV file of an AMR-NB file decoded frame by frame; none when the header is missing,
    // a frame is of an unknown type or cut short, or there is no frame at all.
    static std::optional<QByteArray> wavFromAmr(const QByteArray& amr);
    // Decodes the file at amrPath into a WAV file at wavPath. The WAV is written to a temporary
    // file and renamed into place, so a half-written WAV never stands at wavPath and the two
    // paths may be the same.
    static bool amrToWav(const QString& amrPath, const QString& wavPath);
    // The AMR-NB file (header and 12.2 kbit/s frames) of an 8000 Hz 16-bit mono WAV; a last
    // partial frame is padded with silence. None for another format or a WAV without sound.
    static std::optional<QByteArray> amrFromWav(const QByteArray& wav);
    // Encodes the WAV file at wavPath into an AMR file at amrPath, written whole or not at all.
    static bool wavToAmr(const QString& wavPath, const QString& amrPath);
    // The samples of an 8000 Hz 16-bit mono PCM WAV; none for any other form.
    static std::optional<QByteArray> pcmOfWav(const QByteArray& wav);
    // A 44-byte PCM WAV header followed by the samples.
    static QByteArray wavFromPcm(const QByteArray& pcm16le, int sampleRate, int channels);

    // Seconds of sound in a WAV file from its "fmt " and "data" chunks; 0 when unreadable.
    static double wavDuration(const QByteArray& wav);
    static double wavDurationOfFile(const QString& path);
};
