#pragma once
// Requests of the account screens: login (3/1), the user's base info (3/2) and identities
// (3/3), the text-message code (3/5) and its check (3/6), the password reset by phone (3/30)
// the password change (3/7) and the identity choice (3/34). Passwords go out as the request
// layer's digest. Each block runs once, later, on the main thread, while owner (if any) lives,
// with the pair's answer as this class reads its codes.
#include "net/Reply.h"
#include "session/UserBaseInfo.h"
#include "session/UserIdentity.h"
#include "write/WriteResult.h"

#include <QList>
#include <QObject>
#include <memory>

class LoginRequests
{
public:
    LoginRequests() = delete;

    // The answer of a login: logged in (the user's id, token and web address), the service
    // asking for the app's authorization first (at url), or refused with the service's text.
    struct LoginAnswer {
        enum class Outcome { LoggedIn, AuthorizationRequired, Refused };
        Outcome outcome = Outcome::Refused;
        QVariant uid;
        QVariant token;
        QVariant url;
        QString message;
    };
    // The answer of a code request or check: accepted ("res" 0), or refused with the text for
    // its code; uid is the account the checked code belongs to (0 without one).
    struct CodeAnswer {
        bool accepted = false;
        QString refusal;
        qint64 uid = 0;
    };

    static void login(QObject* owner, const QString& user, const QString& password, int loginType,
                      ResultBlock<LoginAnswer> block);
    static void requestBaseInfo(QObject* owner, const QVariant& uid,
                                ResultBlock<std::shared_ptr<UserBaseInfo>> block,
                                RequestOptions options = {});
    // The identities in reply order.
    static void requestIdentities(QObject* owner, const QVariant& uid,
                                  ResultBlock<QList<std::shared_ptr<UserIdentity>>> block);
    static void requestAuthCode(QObject* owner, const QString& tel, int type,
                                ResultBlock<CodeAnswer> block);
    static void checkAuthCode(QObject* owner, const QString& tel, int type, const QString& code,
                              ResultBlock<CodeAnswer> block);
    // A new account (3/30). Done when the service answers "_code" 0, else refused; either way
    // with its "_message".
    static void registerAccount(QObject* owner, const QString& tel, const QString& password,
                                WriteBlock block);
    // type: 1 after a reset by code (done "修改成功" unless "res" is negative, refused
    // "修改失败"), 3 the user's own or 4 a student's (done only for a positive "res", else
    // refused "修改失败！"; the screen tells the done case itself).
    static void changePassword(QObject* owner, const QVariant& uid, const QString& password,
                               int type, WriteBlock block);
    // The identity the user chose, without the activity indicator; the reply is not read, but
    // one that never comes is told as of unknown outcome.
    static void chooseIdentity(const UserIdentity& identity);

    // The text for a refused code request or check.
    static QString messageForResult(int res);
};
