#pragma once
// Names and places of the voice chat's files in the documents folder: the working recording
// and its AMR and round-trip copies, and per terminal (a folder named by its IMEI) the unsent
// messages and the sent copies. Names from the service and IMEIs only become paths when they
// cannot leave their folder.
#include <QSet>
#include <QString>

class VoiceChatFiles
{
public:
    VoiceChatFiles() = delete;

    // An IMEI may name a folder: 1 to 64 letters, digits, "-" or "_".
    static bool isSafeImei(const QString& imei);
    // Device time plus the server's offset, "yyyy-MM-dd HH:mm:ss".
    static QString dateText(double offsetSeconds);
    // The date text with its space as "_": 2016-03-01_08:05:09.
    static QString stamp(const QString& dateText);
    // The date's stamp, with "_2", "_3"... when the terminal's folder or taken already has it,
    // so that two messages of one second keep their own files.
    static QString uniqueStamp(const QString& imei, const QString& dateText,
                               const QSet<QString>& taken);
    // Documents/<name>.<ext> with the name percent-escaped (its space as %20).
    static QString workingPath(const QString& name, const QString& extension);
    // The WAV a message's "Message" is kept as in the terminal's folder: the last part of the
    // name with ".amr" as ".wav"; empty when that part cannot name a file.
    static QString sentCopyName(const QString& message);
    // Documents/<imei>/<name>; empty when either is unsafe. The folder is not created.
    static QString pathInTerminal(const QString& imei, const QString& name);
};
