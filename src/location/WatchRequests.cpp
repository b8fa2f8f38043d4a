#include "location/WatchRequests.h"

#include "uicore/AlertPresenter.h"

#include <QPointer>

void WatchRequests::watchBeListenWithIMEI(QObject* owner, const QString& imei,
                                          std::function<void(ListenOutcome)> block)
{
    AlertPresenter::shareInstance().showMessageAutoDismiss(
        QStringLiteral("正在启用监护功能，请稍后……"), {});
    TerminalSettingsRequests::watchBeListenWithIMEI(
        owner, imei, [block = std::move(block)](const Result<ListenOutcome>& result) {
            if (result.value && block) {
                block(*result.value);
            }
        });
}

void WatchRequests::searchWatchWithIMEI(QObject* owner, const QString& imei)
{
    QPointer<QObject> guard(owner);
    const bool owned = owner != nullptr;
    AlertPresenter::shareInstance().showTitle(
        QStringLiteral("提示"), QStringLiteral("手表将响铃1分钟，按手表上的任意键静音。"),
        QStringLiteral("取消"), QStringLiteral("寻找手表"),
        [guard, owned, imei](AlertView*, int index) {
            if (index != 1 || (owned && !guard)) {
                return;
            }
            TerminalSettingsRequests::searchWatchWithIMEI(guard, imei, [](const WriteResult&) {});
        });
}
