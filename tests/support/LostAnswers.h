#pragma once
// Writes that make a record, against a service that takes the request and drops the connection
// before it answers (and answers nothing else meanwhile): the user is told the outcome is
// unknown, and the next press asks the service first, so that a record it stored is not sent
// twice and one it did not store goes again. Either way the write then ends as an answered one
// does: the list that shows the record, left open behind the screen, shows it without being
// opened again. A feature's test builds its rows (how to open its screen with the form filled,
// how to press send, whether the list shows the record) and runs them with
// expectLookedUpBeforeSentAgain(); the rows of every feature read alike.
//
// Header-only, like the sandbox fixture: it names the presenter and the write flow, which only
// the screen tests link.
#include "sandbox/SandboxServer.h"
#include "support/AlertTexts.h"
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteFlow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <functional>
#include <vector>

namespace lostanswers
{

struct Row {
    const char* screen;
    // The pair that makes the record.
    int command;
    int command2;
    // The pair that asks whether the service holds it.
    int lookCommand;
    int lookCommand2;
    // Opens the screen with its form filled in; answers the flow that sends the record.
    std::function<WriteFlow*()> open;
    // The user's press on send.
    std::function<void()> press;
    // Whether the list behind the screen (or the screen's own list) shows the record; empty
    // where the row has none.
    std::function<bool()> listed = {};
};

inline int sentCount(const sandbox::SandboxServer& server, int command, int command2)
{
    int count = 0;
    for (const auto& request : server.receivedRequests()) {
        count += request.json.value(QStringLiteral("command")).toInt() == command &&
                 request.json.value(QStringLiteral("command2")).toInt() == command2;
    }
    return count;
}

// How the fixture waits for its requests and reads what the user was told.
struct Fixture {
    std::function<void()> idle;
    // Closes what is up; notices close at once from then on.
    std::function<void()> clearMessages;
    // Whether the message was told since the last clearMessages.
    std::function<bool(const QString& message)> told;
};

// A fixture whose screens speak through the one alert presenter.
inline Fixture alertPresenterFixture(std::function<void()> idle)
{
    return {std::move(idle),
            [] {
                QCoreApplication::sendPostedEvents();
                AlertPresenter::shareInstance().removeAllObject();
                AlertPresenter::setAutoDismissDelayForTesting(10);
                QCoreApplication::sendPostedEvents();
            },
            [](const QString& message) { return testsupport::alertWasShown(message); }};
}

// For each row, once with the record stored before the connection drops and once without:
// stored, the second press finds it and sends nothing; not stored, the second press sends it.
// While the write's answer is lost, the list (the look-up's pair) answers nothing either, so
// what the list shows afterwards comes from the end of the second press.
inline void expectLookedUpBeforeSentAgain(sandbox::SandboxServer& server,
                                          const std::vector<Row>& rows, const Fixture& fixture)
{
    const auto& idle = fixture.idle;
    const auto silent = [](const QVariantMap&) { return sandbox::SandboxServer::noReply(); };
    for (const Row& row : rows) {
        const auto store = server.handler(row.command, row.command2);
        const auto look = server.handler(row.lookCommand, row.lookCommand2);
        for (const bool stored : {true, false}) {
            SCOPED_TRACE(std::string(row.screen) + (stored ? ", stored" : ", not stored"));
            // What the rows before left up is closed.
            idle();
            fixture.clearMessages();
            QPointer<WriteFlow> flow = row.open();
            ASSERT_TRUE(flow);
            idle();
            if (row.listed) {
                ASSERT_FALSE(row.listed()) << "a record of its own";
            }
            server.clearRecords();

            server.setHandler(row.command, row.command2, [store, stored](const QVariantMap& r) {
                if (stored) {
                    store(r);
                }
                return sandbox::SandboxServer::noReply();
            });
            server.setHandler(row.lookCommand, row.lookCommand2, silent);
            row.press();
            ASSERT_TRUE(testsupport::waitUntil([&] { return flow && flow->isUnsettled(); }));
            EXPECT_TRUE(fixture.told(WriteFlow::unknownOutcomeText()));
            ASSERT_TRUE(testsupport::waitUntil([&] { return !flow->isInFlight(); }));
            // What the screens asked after the lost answer has gone unanswered too.
            idle();

            server.setHandler(row.command, row.command2, store);
            server.setHandler(row.lookCommand, row.lookCommand2, look);
            row.press();
            ASSERT_TRUE(testsupport::waitUntil(
                [&] { return !flow || (!flow->isInFlight() && !flow->isUnsettled()); }));
            idle();
            EXPECT_EQ(sentCount(server, row.command, row.command2), stored ? 1 : 2)
                << "one record either way";
            EXPECT_GE(sentCount(server, row.lookCommand, row.lookCommand2), 1)
                << "the service was asked";
            if (row.listed) {
                EXPECT_TRUE(testsupport::waitUntil(row.listed))
                    << "the list shows the record without being opened again";
            }
        }
        server.setHandler(row.command, row.command2, store);
        server.setHandler(row.lookCommand, row.lookCommand2, look);
    }
    fixture.clearMessages();
}

} // namespace lostanswers
