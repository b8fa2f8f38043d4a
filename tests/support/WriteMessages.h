#pragma once
// The messages of the writing screens, held in tables: for each screen and situation, the
// message the user meets with its title, its buttons and whether it closes by itself or waits.
// A feature's test builds its rows (how to open the screen and bring the situation about) and
// runs them with expectWriteMessages(); the rows of every feature read alike.
//
// Header-only: it names the presenter, which only the programs that link the UI core include.
#include "support/TestSupport.h"
#include "uicore/AlertPresenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace writemessages
{

// How a message reaches the user.
enum class Kind {
    ClosesItself, // a notice without buttons, gone after a moment
    Waits,        // a notice that stays until its one button is tapped
    Question,     // two buttons, the answer decides what follows
};

inline const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::ClosesItself:
        return "closes itself";
    case Kind::Waits:
        return "waits";
    case Kind::Question:
        return "question";
    }
    return "?";
}

struct Expected {
    QString message;
    QString title;
    QStringList buttons; // in index order: the cancel button first
    Kind kind = Kind::ClosesItself;
};

struct Row {
    const char* screen;
    const char* situation;
    // Brings the situation about on a screen it opens (or on one the table's fixture keeps).
    std::function<void()> act;
    Expected expected;
};

inline Kind kindOf(const AlertPresenter::ShownForTesting& shown)
{
    if (shown.closesItself) {
        return Kind::ClosesItself;
    }
    return shown.buttons.size() >= 2 ? Kind::Question : Kind::Waits;
}

// The alert shown with that message since the test shortened the self-closing delay
// (AlertPresenter::setAutoDismissDelayForTesting), waiting for it a while.
inline std::optional<AlertPresenter::ShownForTesting> shownAlert(const QString& message,
                                                                 int timeoutMs = 10000)
{
    std::optional<AlertPresenter::ShownForTesting> found;
    testsupport::waitUntil(
        [&] {
            for (const auto& shown : AlertPresenter::shareInstance().shownAlertsForTesting()) {
                if (shown.message == message) {
                    found = shown;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

// Runs each row in turn: the situation is brought about and its message must be shown in the
// expected form. Between rows the alerts are closed and the record of those shown starts anew.
inline void expectWriteMessages(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.screen) + ": " + row.situation);
        // Alerts are shown, and the record cleared, by queued calls: what earlier rows left
        // queued shows now and is closed with the rest, and the record starts anew before the
        // row acts, so that nothing from before the row can answer for it.
        QCoreApplication::sendPostedEvents();
        AlertPresenter::shareInstance().removeAllObject();
        AlertPresenter::setAutoDismissDelayForTesting(10);
        QCoreApplication::sendPostedEvents();
        row.act();
        const auto shown = shownAlert(row.expected.message);
        ASSERT_TRUE(shown.has_value())
            << "no message \"" << row.expected.message.toStdString() << "\"";
        EXPECT_EQ(shown->title.toStdString(), row.expected.title.toStdString());
        EXPECT_EQ(shown->buttons.join(QLatin1Char('|')).toStdString(),
                  row.expected.buttons.join(QLatin1Char('|')).toStdString());
        EXPECT_STREQ(kindName(kindOf(*shown)), kindName(row.expected.kind));
    }
    AlertPresenter::shareInstance().removeAllObject();
}

} // namespace writemessages
