#pragma once
// The crash report request (1/4): the device, system and program versions and the reason with
// its stack excerpt, sent without an error alert (the program is ending anyway).
#include "net/Reply.h"

#include <QObject>

class CrashReportRequests
{
public:
    CrashReportRequests() = delete;

    // The block runs once, later, while owner (if any) lives: the value true when the service
    // answered (what it answered is not read), with the request layer's error when it failed.
    static void sendReport(QObject* owner, const QString& model, const QString& version,
                           const QString& appVersion, const QString& text, ResultBlock<bool> block);
};
