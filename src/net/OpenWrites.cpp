#include "net/OpenWrites.h"

#include <algorithm>

void OpenWrites::add(const QString& subject, const QList<std::shared_ptr<OpenExchange>>& exchanges,
                     bool removes)
{
    if (subject.isEmpty()) {
        return;
    }
    QList<Entry>& entries = prune(subject);
    for (const std::shared_ptr<OpenExchange>& exchange : exchanges) {
        if (exchange && exchange->isOpen()) {
            entries.append({exchange, removes});
        }
    }
    if (entries.isEmpty()) {
        m_entries.remove(subject);
    }
}

QList<std::shared_ptr<OpenExchange>> OpenWrites::open(const QString& subject)
{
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

bool OpenWrites::isRemoving(const QString& subject)
{
    if (subject.isEmpty() || !m_entries.contains(subject)) {
        return false;
    }
    const QList<Entry>& entries = prune(subject);
    return std::any_of(entries.cbegin(), entries.cend(), [](const Entry& e) { return e.removes; });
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
