#pragma once
// Requests of the account screens: login (3/1), the user's base info (3/2) and identities
// (3/3), the text-message code (3/5) and its check (3/6), the password reset by phone (3/30)
// the password change (3/7) and the identity choice (3/34). Passwords go out as the request layer's
// digest. Each block gets the reply once, on the main thread, while owner (if any) lives; what
// "res" means is the caller's, per pair.
#include "net/Reply.h"
#include "session/UserIdentity.h"

#include <QObject>

class LoginRequest
{
public:
    LoginRequest() = delete;

    static void login(QObject* owner, const QString& user, const QString& password, int loginType,
                      ReplyBlock block);
    static void requestBaseInfo(QObject* owner, const QVariant& uid, ReplyBlock block);
    static void requestIdentities(QObject* owner, const QVariant& uid, ReplyBlock block);
    static void requestAuthCode(QObject* owner, const QString& tel, int type, ReplyBlock block);
    static void checkAuthCode(QObject* owner, const QString& tel, int type, const QString& code,
                              ReplyBlock block);
    static void resetPassword(QObject* owner, const QString& tel, const QString& password,
                              ReplyBlock block);
    // type: 1 after a reset by code, 3 the user's own, 4 a student's.
    static void changePassword(QObject* owner, const QVariant& uid, const QString& password,
                               int type, ReplyBlock block);
    // The identity the user chose, without the activity indicator; the reply is not read.
    static void chooseIdentity(const UserIdentity& identity);
};
