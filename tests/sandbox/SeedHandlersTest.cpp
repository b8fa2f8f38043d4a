// The seed handlers answer as the service does, over a real request exchange.
#include "sandbox/SeedHandlers.h"
#include "RawClient.h"
#include "sandbox/SandboxServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace sandboxtest;

namespace
{

QVariantMap replyContext(quint16 workPort, const QVariantMap& request)
{
    const QByteArray text = replyText(exchange(
        workPort,
        QJsonDocument(QJsonObject::fromVariantMap(request)).toJson(QJsonDocument::Compact)));
    const QString context = QJsonDocument::fromJson(text).object().value("context").toString();
    return QJsonDocument::fromJson(context.toUtf8()).object().toVariantMap();
}

TEST(SeedHandlers, LoginAcceptsOnlyTheSeedTeacherWithTheCutDigest)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    sandbox::registerSeedHandlers(server);

    // MD5("123456") is e10adc3949ba59abbe56e057f20f883e; clients drop its first four characters.
    const QVariantMap accepted{
        {"res", 1001}, {"token", "sandbox-token"}, {"url", "http://127.0.0.1/"}};
    const QVariantMap refused{{"res", -1}, {"message", QStringLiteral("用户名或密码错误")}};
    struct Case {
        const char* user;
        const char* pwd;
        QVariantMap expected;
    };
    const QList<Case> cases = {
        {"teacher", "dc3949ba59abbe56e057f20f883e", accepted},
        {"teacher", "e10adc3949ba59abbe56e057f20f883e", refused},
        {"teacher", "123456", refused},
        {"parent", "dc3949ba59abbe56e057f20f883e", refused},
        {"", "", refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.pwd);
        const QVariantMap request{
            {"command", 3},
            {"command2", 1},
            {"context",
             QVariantMap{{"user", c.user}, {"pwd", c.pwd}, {"login_type", 1}, {"online", 2}}}};
        EXPECT_EQ(replyContext(server.workPort(), request), c.expected);
    }
}

} // namespace
