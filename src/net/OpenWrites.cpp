/*
 * Keeps two tables by subject: this run's open exchanges, and exchanges rebuilt once from the
 * entries the profile remembered. Listing a write that has gone out also notes it in the profile,
 * and a watcher on its exchanges takes the note away when the last of them ends. A remembered
 * write ends through settleLastRun or the bound timer; its watcher then forgets it and, once its
 * subject has no other, sends the newer change again. An ended exchange may stay listed for a
 * while, so lookups filter or prune by isOpen. Ending an exchange runs watchers that change these
 * tables.
 */
#include "net/OpenWrites.h"

#include "platform/Dispatch.h"

#include <QDateTime>
#include <algorithm>

OpenWrites::OpenWrites() = default;

void OpenWrites::add(const QString& subject, const QList<std::shared_ptr<OpenExchange>>& exchanges,
                     bool removes, const QString& recordPrint, const QString& recordBefore,
                     const QString& shown)
{
    if (subject.isEmpty()) {
        return;
    }
    // Has to come before the note below: loaded later, this run's own write would be read back
    // from the profile as one of the last run.
    loadLastRun();
    QList<Entry>& entries = prune(subject);
    bool added = false;
    for (const std::shared_ptr<OpenExchange>& exchange : exchanges) {
        if (exchange && exchange->isOpen()) {
            entries.append({exchange, removes});
            added = true;
        }
    }
    // prune creates the list when the subject has none, so an empty one is taken out again here.
    if (entries.isEmpty()) {
        m_entries.remove(subject);
    }
    if (!added) {
        return;
    }
    // A waiting press takes a number too; a call that listed nothing open has returned above and
    // leaves the count as it was.
    m_lastListed.insert(subject, ++m_listed);
    // Remembered while any of its exchanges may still be taken, also over a restart; a press
    // that only waits has sent nothing.
    const auto sent = [](const std::shared_ptr<OpenExchange>& exchange) {
        return exchange && exchange->isOpen() && !exchange->isPlaceholder();
    };
    if (std::none_of(exchanges.cbegin(), exchanges.cend(), sent)) {
        return;
    }
    const RememberedWrites::Entry remembered =
        m_remembered.note(subject, recordPrint, recordBefore, shown);
    // One profile entry covers all the exchanges of this write, so they share a countdown: with
    // two sent, the first end takes it from 2 to 1 and the second to 0, which forgets the entry.
    // The count is owned by the watchers, so it can still be lowered after this table has gone;
    // only then is alive asked, before this is touched.
    auto left = std::make_shared<int>(0);
    const std::weak_ptr<int> alive = m_alive;
    for (const std::shared_ptr<OpenExchange>& exchange : exchanges) {
        if (!sent(exchange)) {
            continue;
        }
        ++*left;
        exchange->whenEnded(nullptr, [this, alive, left, remembered](const OpenExchange&) {
            if (--*left == 0 && alive.lock()) {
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
    // The keys are hashed, not sorted, so every subject is tested, and the result has no fixed
    // order between subjects. Nothing is pruned during the walk; ended exchanges are passed over.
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
    // Pruned first, so a delete that has ended no longer counts as removing.
    const QList<Entry>& entries = prune(subject);
    return std::any_of(entries.cbegin(), entries.cend(), [](const Entry& e) { return e.removes; });
}

QList<std::shared_ptr<OpenExchange>> OpenWrites::lastRunTo(const QString& subject)
{
    loadLastRun();
    QList<std::shared_ptr<OpenExchange>> exchanges;
    const auto it = m_lastRun.constFind(subject);
    if (subject.isEmpty() || it == m_lastRun.cend()) {
        return exchanges;
    }
    for (const LastRunEntry& entry : it.value()) {
        if (entry.exchange->isOpen()) {
            exchanges.append(entry.exchange);
        }
    }
    return exchanges;
}

QList<RememberedWrites::Entry> OpenWrites::lastRunEntries(const QString& subject)
{
    loadLastRun();
    QList<RememberedWrites::Entry> entries;
    for (const LastRunEntry& entry : m_lastRun.value(subject)) {
        if (entry.exchange->isOpen()) {
            entries.append(entry.remembered);
        }
    }
    return entries;
}

bool OpenWrites::settleLastRun(const QString& subject, const QString& recordPrint)
{
    loadLastRun();
    if (subject.isEmpty() || recordPrint.isEmpty() || !m_lastRun.contains(subject)) {
        return false;
    }
    // Copied: an end runs the watchers, which change the table.
    const QList<LastRunEntry> entries = m_lastRun.value(subject);
    bool settled = false;
    for (const LastRunEntry& entry : entries) {
        // Example: a write that changed print A to B ends as answered when B is shown. One that
        // sent A over A stays open until its bound, since seeing A proves nothing.
        if (entry.exchange->isOpen() && entry.remembered.print == recordPrint &&
            entry.remembered.before != recordPrint) {
            entry.exchange->endHere(true);
            settled = true;
        }
    }
    return settled;
}

void OpenWrites::sendAgainAfterLastRun(const QString& subject, std::function<void()> send)
{
    // With no write of the last run open, send is dropped without being run: nothing is left that
    // could land after the newer change.
    if (!send || lastRunTo(subject).isEmpty()) {
        return;
    }
    m_sendAgain.insert(subject, std::move(send));
}

// Called by the watcher of each ended write. If two writes to the subject were open, the first end
// returns here and the second goes on to the sending.
void OpenWrites::lastRunEnded(const QString& subject)
{
    if (!lastRunTo(subject).isEmpty()) {
        return;
    }
    m_lastRun.remove(subject);
    // The last run's write could have landed after the newer change: that one goes once more.
    if (const std::function<void()> send = m_sendAgain.take(subject)) {
        send();
    }
}

quint64 OpenWrites::lastListedUnder(const QString& subject) const
{
    quint64 last = 0;
    // Example: "activity:5" listed at 3, "activity:5:like" at 7 and "activity:51" at 9 give 7 for
    // "activity:5".
    for (auto it = m_lastListed.cbegin(); it != m_lastListed.cend(); ++it) {
        if (isUnder(subject, it.key())) {
            last = std::max(last, it.value());
        }
    }
    return last;
}

// The character after the prefix must be a colon: for "activity:5" the key "activity:5:like" has
// one at index 10 and matches, while "activity:51" has a 1 there and does not.
bool OpenWrites::isUnder(const QString& subject, const QString& key)
{
    return key == subject || (key.size() > subject.size() && key.startsWith(subject) &&
                              key.at(subject.size()) == QLatin1Char(':'));
}

// Creates an empty list for a subject not yet in the table, so callers either check contains first
// or remove it afterwards. An empty list left behind goes when another subject is pruned.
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
    // Looked up again rather than returning entries: erasing from a QHash may move what remains,
    // and the earlier reference could then point elsewhere. The caller's reference likewise holds
    // only until the table next changes.
    return m_entries[subject];
}

void OpenWrites::loadLastRun()
{
    if (std::exchange(m_lastRunLoaded, true)) {
        return;
    }
    const std::weak_ptr<int> alive = m_alive;
    for (const RememberedWrites::Entry& remembered : m_remembered.lastRun()) {
        // The write's answer could still come, but no connection of this run waits for it: it
        // stands apart until it shows as landed or its bound passes, and then ends (it may have
        // been taken).
        const std::shared_ptr<OpenExchange> exchange =
            OpenExchange::lastRun(remembered.sent, remembered.print);
        m_lastRun[remembered.subject].append({exchange, remembered});
        exchange->whenEnded(nullptr, [this, alive, remembered](const OpenExchange&) {
            if (!alive.lock()) {
                return;
            }
            // After endPassed the entry is already gone from the profile, so this finds nothing
            // and writes nothing.
            m_remembered.forget(remembered);
            lastRunEnded(remembered.subject);
        });
    }
    armBound();
}

// Keeps one timer for the earliest bound still open instead of one per write; endPassed calls this
// again for the bound after it.
void OpenWrites::armBound()
{
    qint64 next = 0;
    for (const QList<LastRunEntry>& entries : std::as_const(m_lastRun)) {
        for (const LastRunEntry& entry : entries) {
            if (entry.exchange->isOpen() && (next == 0 || entry.remembered.until < next)) {
                next = entry.remembered.until;
            }
        }
    }
    if (next == 0 || next == m_armedFor) {
        return;
    }
    m_armedFor = next;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const std::weak_ptr<int> alive = m_alive;
    // A bound already passed gives a wait of 0, and a clock set back cannot stretch the wait
    // beyond the longest a write can have.
    dispatchAfter(int(std::clamp<qint64>(next - now, 0, RememberedWrites::boundMs())),
                  [this, alive, next] {
                      // A timer whose bound is no longer the armed one does nothing.
                      if (!alive.lock() || m_armedFor != next) {
                          return;
                      }
                      // Cleared first: if the clock shows the bound as not quite reached,
                      // endPassed ends nothing and armBound must be able to arm the same bound
                      // again.
                      m_armedFor = 0;
                      endPassed(QDateTime::currentMSecsSinceEpoch());
                  });
}

// Collects first and ends afterwards, because each end runs a watcher that may remove the subject
// from m_lastRun during the walk. A bound equal to now counts as passed.
void OpenWrites::endPassed(qint64 now)
{
    QList<std::shared_ptr<OpenExchange>> passed;
    QList<RememberedWrites::Entry> forgotten;
    for (const QList<LastRunEntry>& entries : std::as_const(m_lastRun)) {
        for (const LastRunEntry& entry : entries) {
            if (entry.exchange->isOpen() && entry.remembered.until <= now) {
                passed.append(entry.exchange);
                forgotten.append(entry.remembered);
            }
        }
    }
    // One write of the profile for all of them, however many there are.
    m_remembered.forget(forgotten);
    for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(passed)) {
        // Ends as unanswered, since whether the service took the write is unknown. One that an
        // earlier watcher has ended meanwhile is left as it is.
        exchange->endHere(false);
    }
    armBound();
}
