#pragma once
// The crash report request (1/4): the device, system and program versions and the reason with
// its stack excerpt, sent without an error alert (the program is ending anyway).
#include "net/Reply.h"

#include <QObject>

class CrashReportRequest
{
public:
    CrashReportRequest() = delete;

    // The block runs once with the reply, whatever it is, while owner (if any) lives.
    static void sendReport(QObject* owner, const QString& model, const QString& version,
                           const QString& appVersion, const QString& text, ReplyBlock block);
};
