#include "app/login/LandedPassword.h"

#include "net/Connector.h"
#include "net/RequestPresenter.h"
#include "platform/Dispatch.h"
#include "write/PressJournal.h"

#include <memory>

void LandedPassword::whenLast(const QString& subject, std::function<void()> last)
{
    if (subject.isEmpty()) {
        return;
    }
    // Decided once this change has ended (a late answer comes before its exchange's end) and
    // the flow that sent it has heard the answer: a press left waiting for it has gone by then,
    // and a press that stood for it has ended with it. A write to the password still open then
    // is a later change, waiting for its turn or on its way; one listed since has gone, and
    // may have landed even when its answer was lost by then (that one tells its own outcome).
    PressJournal& journal = PressJournal::shared();
    auto decide = [subject, listed = journal.lastListedUnder(subject), last = std::move(last)] {
        if (!WriteExchanges::openTo(subject).isOpen() &&
            PressJournal::shared().lastListedUnder(subject) == listed) {
            last();
        }
    };
    // This change's own exchange, while its end is still to come: a later change that waits
    // for it stands as a placeholder, and none has gone before it.
    QList<std::shared_ptr<OpenExchange>> own = journal.open(subject);
    own.removeIf([](const std::shared_ptr<OpenExchange>& e) { return e->isPlaceholder(); });
    if (own.isEmpty()) {
        dispatchMain(std::move(decide));
        return;
    }
    auto left = std::make_shared<qsizetype>(own.size());
    for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(own)) {
        exchange->whenEnded(nullptr, [left, decide](const OpenExchange&) {
            if (--*left == 0) {
                dispatchMain(decide);
            }
        });
    }
}

bool LandedPassword::landed(const WriteExchanges& before)
{
    const std::optional<OpenExchange::Verdict> verdict = before.verdict();
    return verdict && verdict->done;
}

QString LandedPassword::earlierInForceText()
{
    return QStringLiteral("之前提交的密码已生效");
}

QString LandedPassword::typedDigest(const QString& password, const QString& repeat)
{
    if (password.isEmpty() && repeat.isEmpty()) {
        return {};
    }
    return Connector::MD5Encode(password) + QLatin1Char(':') + Connector::MD5Encode(repeat);
}

void LandedPassword::tellEarlierInForce()
{
    RequestPresenter::current()->showMessage(earlierInForceText(), QStringLiteral("确定"));
}
