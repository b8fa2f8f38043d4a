/*
 * Builds paths under the documents folder, writes files there and fetches terminals' voice files.
 * A voice request answers at once from a stored WAV; otherwise it starts one transfer, whose
 * callback decodes the AMR and posts a notification carrying the URL. The shared instance holds
 * the state: transfers under way keyed by WAV path, and one owner object per IMEI on which those
 * transfers hang. Entries leave the first hash when a transfer answers or its terminal is
 * cancelled. IMEIs, folder names and URL names are checked before they are joined to a path.
 */
#include "common/TerminalVoiceFiles.h"

#include "common/CommonLog.h"
#include "common/VoiceConverter.h"
#include "net/Connector.h"
#include "platform/AppPaths.h"
#include "platform/DurableFile.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace
{

// A folder name may hold "/" for nested folders, but no segment may lead out of the documents
// folder.
bool isSafeFolderName(const QString& name)
{
    if (name.isEmpty() || name.contains(QChar(u'\0'))) {
        return false;
    }
    // Empty parts are dropped, so "a//b" passes as two segments, while "/" alone leaves none and
    // is refused.
    const QStringList segments = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty()) {
        return false;
    }
    for (const QString& segment : segments) {
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            return false;
        }
    }
    return true;
}

// Gives the path back even when mkpath fails, so a non-null result does not prove that the folder
// exists.
QString createFolder(const QString& path)
{
    if (QFileInfo(path).isDir()) {
        return path;
    }
    if (QDir().mkpath(path)) {
        LPLOG(lcCommon) << "文件夹创建成功";
    } else {
        LPLOG(lcCommon) << "文件夹创建失败";
    }
    return path;
}

} // namespace

// The hashes of this one instance are used without a lock, so voice calls and transfer callbacks
// must share a thread.
TerminalVoiceFiles& TerminalVoiceFiles::sharedFileTool()
{
    static TerminalVoiceFiles tool;
    return tool;
}

QString TerminalVoiceFiles::dirDoc() const
{
    return AppPaths::documentsDir();
}

QString TerminalVoiceFiles::createFolderWithFolderName(const QString& name)
{
    if (!isSafeFolderName(name)) {
        LPLOG(lcCommon) << "文件夹创建失败";
        return QString();
    }
    return createFolder(dirDoc() + QLatin1Char('/') + name);
}

QString TerminalVoiceFiles::createFolderWithDate(const QDateTime& date)
{
    return createFolder(dirDoc() + QLatin1Char('/') + date.toString(QStringLiteral("yyyy-MM-dd")));
}

QString TerminalVoiceFiles::folderPathWithIMEI(const QString& imei) const
{
    if (!isSafeName(imei)) {
        return QString();
    }
    return dirDoc() + QLatin1Char('/') + imei;
}

QString TerminalVoiceFiles::filePathWithFileUrlStr(const QString& url, const QString& folderName)
{
    const QString name = localNameOfUrl(url);
    // Checked before the folder is made, so a URL without a usable name leaves no new folder
    // behind.
    if (!isSafeName(name)) {
        return QString();
    }
    const QString folder = createFolderWithFolderName(folderName);
    if (folder.isNull()) {
        return QString();
    }
    return folder + QLatin1Char('/') + name;
}

QString TerminalVoiceFiles::filePathWithFileUrlStr(const QString& url, const QDateTime& date)
{
    const QString name = localNameOfUrl(url);
    if (!isSafeName(name)) {
        return QString();
    }
    // The folder name is formatted from the date, not taken from outside, so only the file name
    // needs the check.
    return createFolderWithDate(date) + QLatin1Char('/') + name;
}

QStringList TerminalVoiceFiles::getFileListInFolder(const QString& path) const
{
    const QDir dir(path);
    if (!dir.exists()) {
        return {};
    }
    // Gives bare names, not paths, and includes subfolders and hidden entries.
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool TerminalVoiceFiles::checkFileIsExistWithFilePath(const QString& path) const
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool TerminalVoiceFiles::writeFile(const QString& path, const QByteArray& data)
{
    const bool ok = DurableFile::write(path, data);
    if (ok) {
        LPLOG(lcCommon) << "文件写入成功";
    } else {
        LPLOG(lcCommon) << "文件写入失败";
    }
    return ok;
}

bool TerminalVoiceFiles::writeDataWithIMEI(const QString& imei, const QString& fileName,
                                           const QByteArray& data)
{
    TerminalVoiceFiles& tool = sharedFileTool();
    // isSafeName is stricter than the folder check: it refuses "/" altogether. Once the IMEI
    // passes here, the folder call below cannot return a null path.
    if (!isSafeName(imei) || !isSafeName(fileName)) {
        LPLOG(lcCommon) << "文件写入失败";
        return false;
    }
    const QString folder = tool.createFolderWithFolderName(imei);
    const QString filePath = folder + QLatin1Char('/') + fileName;
    LPLOG(lcCommon) << "filePath =" << filePath;
    return tool.writeFile(filePath, data);
}

QString TerminalVoiceFiles::localNameOfUrl(const QString& url)
{
    // Without a "/" lastIndexOf gives -1, so mid(0) keeps the whole text. A URL ending in "/"
    // gives an empty name, which isSafeName refuses.
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
}

bool TerminalVoiceFiles::isSafeName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

TerminalVoiceFiles::VoicePaths TerminalVoiceFiles::voicePaths(const QString& url,
                                                              const QString& imei)
{
    if (!isSafeName(imei)) {
        return {};
    }
    TerminalVoiceFiles& tool = sharedFileTool();
    QString wavUrl = url;
    // Works on the whole URL, but only the part after the last "/" reaches the path:
    // "v/12.amr?x=1" becomes "12.wav?x=1". The match is case-sensitive, so ".AMR" leaves both
    // names equal.
    wavUrl.replace(QLatin1String(".amr"), QLatin1String(".wav"));
    // Building these paths also creates the terminal's folder, even when only a duration is asked
    // for.
    VoicePaths paths{tool.filePathWithFileUrlStr(wavUrl, imei),
                     tool.filePathWithFileUrlStr(url, imei)};
    if (paths.wav.isEmpty() || paths.amr.isEmpty()) {
        return {};
    }
    return paths;
}

double TerminalVoiceFiles::getAutioDurationWitlUrl(const QString& url, const QString& imei)
{
    const VoicePaths paths = voicePaths(url, imei);
    if (paths.wav.isEmpty() || !QFileInfo::exists(paths.wav)) {
        return 0;
    }
    return VoiceConverter::wavDurationOfFile(paths.wav);
}

double TerminalVoiceFiles::downLoadAudioWithUrl(const QString& url, const QString& imei)
{
    const VoicePaths paths = voicePaths(url, imei);
    if (paths.wav.isEmpty()) {
        LPLOG(lcCommon) << "文件创建失败";
        return 0;
    }
    if (QFileInfo::exists(paths.wav)) {
        return VoiceConverter::wavDurationOfFile(paths.wav);
    }
    TerminalVoiceFiles& tool = sharedFileTool();
    // One transfer per file: every layout of its row asks again while it is under way.
    if (tool.m_voiceDownloads.contains(paths.wav)) {
        return -1;
    }
    // Entered before the transfer starts: were the callback to run during the call below, an entry
    // made afterwards would stay and block later fetches of this file.
    tool.m_voiceDownloads.insert(paths.wav, imei);
    // When the URL names no ".amr" both copies share one path: the AMR bytes then go to a
    // file beside it, so no AMR ever stands where a WAV is looked for.
    const QString amrPath =
        paths.amr == paths.wav ? paths.amr + QStringLiteral(".download") : paths.amr;
    QObject* owner = tool.voiceDownloadOwner(imei);
    Connector::downloadAudioToFile(
        owner, url, amrPath, [url, paths, amrPath](bool stored, std::optional<Error> /*error*/) {
            // Removed before the result is looked at, so a failed transfer or decoding can be
            // tried again by the next request.
            sharedFileTool().m_voiceDownloads.remove(paths.wav);
            storeVoice(url, paths, amrPath, stored);
        });
    return -1;
}

QObject* TerminalVoiceFiles::voiceDownloadOwner(const QString& imei)
{
    // The lookup inserts a null pointer for a new IMEI, and a QPointer also turns null once its
    // object is deleted; either way a fresh owner is made.
    QPointer<QObject>& owner = m_voiceOwners[imei];
    if (!owner) {
        owner = new QObject;
    }
    return owner;
}

void TerminalVoiceFiles::cancelVoiceDownloads(const QString& imei)
{
    TerminalVoiceFiles& tool = sharedFileTool();
    // take() drops the entry before the owner is deleted, so a later download for this terminal
    // starts with a new owner. Other terminals' transfers hang on their own owners and go on.
    if (QPointer<QObject> owner = tool.m_voiceOwners.take(imei)) {
        delete owner.data();
    }
    // The transfers given up never answer: their files may be fetched again.
    tool.m_voiceDownloads.removeIf([&imei](auto it) { return it.value() == imei; });
}

void TerminalVoiceFiles::storeVoice(const QString& url, const VoicePaths& paths,
                                    const QString& amrPath, bool stored)
{
    // A failed transfer or decoding is only logged; the notification is posted for a decoded WAV
    // alone.
    if (!stored) {
        LPLOG(lcCommon) << "文件创建失败";
        return;
    }
    LPLOG(lcCommon) << "文件创建成功:" << amrPath;
    const bool decoded = VoiceConverter::amrToWav(amrPath, paths.wav);
    // Only the ".download" file is removed, whether or not decoding worked; an AMR under its own
    // name stays beside the WAV.
    if (amrPath != paths.amr) {
        QFile::remove(amrPath);
    }
    if (!decoded) {
        LPLOG(lcCommon) << "amr转wav失败";
        return;
    }
    LPLOG(lcCommon) << "转码成功";
    // Sends the URL exactly as it was requested, so a listener can match it to its own request.
    NotificationCenter::defaultCenter().postNotification(kAudionDownloaded, url);
}
