// Voice files: AMR from the sandbox's web host to a WAV copy of the right length, the header
// check, and the names that must never lead a write out of the documents folder.
#include "common/DocumentsFolder.h"
#include "common/TerminalVoiceFiles.h"
#include "common/VoiceConverter.h"
#include "net/Connector.h"
#include "platform/AppPaths.h"
#include "platform/NotificationCenter.h"
#include "sandbox/AmrSamples.h"
#include "sandbox/SandboxServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QtEndian>
#include <cstdlib>

using testsupport::waitUntil;

namespace
{

// Drives voice files through download, AMR-to-WAV conversion and storage under a per-device
// folder, then checks the converter and the folder rules by themselves. The fixture starts a local
// server, empties the device's folder and gathers the URLs announced as downloaded. A fetch takes
// two calls: the first answers -1.0, the announcement ends the wait, and the second answers the
// duration. The plain tests need no server, but those that write files share the same documents
// folder, so they remove leftovers that would spoil a check.
class VoiceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed start ends SetUp here and skips the test body. The port is read only after the
        // start.
        ASSERT_TRUE(server.start());
        base = QStringLiteral("http://127.0.0.1:%1/files/").arg(server.httpPort());
        // A WAV left by an earlier test would make the first call answer a duration instead of
        // -1.0.
        QDir(AppPaths::documentsDir() + "/" + kImei).removeRecursively();
        NotificationCenter::defaultCenter().addObserver(
            TerminalVoiceFiles::kAudionDownloaded, &receiver,
            [this](const Notification& note) { announced << note.object.toString(); });
    }
    void TearDown() override
    {
        // The observer's lambda captures this fixture, so it is removed, by its receiver, before
        // the fixture is destroyed.
        NotificationCenter::defaultCenter().removeObserver(&receiver);
        server.stop();
    }

    // Fetches the URL through the file tool until its WAV copy is ready; the duration then.
    double fetchVoice(const QString& url)
    {
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function.
        EXPECT_EQ(TerminalVoiceFiles::downLoadAudioWithUrl(url, kImei), -1.0);
        EXPECT_TRUE(waitUntil([&] { return announced.contains(url); }));
        return TerminalVoiceFiles::downLoadAudioWithUrl(url, kImei);
    }

    static inline const QString kImei = QStringLiteral("861234567890123");
    sandbox::SandboxServer server;
    QString base;
    QObject receiver;
    QStringList announced;
};

TEST_F(VoiceFileTest, SandboxToneDownloadsAsAmrAndDecodesToOneSecond)
{
    std::optional<QByteArray> bytes;
    // Kept apart from bytes so that a failed download also ends the wait, and then fails on the
    // missing value.
    bool done = false;
    Connector::downloadAudio(base + "sample.amr",
                             [&](std::optional<QByteArray> data, std::optional<Error>) {
                                 bytes = std::move(data);
                                 done = true;
                             });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    ASSERT_TRUE(bytes.has_value());
    EXPECT_TRUE(VoiceConverter::hasAmrHeader(*bytes));
    EXPECT_EQ(*bytes, sandbox::AmrSamples::toneAmr());

    const std::optional<QByteArray> wav = VoiceConverter::wavFromAmr(*bytes);
    ASSERT_TRUE(wav.has_value());
    // A 44-byte header, then one second of 8000 mono samples at 2 bytes each: 16044 bytes.
    EXPECT_EQ(wav->size(), 44 + 8000 * 2);
    EXPECT_DOUBLE_EQ(VoiceConverter::wavDuration(*wav), 1.0);
    // The decoded tone is sound, not silence.
    int loud = 0;
    // Starts behind the header. The at + 1 bound keeps both bytes of a sample in range; the last
    // one read is at 16042.
    for (qsizetype at = 44; at + 1 < wav->size(); at += 2) {
        const qint16 sample = qFromLittleEndian<qint16>(wav->constData() + at);
        loud += std::abs(sample) > 2000 ? 1 : 0;
    }
    EXPECT_GT(loud, 1000);
}

TEST_F(VoiceFileTest, FirstCallFetchesThenTheWavCopyGivesTheDuration)
{
    const QString url = base + "sample.amr";
    const double seconds = fetchVoice(url);
    EXPECT_NEAR(seconds, 1.0, 0.01);

    const QString folder = AppPaths::documentsDir() + "/" + kImei;
    EXPECT_EQ(TerminalVoiceFiles::sharedFileTool().folderPathWithIMEI(kImei), folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "/sample.wav"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/sample.amr"));
    EXPECT_NEAR(TerminalVoiceFiles::getAutioDurationWitlUrl(url, kImei), 1.0, 0.01);
}

TEST_F(VoiceFileTest, NameWithoutAmrEndingBecomesAWavInPlaceOfTheDownload)
{
    // With no ".amr" to swap for ".wav", the download and its WAV share one name, so the file must
    // end up holding the WAV.
    const QString url = base + "sample";
    EXPECT_NEAR(fetchVoice(url), 1.0, 0.01);

    const QString folder = AppPaths::documentsDir() + "/" + kImei;
    QFile wav(folder + "/sample");
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    EXPECT_TRUE(wav.readAll().startsWith("RIFF"));
    // No scratch copy of the AMR is left beside it.
    EXPECT_EQ(TerminalVoiceFiles::sharedFileTool().getFileListInFolder(folder),
              QStringList{"sample"});
}

TEST_F(VoiceFileTest, MissingFileIsNotAnnouncedAndIsFetchedAgainNextTime)
{
    const QString url = base + "missing.amr";
    EXPECT_EQ(TerminalVoiceFiles::downLoadAudioWithUrl(url, kImei), -1.0);
    const QString folder = AppPaths::documentsDir() + "/" + kImei;
    // No announcement is expected here, so the .amr file on disk is the sign that the answer has
    // been handled.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(folder + "/missing.amr"); }));
    // Leaves time for a late announcement to arrive before the list is checked to be empty.
    testsupport::processEventsFor(50);
    EXPECT_TRUE(announced.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + "/missing.wav"));
    // The .amr is there but no .wav, and the answer is -1.0 again: only a WAV copy counts as
    // ready.
    EXPECT_EQ(TerminalVoiceFiles::downLoadAudioWithUrl(url, kImei), -1.0);
}

TEST(VoiceConverterTest, AmrHeaderAndFramesAreChecked)
{
    const QByteArray tone = sandbox::AmrSamples::toneAmr();
    // Header and decoding are judged separately, since a good header may stand before no frames or
    // broken ones.
    struct Case {
        const char* what;
        QByteArray bytes;
        bool header;
        bool decodes;
    };
    // The header "#!AMR\n" is 6 bytes, so mid(6) is the tone's frames alone. The frame type sits
    // above the low three bits of a frame's first byte, hence 12 << 3.
    const Case cases[] = {
        {"the tone", tone, true, true},
        {"empty", QByteArray(), false, false},
        {"header only", "#!AMR\n", true, false},
        {"header without newline", "#!AMR", false, false},
        {"wide-band header", "#!AMR-WB\n" + tone.mid(6), false, false},
        {"lowercase", "#!amr\n" + tone.mid(6), false, false},
        {"WAV bytes", VoiceConverter::wavFromPcm(QByteArray(320, '\0'), 8000, 1), false, false},
        {"last frame cut short", tone.left(tone.size() - 5), true, false},
        {"reserved frame type", QByteArray("#!AMR\n") + char(12 << 3) + QByteArray(40, '\0'), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VoiceConverter::hasAmrHeader(c.bytes), c.header);
        EXPECT_EQ(VoiceConverter::wavFromAmr(c.bytes).has_value(), c.decodes);
    }
}

TEST(VoiceConverterTest, DurationComesFromTheWavHeader)
{
    // 8000 bytes at 8000 samples a second and 2 bytes a sample make 0.5 s.
    const QByteArray half = VoiceConverter::wavFromPcm(QByteArray(8000, '\0'), 8000, 1);
    EXPECT_DOUBLE_EQ(VoiceConverter::wavDuration(half), 0.5);
    EXPECT_DOUBLE_EQ(VoiceConverter::wavDuration(QByteArray("RIFF")), 0.0);
    EXPECT_DOUBLE_EQ(VoiceConverter::wavDurationOfFile("/nonexistent/voice.wav"), 0.0);
    // A chunk before "data" is skipped by its length.
    QByteArray withList = half;
    // "data" starts at 36, after 12 bytes of RIFF header and 24 of "fmt ". The chunk is a 4-byte
    // name, a little-endian length of 4 and 4 bytes of content. The explicit 12 is needed because
    // the literal holds NULs, at which it would otherwise be cut.
    withList.insert(36, QByteArray("LIST\x04\0\0\0abcd", 12));
    EXPECT_DOUBLE_EQ(VoiceConverter::wavDuration(withList), 0.5);
}

TEST(VoiceConverterTest, RecordingEncodesToAmrAndDecodesBackToTheSameLength)
{
    // 2.5 s of a tone: 125 frames of 20 ms at 12.2 kbit/s (32 bytes each).
    QByteArray pcm;
    // 20000 samples at 8000 a second are 2.5 s; a period of 40 samples makes a 200 Hz square wave.
    for (int i = 0; i < 20000; ++i) {
        char bytes[2];
        qToLittleEndian(qint16((i % 40 < 20) ? 6000 : -6000), bytes);
        pcm.append(bytes, 2);
    }
    const QByteArray wav = VoiceConverter::wavFromPcm(pcm, 8000, 1);
    const auto amr = VoiceConverter::amrFromWav(wav);
    ASSERT_TRUE(amr);
    EXPECT_TRUE(VoiceConverter::hasAmrHeader(*amr));
    // 20000 samples at 160 a frame give 125 frames, so 6 + 4000 = 4006 bytes.
    EXPECT_EQ(amr->size(), 6 + 125 * 32);
    const auto back = VoiceConverter::wavFromAmr(*amr);
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(VoiceConverter::wavDuration(*back), 2.5);

    // Only the recorder's own form converts: another rate, stereo, no sound or no WAV at all.
    EXPECT_FALSE(VoiceConverter::amrFromWav(VoiceConverter::wavFromPcm(pcm, 44100, 1)));
    EXPECT_FALSE(VoiceConverter::amrFromWav(VoiceConverter::wavFromPcm(pcm, 8000, 2)));
    EXPECT_FALSE(VoiceConverter::amrFromWav(VoiceConverter::wavFromPcm({}, 8000, 1)));
    EXPECT_FALSE(VoiceConverter::amrFromWav(*amr));

    const QString dir = AppPaths::documentsDir();
    // Without this a leftover file would fail the check that a failed conversion creates no
    // target.
    QFile::remove(dir + "/in.amr");
    EXPECT_FALSE(VoiceConverter::wavToAmr(dir + "/missing.wav", dir + "/in.amr"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/in.amr"));
}

TEST(TerminalVoiceFilesTest, UnsafeNamesFromTheServiceAreRefused)
{
    TerminalVoiceFiles& tool = TerminalVoiceFiles::sharedFileTool();
    const QString docs = AppPaths::documentsDir();
    // Beside the documents folder, exactly where "../escaped.txt" would land.
    const QString outside = QFileInfo(docs).absolutePath() + "/escaped.txt";
    QFile::remove(outside);
    // Joined from parts, as a plain literal would end at the NUL.
    const QString nul = QString("a") + QChar(u'\0') + "b";
    for (const QString& bad : {QString(), QString("."), QString(".."), QString("../x"),
                               QString("a/b"), QString("/etc"), nul}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(TerminalVoiceFiles::isSafeName(bad));
        EXPECT_TRUE(tool.folderPathWithIMEI(bad).isNull());
        EXPECT_FALSE(TerminalVoiceFiles::writeDataWithIMEI(bad, "ok.txt", "x"));
        EXPECT_FALSE(TerminalVoiceFiles::writeDataWithIMEI("861234567890123", bad, "x"));
        // 0.0 means refused, unlike the -1.0 of a fetch that has begun.
        EXPECT_EQ(TerminalVoiceFiles::downLoadAudioWithUrl("http://127.0.0.1:1/v.amr", bad), 0.0);
    }
    // A URL whose last segment is empty, "." or ".." names no file.
    for (const char* url : {"http://h/voice/", "http://h/voice/.", "http://h/voice/.."}) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(tool.filePathWithFileUrlStr(url, "861234567890123").isNull());
        EXPECT_EQ(TerminalVoiceFiles::downLoadAudioWithUrl(url, "861234567890123"), 0.0);
    }
    EXPECT_FALSE(TerminalVoiceFiles::writeDataWithIMEI("..", "escaped.txt", "x"));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_TRUE(tool.createFolderWithFolderName("a/../../b").isNull());

    // An ordinary name must still work, or a tool that refused everything would pass the checks
    // above.
    EXPECT_TRUE(TerminalVoiceFiles::writeDataWithIMEI("861234567890123", "ok.txt", "x"));
    EXPECT_TRUE(QFileInfo::exists(docs + "/861234567890123/ok.txt"));
}

TEST(TerminalVoiceFilesTest, PathsLieInTheDocumentsFolder)
{
    TerminalVoiceFiles& tool = TerminalVoiceFiles::sharedFileTool();
    const QString docs = AppPaths::documentsDir();
    EXPECT_EQ(tool.dirDoc(), docs);
    EXPECT_EQ(DocumentsFolder::appendDocumentDir("cache.plist"), docs + "/cache.plist");
    EXPECT_EQ(DocumentsFolder::appendDocumentDirURL("cache.plist"),
              QUrl::fromLocalFile(docs + "/cache.plist"));
    // The query stays part of the file name.
    EXPECT_EQ(tool.filePathWithFileUrlStr("http://h/v/a.amr?t=1", "IMEI1"),
              docs + "/IMEI1/a.amr?t=1");
    // No other call in this test makes this folder; asking for the path is what creates it.
    EXPECT_TRUE(QFileInfo(docs + "/IMEI1").isDir());
    const QString dated = tool.createFolderWithDate(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_EQ(dated, docs + "/2024-03-05");
    EXPECT_TRUE(QFileInfo(dated).isDir());
    // Another time on the same day must lead to the same folder.
    EXPECT_EQ(
        tool.filePathWithFileUrlStr("http://h/x.jpg", QDateTime(QDate(2024, 3, 5), QTime(0, 0))),
        docs + "/2024-03-05/x.jpg");
    EXPECT_TRUE(tool.writeFile(dated + "/x.jpg", "bytes"));
    EXPECT_TRUE(tool.checkFileIsExistWithFilePath(dated + "/x.jpg"));
    EXPECT_EQ(tool.getFileListInFolder(dated), QStringList{"x.jpg"});
    EXPECT_TRUE(tool.getFileListInFolder(docs + "/none").isEmpty());
}

} // namespace
