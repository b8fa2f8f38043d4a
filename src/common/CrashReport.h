#pragma once
// The crash file the crash handler writes and the reporter reads: one "key=value" line each
// for the exception's name, its reason and (for signals) the signal number, then one
// "frame=<symbol text>" line per frame of the stack excerpt.
#include <QString>
#include <QStringList>
#include <optional>

struct CrashReport {
    static constexpr const char* SignalExceptionName =
        "UncaughtExceptionHandlerSignalExceptionName";

    QString name;
    QString reason;
    int signal = 0; // 0 for an exception
    QStringList frames;

    // The report in the file; nullopt when it cannot be read or has no reason.
    static std::optional<CrashReport> read(const QString& path);
};
