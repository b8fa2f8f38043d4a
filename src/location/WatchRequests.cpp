#include "location/WatchRequests.h"

#include "terminal/net/TerminalSettingsRequests.h"

QString WatchRequests::listenRefusedText()
{
    return QStringLiteral("监护功能启用失败！");
}

QString WatchRequests::watchOffText()
{
    return QStringLiteral("监护功能启用失败，请确保设备处于开机状态。");
}

void WatchRequests::listen(QObject* owner, const QString& imei, WriteBlock done)
{
    using Outcome = TerminalSettingsRequests::ListenOutcome;
    TerminalSettingsRequests::watchBeListenWithIMEI(
        owner, imei, [imei, done = std::move(done)](const Result<Outcome>& result) {
            if (!result.value) {
                // No answer is no refusal: the watch may be listening.
                const bool nothingSent = result.error && WriteResult::nothingSent(*result.error);
                done(nothingSent ? WriteResult::refused() : WriteResult::uncertain());
                return;
            }
            switch (*result.value) {
            case Outcome::Enabled:
                done(WriteResult::done(QString(), imei));
                return;
            case Outcome::Refused:
                done(WriteResult::refused(listenRefusedText()));
                return;
            case Outcome::NoAnswer:
                done(WriteResult::refused(watchOffText()));
                return;
            }
        });
}

void WatchRequests::ring(QObject* owner, const QString& imei, WriteBlock done)
{
    TerminalSettingsRequests::searchWatchWithIMEI(owner, imei, std::move(done));
}
