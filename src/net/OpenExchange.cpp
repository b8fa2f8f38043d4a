#include "net/OpenExchange.h"

#include "net/Client.h"
#include "platform/Dispatch.h"

#include <QDateTime>

OpenExchange::Scope::Scope(bool senderTellsLostAnswer, bool deliversLateAnswer)
    : m_senderTellsLostAnswer(senderTellsLostAnswer), m_deliversLateAnswer(deliversLateAnswer)
{
    Client& client = Client::shareInstance();
    m_outer = client.writeScope();
    client.setWriteScope(this);
}

OpenExchange::Scope::~Scope()
{
    Client::shareInstance().setWriteScope(m_outer);
}

std::shared_ptr<OpenExchange> OpenExchange::enlist()
{
    if (!isMainThread()) {
        return nullptr;
    }
    Scope* scope = Client::shareInstance().writeScope();
    if (!scope) {
        return nullptr;
    }
    auto exchange = std::make_shared<OpenExchange>();
    exchange->m_sentAtMs = QDateTime::currentMSecsSinceEpoch();
    // The reply block is the innermost sender's: only it says whether it takes a late answer.
    exchange->m_deliversLateAnswer = scope->m_deliversLateAnswer;
    // A write sent while another's scope stands is part of that write too (a comment sent by an
    // operation of its own under the screen's flow): each sender follows the exchange, and a
    // lost answer that any of them tells is told by nobody else.
    for (Scope* s = scope; s; s = s->m_outer) {
        exchange->m_senderTellsLostAnswer =
            exchange->m_senderTellsLostAnswer || s->m_senderTellsLostAnswer;
        s->m_exchanges.append(exchange);
    }
    return exchange;
}

std::shared_ptr<OpenExchange> OpenExchange::placeholder()
{
    auto exchange = std::make_shared<OpenExchange>();
    exchange->m_placeholder = true;
    exchange->m_sentAtMs = QDateTime::currentMSecsSinceEpoch();
    return exchange;
}

std::shared_ptr<OpenExchange> OpenExchange::lastRun(qint64 sentAtMs, const QString& print)
{
    auto exchange = std::make_shared<OpenExchange>();
    exchange->m_placeholder = true;
    exchange->m_fromLastRun = true;
    exchange->m_sentAtMs = sentAtMs;
    exchange->m_print = print;
    return exchange;
}

void OpenExchange::withdraw()
{
    if (!isOpen()) {
        return;
    }
    m_state = State::Unsent;
    tell();
}

void OpenExchange::whenEnded(QObject* context,
                             std::function<void(const OpenExchange& exchange)> ended)
{
    if (!ended) {
        return;
    }
    m_watchers.append({context != nullptr, context, std::move(ended)});
    if (!isOpen()) {
        // Told later, as an end that comes while the caller waits would be.
        dispatchMain([self = shared_from_this()] { self->tell(); });
    }
}

void OpenExchange::markKept()
{
    dispatchMain([self = shared_from_this()] {
        if (self->m_state == State::Running) {
            self->m_state = State::Kept;
            self->m_wasKept = true;
        }
    });
}

void OpenExchange::markEnded(bool answered)
{
    dispatchMain([self = shared_from_this(), answered] { self->end(answered); });
}

void OpenExchange::markDropped()
{
    dispatchMain([self = shared_from_this()] {
        if (self->m_state == State::Running) {
            self->end(false);
        }
    });
}

void OpenExchange::endTellingLater(bool answered)
{
    if (!isOpen()) {
        return;
    }
    m_state = answered ? State::Answered : State::Unanswered;
    dispatchMain([self = shared_from_this()] { self->tell(); });
}

void OpenExchange::end(bool answered)
{
    if (!isOpen()) {
        return;
    }
    m_state = answered ? State::Answered : State::Unanswered;
    tell();
}

void OpenExchange::tell()
{
    if (isOpen()) {
        return;
    }
    // A watcher may add another; each is told once.
    const QList<Watcher> watchers = std::exchange(m_watchers, {});
    for (const Watcher& watcher : watchers) {
        if (watcher.hasContext && !watcher.context) {
            continue;
        }
        watcher.ended(*this);
    }
}
