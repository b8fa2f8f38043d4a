#pragma once
// Requests of the settings screens: the service's push and phone-number flags (read 3/14 and
// 3/15, set 3/12 and 3/13) and the user name (3/11). Each block runs once, later, on the main
// thread, while owner (if any) lives.
#include "net/Reply.h"
#include "write/WriteResult.h"

#include <QObject>

class SettingsRequests
{
public:
    SettingsRequests() = delete;

    // command2 14 (push, field "getting") or 15 (phone number, field "tel_published"): the
    // flag, none when the reply holds neither 0 nor 1 (a missing or null field reads 0).
    static void requestServiceSetting(QObject* owner, int command2, const QString& uid,
                                      ResultBlock<bool> block, RequestOptions options = {});
    // command2 12 (push, field "getting") or 13 (phone number, field "tel_published"); any
    // reply is done.
    static void setServiceSetting(QObject* owner, int command2, const QString& uid,
                                  const QString& field, bool isOn, WriteBlock block);
    // 3/11, judged from its code (the context as an integer, or its "res"): 1 done "保存成功",
    // 0 refused "保存失败", 2 refused "用户名已存在!", anything else uncertain. A saved name goes
    // into the session even when owner has gone, so every screen that shows it (and the next
    // start) agrees with the service.
    static void saveUserName(QObject* owner, const QString& uid, const QString& name,
                             WriteBlock block);

    // The 3/11 reply context's code; -1 when there is none.
    static int saveResultOf(const QVariant& context);

    // Tells the press journal how the things these requests set are read back: the two
    // switches ("settings:<uid>:<field>", 0 or 1, by 3/14 and 3/15) and the user name
    // ("profile:<uid>:user_name", by the base information 3/2). A change made while an older
    // one may still land then goes again whenever the service shows the older.
    static void addReadBacks();
};
