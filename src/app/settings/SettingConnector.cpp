/*
 * Builds the settings requests and moves the caller's block into the send, so the block receives
 * the raw reply and has to judge errors and result codes itself.
 */
#include "app/settings/SettingConnector.h"

#include "net/Request.h"

void SettingConnector::requestServiceSetting(QObject* owner, int command2, const QString& uid,
                                             ReplyBlock block)
{
    Request::send(owner, Request::make(3, command2, {{QStringLiteral("uid"), uid}}),
                  std::move(block));
}

// The flag travels as the integer 1 or 0 under the field name given, so command2 and field must be
// passed as a matching pair.
void SettingConnector::setServiceSetting(QObject* owner, int command2, const QString& uid,
                                         const QString& field, bool isOn, ReplyBlock block)
{
    Request::send(owner,
                  Request::make(3, command2, {{QStringLiteral("uid"), uid}, {field, isOn ? 1 : 0}}),
                  std::move(block));
}

void SettingConnector::saveUserName(QObject* owner, const QString& uid, const QString& name,
                                    ReplyBlock block)
{
    Request::send(
        owner,
        Request::make(3, 11, {{QStringLiteral("uid"), uid}, {QStringLiteral("user_name"), name}}),
        std::move(block));
}
