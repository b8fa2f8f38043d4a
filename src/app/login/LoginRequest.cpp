/*
 * Builds the parameters of the account requests and hands each raw reply to the caller's block.
 * The methods differ in their second command number and fields and share send, which supplies the
 * first number, 3. chooseIdentity calls Request directly, because it needs options of its own.
 */
#include "app/login/LoginRequest.h"

#include "net/Connector.h"
#include "net/Request.h"

namespace
{
void send(QObject* owner, int command2, const QVariantMap& context, ReplyBlock block)
{
    Request::send(owner, Request::make(3, command2, context), std::move(block));
}
} // namespace

void LoginRequest::login(QObject* owner, const QString& user, const QString& password,
                         int loginType, ReplyBlock block)
{
    // The password is digested here, so callers pass it as typed; digesting it beforehand would
    // send a digest of a digest.
    send(owner, 1,
         {{QStringLiteral("user"), user},
          {QStringLiteral("pwd"), Connector::MD5Encode(password)},
          {QStringLiteral("login_type"), loginType},
          {QStringLiteral("online"), 2}},
         std::move(block));
}

void LoginRequest::requestBaseInfo(QObject* owner, const QVariant& uid, ReplyBlock block)
{
    send(owner, 2, {{QStringLiteral("uid"), uid}}, std::move(block));
}

void LoginRequest::requestIdentities(QObject* owner, const QVariant& uid, ReplyBlock block)
{
    send(owner, 3, {{QStringLiteral("uid"), uid}}, std::move(block));
}

void LoginRequest::requestAuthCode(QObject* owner, const QString& tel, int type, ReplyBlock block)
{
    // The code is asked for by phone number, with uid sent as 0. The type given here and the one
    // given to checkAuthCode are both the caller's to choose.
    send(owner, 5,
         {{QStringLiteral("uid"), 0}, {QStringLiteral("tel"), tel}, {QStringLiteral("type"), type}},
         std::move(block));
}

void LoginRequest::checkAuthCode(QObject* owner, const QString& tel, int type, const QString& code,
                                 ReplyBlock block)
{
    send(owner, 6,
         {{QStringLiteral("uid"), 0},
          {QStringLiteral("tel"), tel},
          {QStringLiteral("type"), type},
          {QStringLiteral("validate_code"), code}},
         std::move(block));
}

void LoginRequest::resetPassword(QObject* owner, const QString& tel, const QString& password,
                                 ReplyBlock block)
{
    // Here the number goes out as an integer, unlike the text in the code requests: leading zeros
    // are lost, and text that is not a number becomes 0.
    send(owner, 30,
         {{QStringLiteral("pwd"), Connector::MD5Encode(password)},
          {QStringLiteral("tel"), tel.toLongLong()}},
         std::move(block));
}

void LoginRequest::changePassword(QObject* owner, const QVariant& uid, const QString& password,
                                  int type, ReplyBlock block)
{
    send(owner, 7,
         {{QStringLiteral("uid"), uid},
          {QStringLiteral("pwd_new"), Connector::MD5Encode(password)},
          {QStringLiteral("type"), type}},
         std::move(block));
}

void LoginRequest::chooseIdentity(const UserIdentity& identity)
{
    RequestOptions options;
    options.useIndicator = false;
    // No owner is given, so the request is not tied to the life of the screen that made the
    // choice.
    Request::send(nullptr,
                  Request::make(3, 34,
                                {{QStringLiteral("uid"), identity.uid()},
                                 {QStringLiteral("type"), identity.user_type()},
                                 {QStringLiteral("uid_child"), identity.uid_child()},
                                 {QStringLiteral("school_id"), identity.school_id()}}),
                  options, [](const Reply&) {});
}
