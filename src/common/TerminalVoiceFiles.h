#pragma once
// Keeps files in the documents folder: one folder per terminal (named by its IMEI) for voice
// files, which it downloads, converts from AMR to WAV and announces; plus path and write helpers.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class TerminalVoiceFiles
{
public:
    static TerminalVoiceFiles& sharedFileTool();

    TerminalVoiceFiles(const TerminalVoiceFiles&) = delete;
    TerminalVoiceFiles& operator=(const TerminalVoiceFiles&) = delete;

    QString dirDoc() const;
    // Documents folder + "/" + name, created with intermediate folders when missing.
    QString createFolderWithFolderName(const QString& name);
    // Documents folder + "/" + the date as yyyy-MM-dd, created when missing.
    QString createFolderWithDate(const QDateTime& date);
    // Documents folder + "/" + IMEI (not created); a null QString for an unsafe IMEI.
    QString folderPathWithIMEI(const QString& imei) const;
    // The folder (created when missing) + "/" + the URL's local name; a null QString when the
    // folder name or the local name is unsafe.
    QString filePathWithFileUrlStr(const QString& url, const QString& folderName);
    QString filePathWithFileUrlStr(const QString& url, const QDateTime& date);
    QStringList getFileListInFolder(const QString& path) const;
    bool checkFileIsExistWithFilePath(const QString& path) const;
    // Writes atomically: the file is either the old one or all of the new bytes.
    bool writeFile(const QString& path, const QByteArray& data);

    // Writes into the terminal's folder; refuses an unsafe IMEI or file name.
    static bool writeDataWithIMEI(const QString& imei, const QString& fileName,
                                  const QByteArray& data);
    // Seconds of the local WAV copy, or -1 while it is being fetched ("AudionDownloaded" with the
    // URL text follows once it is ready). 0 when the copy cannot be read or the URL or IMEI
    // cannot name a file in the documents folder.
    static double downLoadAudioWithUrl(const QString& url, const QString& imei);
    // Seconds of the local WAV copy; 0 when there is none.
    static double getAutioDurationWitlUrl(const QString& url, const QString& imei);
    // Gives up the voice downloads still under way for the terminal (its screen has gone).
    static void cancelVoiceDownloads(const QString& imei);

    // The text after the URL's last "/" (query included).
    static QString localNameOfUrl(const QString& url);
    // A name from the service may become one path segment only: not empty, ".", "..", and
    // without "/" or NUL.
    static bool isSafeName(const QString& name);

    static inline const QString kAudionDownloaded = QStringLiteral("AudionDownloaded");

private:
    TerminalVoiceFiles() = default;
    struct VoicePaths {
        QString wav;
        QString amr;
    };
    // Both empty when the URL or IMEI is unsafe.
    static VoicePaths voicePaths(const QString& url, const QString& imei);
    // Decodes the downloaded AMR at amrPath into the WAV and announces it.
    static void storeVoice(const QString& url, const VoicePaths& paths, const QString& amrPath,
                           bool stored);
    // What the downloads of one terminal's voices hang on, so they can be given up together.
    QObject* voiceDownloadOwner(const QString& imei);

    // The WAV paths being fetched, with their terminal.
    QHash<QString, QString> m_voiceDownloads;
    QHash<QString, QPointer<QObject>> m_voiceOwners;
};
