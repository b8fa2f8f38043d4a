/*
 * Reads a crash file into a CrashReport line by line, gathering frames in file order and ignoring
 * unknown keys.
 */
#include "common/CrashReport.h"

#include <QFile>

std::optional<CrashReport> CrashReport::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    CrashReport report;
    bool hasReason = false;
    // A crash file is small; the handler never writes more than a few kilobytes.
    const QList<QByteArray> lines = file.read(1 << 20).split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype eq = line.indexOf('=');
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0) {
            continue;
        }
        const QByteArray key = line.left(eq);
        // Only the first "=" separates, so "reason=a=b" gives the reason "a=b".
        const QString value = QString::fromUtf8(line.mid(eq + 1));
        if (key == "name") {
            report.name = value;
        } else if (key == "reason") {
            report.reason = value;
            // A flag, not a test of the text, so an empty "reason=" line still counts as a reason.
            hasReason = true;
        } else if (key == "signal") {
            report.signal = value.toInt();
        } else if (key == "frame") {
            report.frames.append(value);
        }
    }
    if (!hasReason) {
        return std::nullopt;
    }
    return report;
}
