/*
 * Converts voice audio in memory between AMR-NB and WAV, with wrappers that read a whole file, run
 * one converter and store its result. Decoding walks the AMR frames by the type in their first
 * byte, gathers the samples and puts a WAV header before them. Encoding first locates the WAV's
 * chunks and checks its format, then feeds the encoder one fixed-size frame after another. The
 * same chunk walk serves the duration. Failure travels as an empty optional, false or a duration
 * of 0, and no state outlives a call.
 */
#include "common/VoiceConverter.h"

#include "common/CommonLog.h"
#include "platform/DurableFile.h"

#include <QFile>
#include <QtEndian>
#include <array>
#include <functional>

#include <opencore-amrnb/interf_dec.h>
#include <opencore-amrnb/interf_enc.h>

namespace
{

constexpr char kAmrHeader[] = "#!AMR\n";
// sizeof also counts the terminating NUL, which is not part of the file: 7 - 1 = 6 bytes.
constexpr qsizetype kAmrHeaderSize = sizeof(kAmrHeader) - 1;

// Bytes of one AMR-NB frame by its frame type, the table-of-contents byte included; 0 marks
// the reserved types, which a valid file never holds.
constexpr std::array<int, 16> kFrameBytes = {13, 14, 16, 18, 20, 21, 27, 32,
                                             6,  0,  0,  0,  0,  0,  0,  1};

// Stores the low byte first whatever the host's byte order: 0x0102 becomes 02 01.
void appendLe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Checks no bounds: the caller must know that four bytes exist at `at`, which need not be aligned.
quint32 le32(const QByteArray& in, qsizetype at)
{
    return qFromLittleEndian<quint32>(in.constData() + at);
}

quint16 le16(const QByteArray& in, qsizetype at)
{
    return qFromLittleEndian<quint16>(in.constData() + at);
}

// Where a WAV file's "fmt " body (-1 when none came before the data) and its "data" body
// start, and how many data bytes are there: a header written before the length was known may
// overstate it. None when the bytes are no RIFF WAVE file or hold no data chunk.
struct WavChunks {
    qsizetype fmt = -1;
    qsizetype data = 0;
    qsizetype dataBytes = 0;
};

std::optional<WavChunks> wavChunks(const QByteArray& wav)
{
    if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    WavChunks chunks;
    qsizetype at = 12;
    // A chunk needs its eight bytes of id and size; a shorter tail ends the walk.
    while (at + 8 <= wav.size()) {
        const QByteArray id = wav.mid(at, 4);
        const quint32 size = le32(wav, at + 4);
        const qsizetype body = at + 8;
        // Requiring 16 bytes of body here lets the callers read fields up to offset 15 without
        // checking again.
        if (id == "fmt " && size >= 16 && body + 16 <= wav.size()) {
            chunks.fmt = body;
        } else if (id == "data") {
            chunks.data = body;
            // With a stated size of 0xFFFFFFFF and 1000 bytes left in the file, this gives 1000.
            chunks.dataBytes = std::min<qsizetype>(size, wav.size() - body);
            return chunks;
        }
        // Chunk bodies are padded to an even length that the size field leaves out: a size of 5
        // moves on by 6. Without this the next id would be read one byte early.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// Reads the file at inPath, converts its bytes, and writes the result whole to outPath.
bool convertFile(const QString& inPath, const QString& outPath,
                 const std::function<std::optional<QByteArray>(const QByteArray&)>& convert)
{
    QFile in(inPath);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    const std::optional<QByteArray> out = convert(in.readAll());
    in.close();
    // A failed conversion stops before the write, so whatever stands at outPath is left as it was.
    return out && DurableFile::write(outPath, *out);
}

// Owns one decoder state.
class AmrDecoder
{
public:
    AmrDecoder() : state_(Decoder_Interface_init()) {}
    ~AmrDecoder()
    {
        if (state_) {
            Decoder_Interface_exit(state_);
        }
    }
    // A copy would make two destructors release the same decoder state.
    AmrDecoder(const AmrDecoder&) = delete;
    AmrDecoder& operator=(const AmrDecoder&) = delete;
    void* state() const { return state_; }

private:
    void* state_;
};

} // namespace

bool VoiceConverter::hasAmrHeader(const QByteArray& bytes)
{
    return bytes.startsWith(QByteArrayView(kAmrHeader, kAmrHeaderSize));
}

std::optional<QByteArray> VoiceConverter::wavFromAmr(const QByteArray& amr)
{
    if (!hasAmrHeader(amr)) {
        return std::nullopt;
    }
    AmrDecoder decoder;
    if (!decoder.state()) {
        return std::nullopt;
    }
    QByteArray pcm;
    std::array<short, kSamplesPerFrame> samples{};
    qsizetype at = kAmrHeaderSize;
    while (at < amr.size()) {
        // The frame type sits in bits 3 to 6 of the byte: 0x3C >> 3 is 7, and entry 7 of the table
        // gives 32 bytes.
        const auto frameType = (static_cast<unsigned char>(amr[at]) >> 3) & 0x0f;
        const int size = kFrameBytes[frameType];
        // This must come before decoding, because the decoder is handed only a pointer and no
        // length. One bad frame rejects the whole file, including the samples already decoded.
        if (size == 0 || at + size > amr.size()) {
            return std::nullopt;
        }
        Decoder_Interface_Decode(decoder.state(),
                                 reinterpret_cast<const unsigned char*>(amr.constData() + at),
                                 samples.data(), 0);
        // Each frame adds 160 samples, thus 320 bytes.
        for (short sample : samples) {
            appendLe16(pcm, static_cast<quint16>(sample));
        }
        at += size;
    }
    if (pcm.isEmpty()) {
        return std::nullopt;
    }
    return wavFromPcm(pcm, kSampleRate, 1);
}

QByteArray VoiceConverter::wavFromPcm(const QByteArray& pcm16le, int sampleRate, int channels)
{
    const quint32 dataBytes = static_cast<quint32>(pcm16le.size());
    QByteArray wav;
    wav.reserve(44 + pcm16le.size());
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    appendLe32(wav, 36 + dataBytes);
    wav.append("WAVEfmt ");
    appendLe32(wav, 16);
    appendLe16(wav, 1); // PCM
    appendLe16(wav, static_cast<quint16>(channels));
    appendLe32(wav, static_cast<quint32>(sampleRate));
    // Bytes per second, at two bytes a sample: 8000 * 1 * 2 = 16000 for voice. wavDuration divides
    // by this field.
    appendLe32(wav, static_cast<quint32>(sampleRate * channels * 2));
    appendLe16(wav, static_cast<quint16>(channels * 2));
    appendLe16(wav, 16);
    wav.append("data");
    appendLe32(wav, dataBytes);
    wav.append(pcm16le);
    return wav;
}

bool VoiceConverter::amrToWav(const QString& amrPath, const QString& wavPath)
{
    return convertFile(amrPath, wavPath, &VoiceConverter::wavFromAmr);
}

std::optional<QByteArray> VoiceConverter::pcmOfWav(const QByteArray& wav)
{
    const std::optional<WavChunks> chunks = wavChunks(wav);
    if (!chunks || chunks->fmt < 0) {
        return std::nullopt;
    }
    const qsizetype f = chunks->fmt;
    // In the "fmt " body the format tag is at 0, the channel count at 2, the sample rate at 4 and
    // the bits per sample at 14.
    const bool voiceForm = le16(wav, f) == 1 && le16(wav, f + 2) == 1 &&
                           le32(wav, f + 4) == quint32(kSampleRate) && le16(wav, f + 14) == 16;
    if (!voiceForm) {
        return std::nullopt;
    }
    // Clearing the lowest bit drops half a sample at the end: 321 bytes become 320.
    return wav.mid(chunks->data, chunks->dataBytes & ~qsizetype(1));
}

std::optional<QByteArray> VoiceConverter::amrFromWav(const QByteArray& wav)
{
    const std::optional<QByteArray> pcm = pcmOfWav(wav);
    if (!pcm || pcm->isEmpty()) {
        return std::nullopt;
    }
    // The 0 turns discontinuous transmission off, so silence is encoded as ordinary frames too.
    void* encoder = Encoder_Interface_init(0);
    if (!encoder) {
        return std::nullopt;
    }
    const qsizetype samples = pcm->size() / 2;
    QByteArray amr(kAmrHeader, kAmrHeaderSize);
    // A 12.2 kbit/s frame takes 32 bytes; the extra one leaves room for a partial last frame. 400
    // samples reserve 400 / 160 + 1 = 3 frames.
    amr.reserve(kAmrHeaderSize + (samples / kSamplesPerFrame + 1) * 32);
    std::array<short, kSamplesPerFrame> frame{};
    std::array<unsigned char, 64> out{};
    for (qsizetype start = 0; start < samples; start += kSamplesPerFrame) {
        // Clearing first keeps the previous frame's samples out of a short last one: of 400
        // samples the third frame holds 80, then 80 zeros.
        frame.fill(0);
        const qsizetype n = std::min<qsizetype>(kSamplesPerFrame, samples - start);
        for (qsizetype i = 0; i < n; ++i) {
            frame[std::size_t(i)] = qint16(le16(*pcm, 2 * (start + i)));
        }
        const int bytes = Encoder_Interface_Encode(encoder, MR122, frame.data(), out.data(), 0);
        // The encoder has no owning class as the decoder has, so each way out after its creation
        // must release it.
        if (bytes <= 0) {
            Encoder_Interface_exit(encoder);
            return std::nullopt;
        }
        amr.append(reinterpret_cast<const char*>(out.data()), bytes);
    }
    Encoder_Interface_exit(encoder);
    return amr;
}

bool VoiceConverter::wavToAmr(const QString& wavPath, const QString& amrPath)
{
    return convertFile(wavPath, amrPath, &VoiceConverter::amrFromWav);
}

double VoiceConverter::wavDuration(const QByteArray& wav)
{
    const std::optional<WavChunks> chunks = wavChunks(wav);
    // Only the byte rate matters here, so formats that pcmOfWav refuses still get a duration. The
    // 0 for a missing chunk also keeps the division below from dividing by zero.
    const quint32 byteRate = chunks && chunks->fmt >= 0 ? le32(wav, chunks->fmt + 8) : 0;
    if (byteRate == 0) {
        return 0;
    }
    // Uses the bytes really present, not the stated size: 32000 bytes at 16000 a second are 2
    // seconds.
    return static_cast<double>(chunks->dataBytes) / byteRate;
}

double VoiceConverter::wavDurationOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return wavDuration(file.readAll());
}
