#include "location/WatchRequests.h"

#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "uicore/XZAlertView.h"

#include <QPointer>

namespace
{
constexpr int kSystem = 2; // the kind of client asking
}

void WatchRequests::watchBeListenWithIMEI(QObject* owner, const QString& imei,
                                          std::function<void(ListenOutcome)> block)
{
    XZAlertView::shareInstance().showMessageAutoDismiss(
        QStringLiteral("正在启用监护功能，请稍后……"), {});
    const auto identity = BaseUser::shareInstance().userIdentity();
    const QVariantMap context{{QStringLiteral("imei"), imei},
                              {QStringLiteral("uid"), identity ? identity->uid() : QString()},
                              {QStringLiteral("system"), kSystem}};
    RequestOptions options;
    options.useIndicator = false;
    Request::send(owner, Request::make(7, 51, context), options,
                  [block = std::move(block)](const Reply& reply) {
                      if (!reply.reply || !block) {
                          return;
                      }
                      if (!reply.reply->contains(QStringLiteral("context"))) {
                          block(ListenOutcome::WatchOff);
                          return;
                      }
                      // Unlike most requests, 0 is success here.
                      const QVariant res = reply.res();
                      block(res.isValid() && res.toInt() == 0 ? ListenOutcome::Enabled
                                                              : ListenOutcome::Refused);
                  });
}

void WatchRequests::searchWatchWithIMEI(QObject* owner, const QString& imei,
                                        std::function<void()> block)
{
    QPointer<QObject> guard(owner);
    const bool owned = owner != nullptr;
    XZAlertView::shareInstance().showTitle(
        QStringLiteral("提示"), QStringLiteral("手表将响铃1分钟，按手表上的任意键静音。"),
        QStringLiteral("取消"), QStringLiteral("寻找手表"),
        [guard, owned, imei, block = std::move(block)](XZAlertViewItem*, int index) {
            if (index != 1 || (owned && !guard)) {
                return;
            }
            Request::send(guard, Request::make(7, 52, {{QStringLiteral("imei"), imei}}),
                          [block](const Reply& reply) {
                              if (reply.reply && block) {
                                  block();
                              }
                          });
        });
}
