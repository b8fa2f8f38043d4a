#include "common/CrashReporter.h"

#include "common/CommonLog.h"
#include "common/CrashReport.h"
#include "common/CrashReportRequests.h"
#include "net/RequestPresenter.h"
#include "platform/Application.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSysInfo>

#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

namespace
{

const QString kTitle = QStringLiteral("异常提示");
const QString kMessage = QStringLiteral(
    "APP出现异常，不能正常运行。请点击“发送”将异常提交给我们.\n\n详细信息如下:\n%1\n%2\n");
const QString kQuitButton = QStringLiteral("退出");
const QString kSendButton = QStringLiteral("发送");
constexpr int kSendButtonIndex = 1;

CrashReporter::ExitFunction& exitFunction()
{
    static CrashReporter::ExitFunction fn;
    return fn;
}

// The reporter ends without running static destructors: the request layer's workers and the
// presenter are still alive, and the user has already been told everything.
void defaultExit(int status)
{
    std::fflush(nullptr);
    ::_exit(status);
}

// What the alert's handler and the reply block share; either may outlive runReporter's frame
// only in tests, so it is owned jointly.
struct Run {
    QPointer<QEventLoop> loop;
    std::optional<int> status;

    void finish(int exitStatus)
    {
        if (status) {
            return;
        }
        status = exitStatus;
        if (const auto& fn = exitFunction()) {
            fn(exitStatus);
        } else {
            defaultExit(exitStatus);
        }
        if (loop) {
            loop->quit();
        }
    }
};

} // namespace

void CrashReporter::setExitFunction(ExitFunction fn)
{
    exitFunction() = std::move(fn);
}

QString CrashReporter::excerptDescription(const QStringList& frames)
{
    QString text = QStringLiteral("(\n");
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QString frame = frames.at(i);
        frame.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        frame.replace(QLatin1Char('"'), QLatin1String("\\\""));
        text += QStringLiteral("    \"") + frame + QLatin1Char('"');
        text += (i + 1 < frames.size()) ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    return text + QLatin1Char(')');
}

int CrashReporter::runReporter(const QString& reportFile)
{
    const std::optional<CrashReport> report = CrashReport::read(reportFile);
    if (!report) {
        LPLOG(lcCommon) << "crash report unreadable: " << reportFile;
        return 1;
    }
    // The file has done its job once read; crash files must not pile up in the profile.
    QFile::remove(reportFile);

    Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
    RequestPresenter::current()->stopAllIndicators();

    const QString excerpt = excerptDescription(report->frames);
    const QString systemVersion = QSysInfo::productVersion();
    const QString deviceName = QSysInfo::machineHostName();
    const QString appVersion = QCoreApplication::applicationVersion();
    LPLOG(lcCommon) << QStringLiteral("handleException:%1 - %2 - %3 - %4 - %5")
                           .arg(report->reason, excerpt, systemVersion, deviceName, appVersion);

    QEventLoop loop;
    auto run = std::make_shared<Run>();
    run->loop = &loop;

    const QString text = report->reason + QLatin1Char('-') + excerpt;
    RequestPresenter::current()->showTitle(
        kTitle, kMessage.arg(report->reason, excerpt), kQuitButton, kSendButton, false,
        [run, deviceName, systemVersion, appVersion, text](int buttonIndex) {
            if (buttonIndex != kSendButtonIndex) {
                run->finish(0);
                return;
            }
            // Whatever the reply, the report has been given its chance.
            CrashReportRequests::sendReport(nullptr, deviceName, systemVersion, appVersion, text,
                                            [run](const Result<bool>&) { run->finish(0); });
        });

    // Something else quitting the event loops (the last window closing) must not cut the
    // user's choice short.
    while (!run->status) {
        loop.exec();
    }
    return *run->status;
}
