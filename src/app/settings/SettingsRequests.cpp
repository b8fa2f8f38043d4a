#include "app/settings/SettingsRequests.h"

#include "net/Request.h"
#include "net/ResultRequest.h"
#include "session/BaseUser.h"

void SettingsRequests::requestServiceSetting(QObject* owner, int command2, const QString& uid,
                                             ResultBlock<bool> block)
{
    const QString field =
        command2 == 14 ? QStringLiteral("getting") : QStringLiteral("tel_published");
    Request::send(owner, Request::make(3, command2, {{QStringLiteral("uid"), uid}}),
                  [field, block = std::move(block)](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      Result<bool> result;
                      result.error = reply.error;
                      if (reply.reply) {
                          const QVariant value = reply.context().toMap().value(field);
                          const qint64 state =
                              value.isValid() && !value.isNull() ? value.toLongLong() : 0;
                          if (state == 0 || state == 1) {
                              result.value = state == 1;
                          }
                      }
                      block(result);
                  });
}

void SettingsRequests::setServiceSetting(QObject* owner, int command2, const QString& uid,
                                         const QString& field, bool isOn, WriteBlock block)
{
    Request::send(owner,
                  Request::make(3, command2, {{QStringLiteral("uid"), uid}, {field, isOn ? 1 : 0}}),
                  [block = std::move(block)](const Reply& reply) {
                      if (block) {
                          block(WriteResult::judge(
                              reply, [](const QVariant&) { return WriteResult::done(); }));
                      }
                  });
}

int SettingsRequests::saveResultOf(const QVariant& context)
{
    bool ok = false;
    const int code = context.typeId() == QMetaType::QVariantMap
                         ? context.toMap().value(QStringLiteral("res")).toInt(&ok)
                         : context.toInt(&ok);
    return ok ? code : -1;
}

void SettingsRequests::saveUserName(QObject* owner, const QString& uid, const QString& name,
                                    WriteBlock block)
{
    // The session's request: it takes the saved name even after the screen has closed, and a
    // back anywhere leaves it to land.
    Request::send(
        BaseUser::shareInstance().requestOwner(),
        Request::make(3, 11, {{QStringLiteral("uid"), uid}, {QStringLiteral("user_name"), name}}),
        [name, block = Request::tie(owner, std::move(block))](const Reply& reply) {
            const WriteResult result = WriteResult::judge(reply, [&name](const QVariant& context) {
                switch (saveResultOf(context)) {
                case 0:
                    return WriteResult::refused(QStringLiteral("保存失败"));
                case 1: {
                    BaseUser& user = BaseUser::shareInstance();
                    std::shared_ptr<UserBaseInfo> info = user.baseInfo();
                    if (!info) {
                        info = std::make_shared<UserBaseInfo>();
                        user.setBaseInfo(info);
                    }
                    info->setUser_name(name);
                    BaseUser::saveBaseUser();
                    return WriteResult::done(QStringLiteral("保存成功"));
                }
                case 2:
                    return WriteResult::refused(QStringLiteral("用户名已存在!"));
                default:
                    return WriteResult::uncertain();
                }
            });
            if (block) {
                block(result);
            }
        });
}
