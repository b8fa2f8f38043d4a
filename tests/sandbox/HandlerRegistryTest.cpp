// The handler tables meet at start-up: a pair claimed twice stops the service before it
// answers anything, an entry marked as an override replaces the earlier one, and the seed's
// own tables agree.
#include "sandbox/HandlerRegistry.h"
#include "RawClient.h"
#include "sandbox/SandboxServer.h"
#include "sandbox/SeedHandlers.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

using namespace sandboxtest;
using sandbox::HandlerRegistry;
using sandbox::HandlerTable;

namespace
{

// Fills registries with small tables whose handlers each return a chosen number, then checks which
// entry wins or whether the server is stopped. Tables are added under a name, and installInto()
// hands them to a server, returning false on a conflict. Where a server does run, resOf() sends a
// real request and reads the number back, so the winner is seen from the client's side.
sandbox::SandboxServer::Handler answering(int value)
{
    return [value](const QVariantMap&) { return QVariantMap{{"res", value}}; };
}

// The "res" the server answers to a request of the pair.
int resOf(quint16 workPort, int command, int command2)
{
    const QByteArray request =
        QJsonDocument(QJsonObject{{"command", command}, {"command2", command2}})
            .toJson(QJsonDocument::Compact);
    // The reply's "context" is a string that holds JSON itself, hence the second parse below. A
    // failure at any step ends as 0, so the handlers in these tests answer with numbers from 1 up.
    const QString context = QJsonDocument::fromJson(replyText(exchange(workPort, request)))
                                .object()
                                .value("context")
                                .toString();
    return QJsonDocument::fromJson(context.toUtf8()).object().value("res").toInt();
}

// Collects the service's log lines while it lives.
class LogCapture
{
public:
    // Messages are recorded instead of being passed on to the previous handler.
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::record); }
    ~LogCapture()
    {
        // The old handler is put back before the list is cleared, and the clearing keeps one
        // test's lines out of the next.
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    static QStringList& lines()
    {
        // Qt takes a plain function as message handler, with no object attached, so the lines live
        // in a static list shared by all instances.
        static QStringList all;
        return all;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        lines().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

TEST(HandlerRegistryTest, APairClaimedTwiceIsNamedAndTheServerRefusesToStart)
{
    HandlerRegistry registry;
    registry.add("attendance", {{4, 8, answering(1)}, {4, 9, answering(2)}});
    registry.add("messages", {{4, 8, answering(3)}});

    // 4/9 is claimed once and 4/8 twice, which makes one conflict.
    ASSERT_EQ(registry.conflicts().size(), 1);
    const QString conflict = registry.conflicts().first();
    EXPECT_TRUE(conflict.contains("4/8")) << conflict.toStdString();
    EXPECT_TRUE(conflict.contains("\"attendance\"") && conflict.contains("\"messages\""))
        << conflict.toStdString();

    sandbox::SandboxServer server;
    // Capturing starts before the install so that lines logged there and in start() are both
    // collected.
    LogCapture log;
    EXPECT_FALSE(registry.installInto(server));
    EXPECT_FALSE(server.start());
    const QString all = LogCapture::lines().join('\n');
    EXPECT_TRUE(all.contains("4/8") && all.contains("attendance") && all.contains("messages"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("refuses to start")) << all.toStdString();
}

// Here the server is already listening when the conflict is found, so the failed install must stop
// it and also block a later start.
TEST(HandlerRegistryTest, ARunningServerStopsWhenTheTablesConflict)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    // Read while the server is running, because the request below goes to this port after the
    // stop.
    const quint16 port = server.workPort();
    HandlerRegistry registry;
    registry.add("a", {{9, 1, answering(1)}});
    registry.add("b", {{9, 1, answering(2)}});
    EXPECT_FALSE(registry.installInto(server));
    EXPECT_TRUE(exchange(port, R"({"command":9,"command2":1})").isEmpty());
    EXPECT_FALSE(server.start());
}

TEST(HandlerRegistryTest, AnOverrideReplacesTheEarlierEntry)
{
    HandlerRegistry registry;
    registry.add("attendance", {{4, 8, answering(1)}, {4, 9, answering(2)}});
    HandlerTable later{{4, 8, answering(3)}};
    // The flag belongs to the single entry, not to the table, and the later table carries it.
    later.first().override = true;
    registry.add("messages", later);
    EXPECT_TRUE(registry.isValid()) << registry.conflicts().join('\n').toStdString();
    // Pairs are counted, not added entries: three entries were added for two pairs.
    EXPECT_EQ(registry.size(), 2);

    sandbox::SandboxServer server;
    ASSERT_TRUE(registry.installInto(server));
    ASSERT_TRUE(server.start());
    EXPECT_EQ(resOf(server.workPort(), 4, 8), 3);
    EXPECT_EQ(resOf(server.workPort(), 4, 9), 2);
}

TEST(HandlerRegistryTest, TheSeedTablesAgree)
{
    const HandlerRegistry registry = sandbox::seedHandlerRegistry();
    EXPECT_TRUE(registry.isValid()) << registry.conflicts().join('\n').toStdString();
    // Adding or removing a pair in the seed's tables means changing this number too.
    EXPECT_EQ(registry.size(), 33);
}

} // namespace
