#include "net/OpenWrites.h"

#include "platform/Dispatch.h"

#include <QDateTime>
#include <algorithm>

void OpenWrites::add(const QString& subject, const QList<std::shared_ptr<OpenExchange>>& exchanges,
                     bool removes)
{
    if (subject.isEmpty()) {
        return;
    }
    loadLastRun();
    QList<Entry>& entries = prune(subject);
    bool added = false;
    for (const std::shared_ptr<OpenExchange>& exchange : exchanges) {
        if (exchange && exchange->isOpen()) {
            entries.append({exchange, removes});
            added = true;
        }
    }
    if (entries.isEmpty()) {
        m_entries.remove(subject);
    }
    if (!added) {
        return;
    }
    m_lastListed.insert(subject, ++m_listed);
    // Remembered while any of its exchanges may still be taken, also over a restart; a press
    // that only waits has sent nothing.
    const auto sent = [](const std::shared_ptr<OpenExchange>& exchange) {
        return exchange && exchange->isOpen() && !exchange->isPlaceholder();
    };
    if (std::none_of(exchanges.cbegin(), exchanges.cend(), sent)) {
        return;
    }
    const RememberedWrites::Entry remembered = m_remembered.note(subject);
    auto left = std::make_shared<int>(0);
    for (const std::shared_ptr<OpenExchange>& exchange : exchanges) {
        if (!sent(exchange)) {
            continue;
        }
        ++*left;
        exchange->whenEnded(nullptr, [this, left, remembered](const OpenExchange&) {
            if (--*left == 0) {
                m_remembered.forget(remembered);
            }
        });
    }
}

QList<std::shared_ptr<OpenExchange>> OpenWrites::open(const QString& subject)
{
    loadLastRun();
    QList<std::shared_ptr<OpenExchange>> exchanges;
    if (subject.isEmpty() || !m_entries.contains(subject)) {
        return exchanges;
    }
    const QList<Entry>& entries = prune(subject);
    for (const Entry& entry : entries) {
        exchanges.append(entry.exchange);
    }
    if (entries.isEmpty()) {
        m_entries.remove(subject);
    }
    return exchanges;
}

QList<std::shared_ptr<OpenExchange>> OpenWrites::openUnder(const QString& subject)
{
    loadLastRun();
    QList<std::shared_ptr<OpenExchange>> exchanges;
    if (subject.isEmpty()) {
        return exchanges;
    }
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!isUnder(subject, it.key())) {
            continue;
        }
        for (const Entry& entry : it.value()) {
            if (entry.exchange->isOpen()) {
                exchanges.append(entry.exchange);
            }
        }
    }
    return exchanges;
}

QList<std::shared_ptr<OpenExchange>> OpenWrites::openWith(const QString& subject,
                                                          const QString& print)
{
    QList<std::shared_ptr<OpenExchange>> exchanges;
    if (subject.isEmpty() || print.isEmpty() || !m_entries.contains(subject)) {
        return exchanges;
    }
    for (const Entry& entry : prune(subject)) {
        if (entry.exchange->print() == print) {
            exchanges.append(entry.exchange);
        }
    }
    return exchanges;
}

bool OpenWrites::isRemoving(const QString& subject)
{
    if (subject.isEmpty() || !m_entries.contains(subject)) {
        return false;
    }
    const QList<Entry>& entries = prune(subject);
    return std::any_of(entries.cbegin(), entries.cend(), [](const Entry& e) { return e.removes; });
}

quint64 OpenWrites::lastListedUnder(const QString& subject) const
{
    quint64 last = 0;
    for (auto it = m_lastListed.cbegin(); it != m_lastListed.cend(); ++it) {
        if (isUnder(subject, it.key())) {
            last = std::max(last, it.value());
        }
    }
    return last;
}

bool OpenWrites::isUnder(const QString& subject, const QString& key)
{
    return key == subject || (key.size() > subject.size() && key.startsWith(subject) &&
                              key.at(subject.size()) == QLatin1Char(':'));
}

QList<OpenWrites::Entry>& OpenWrites::prune(const QString& subject)
{
    QList<Entry>& entries = m_entries[subject];
    entries.removeIf([](const Entry& e) { return !e.exchange->isOpen(); });
    // Other subjects' ended writes go too, a few at a time, so the table does not grow with
    // every record ever written.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key() != subject && std::none_of(it->cbegin(), it->cend(), [](const Entry& e) {
                return e.exchange->isOpen();
            })) {
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    return m_entries[subject];
}

void OpenWrites::loadLastRun()
{
    if (std::exchange(m_lastRunLoaded, true)) {
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const RememberedWrites::Entry& remembered : m_remembered.lastRun()) {
        // The write's answer could still come, but no connection of this run waits for it: it
        // stands open until its bound passes, and then ends as unanswered (it may have been
        // taken).
        const std::shared_ptr<OpenExchange> exchange = OpenExchange::placeholder();
        m_entries[remembered.subject].append({exchange, false});
        m_lastListed.insert(remembered.subject, ++m_listed);
        dispatchAfter(
            int(std::clamp<qint64>(remembered.until - now, 0, RememberedWrites::boundMs())),
            [this, exchange, remembered] {
                m_remembered.forget(remembered);
                exchange->markEnded(false);
            });
    }
}
