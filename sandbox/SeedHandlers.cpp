#include "sandbox/SeedHandlers.h"

#include "sandbox/SandboxServer.h"
#include "sandbox/SeedData.h"

#include <QCryptographicHash>

#include <memory>

namespace sandbox
{

namespace
{

QVariantMap failure(const QString& message)
{
    return {{QStringLiteral("res"), -1}, {QStringLiteral("message"), message}};
}

// Clients send the password as its MD5 in lowercase hex less the first four characters.
QString passwordDigest(const QString& password)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex())
        .mid(4);
}

// 3/1: log in with "user" and the "pwd" digest.
QVariantMap login(const SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = request.value(QStringLiteral("context")).toMap();
    const SeedAccount* account = seed.account(context.value(QStringLiteral("user")).toString());
    if (!account ||
        context.value(QStringLiteral("pwd")).toString() != passwordDigest(account->password)) {
        return failure(QStringLiteral("用户名或密码错误"));
    }
    return {{QStringLiteral("res"), account->userId},
            {QStringLiteral("token"), account->token},
            {QStringLiteral("url"), account->url}};
}

} // namespace

void registerSeedHandlers(SandboxServer& server)
{
    // Handlers run on the server's threads; the seed is only read, so one copy is shared.
    const auto seed = std::make_shared<const SeedData>();
    server.setHandler(3, 1, [seed](const QVariantMap& request) { return login(*seed, request); });
}

} // namespace sandbox
