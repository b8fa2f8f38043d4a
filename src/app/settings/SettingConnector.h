#pragma once
// Requests of the settings screens: the service's push and phone-number flags (read 3/14 and
// 3/15, set 3/12 and 3/13) and the user name (3/11). Each block gets the reply once, on the
// main thread, while owner (if any) lives.
#include "net/Reply.h"

#include <QObject>

class SettingConnector
{
public:
    SettingConnector() = delete;

    // command2 14 (push) or 15 (phone number).
    static void requestServiceSetting(QObject* owner, int command2, const QString& uid,
                                      ReplyBlock block);
    // command2 12 (push, field "getting") or 13 (phone number, field "tel_published").
    static void setServiceSetting(QObject* owner, int command2, const QString& uid,
                                  const QString& field, bool isOn, ReplyBlock block);
    static void saveUserName(QObject* owner, const QString& uid, const QString& name,
                             ReplyBlock block);
};
