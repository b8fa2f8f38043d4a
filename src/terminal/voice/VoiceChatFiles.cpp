/*
 * Builds the chat's file names and paths from dates, IMEIs and names the service sends. A date
 * text becomes a stamp, uniqueStamp looks for a free one, and pathInTerminal checks both parts
 * before joining them. An empty string stands for a refused name, so callers must test for it.
 */
#include "terminal/voice/VoiceChatFiles.h"

#include "common/TerminalVoiceFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

bool VoiceChatFiles::isSafeImei(const QString& imei)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return safe.match(imei).hasMatch();
}

QString VoiceChatFiles::dateText(double offsetSeconds)
{
    // The offset is in seconds and may have a fraction: 1.5 adds 1500 ms.
    return QDateTime::currentDateTime()
        .addMSecs(qint64(offsetSeconds * 1000))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString VoiceChatFiles::stamp(const QString& dateText)
{
    return QString(dateText).replace(QLatin1Char(' '), QLatin1Char('_'));
}

// Nothing is reserved: until a file is written, a second call gives the same stamp unless the
// first is in taken.
QString VoiceChatFiles::uniqueStamp(const QString& imei, const QString& dateText,
                                    const QSet<QString>& taken)
{
    const QString base = stamp(dateText);
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? base : QStringLiteral("%1_%2").arg(base).arg(n);
        const bool used =
            taken.contains(candidate) ||
            QFileInfo::exists(pathInTerminal(imei, candidate + QStringLiteral(".amr"))) ||
            QFileInfo::exists(pathInTerminal(imei, candidate + QStringLiteral(".wav")));
        if (!used) {
            return candidate;
        }
    }
}

QString VoiceChatFiles::workingPath(const QString& name, const QString& extension)
{
    // A slash is escaped too, so "a/b c" becomes the single name "a%2Fb%20c".
    const QString escaped = QString::fromUtf8(QUrl::toPercentEncoding(name, "-_.:~"));
    return TerminalVoiceFiles::sharedFileTool().dirDoc() + QLatin1Char('/') + escaped +
           QLatin1Char('.') + extension;
}

QString VoiceChatFiles::sentCopyName(const QString& message)
{
    QString name = TerminalVoiceFiles::localNameOfUrl(message);
    // A name without ".amr" stays as it is.
    name.replace(QLatin1String(".amr"), QLatin1String(".wav"));
    return TerminalVoiceFiles::isSafeName(name) ? name : QString();
}

QString VoiceChatFiles::pathInTerminal(const QString& imei, const QString& name)
{
    if (!isSafeImei(imei) || !TerminalVoiceFiles::isSafeName(name)) {
        return {};
    }
    return TerminalVoiceFiles::sharedFileTool().dirDoc() + QLatin1Char('/') + imei +
           QLatin1Char('/') + name;
}
