#include "write/PressJournal.h"

#include "net/Client.h"
#include "net/Connector.h"
#include "net/GateFrames.h"
#include "net/LateReplyListener.h"
#include "net/RequestCapture.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "session/BaseUser.h"
#include "write/ReadBacks.h"
#include "write/UnsettledWrites.h"
#include "write/WriteExchanges.h"

#include <QDateTime>
#include <QVariantList>
#include <algorithm>

namespace
{
// The key the profile has always kept its open writes under: entries written by an earlier
// version (subject, sent, until, print, before, shown) read as open state writes.
const QString kKey = QStringLiteral("lumapost.openWrites");
const QString kOrder = QStringLiteral("order");
const QString kUid = QStringLiteral("uid");
const QString kSubject = QStringLiteral("subject");
const QString kKind = QStringLiteral("kind");
const QString kSent = QStringLiteral("sent");
const QString kUntil = QStringLiteral("until");
const QString kPrint = QStringLiteral("print");
const QString kBefore = QStringLiteral("before");
const QString kShown = QStringLiteral("shown");
const QString kAsked = QStringLiteral("asked");
const QString kOutcome = QStringLiteral("outcome");
const QString kAgain = QStringLiteral("again");
const QString kRequests = QStringLiteral("requests");

int readInterval = 20000;

QString kindName(PressJournal::Kind kind)
{
    switch (kind) {
    case PressJournal::Kind::Record:
        return QStringLiteral("record");
    case PressJournal::Kind::Removal:
        return QStringLiteral("removal");
    case PressJournal::Kind::State:
        break;
    }
    return QStringLiteral("state");
}

PressJournal::Kind kindOf(const QString& name)
{
    if (name == QLatin1String("record")) {
        return PressJournal::Kind::Record;
    }
    if (name == QLatin1String("removal")) {
        return PressJournal::Kind::Removal;
    }
    return PressJournal::Kind::State;
}

using Outcome = PressJournal::Entry::Outcome;

QString outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Done:
        return QStringLiteral("done");
    case Outcome::Refused:
        return QStringLiteral("refused");
    case Outcome::Lost:
        return QStringLiteral("lost");
    case Outcome::Open:
        break;
    }
    return QStringLiteral("open");
}

Outcome outcomeOf(const QString& name)
{
    if (name == QLatin1String("done")) {
        return Outcome::Done;
    }
    if (name == QLatin1String("refused")) {
        return Outcome::Refused;
    }
    if (name == QLatin1String("lost")) {
        return Outcome::Lost;
    }
    return Outcome::Open;
}

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}
} // namespace

struct PressJournal::Item {
    Entry entry;
    // This run's exchanges, a waiting press's placeholder among them; for a write of the last
    // run, one that ends once it can no longer land.
    QList<std::shared_ptr<OpenExchange>> exchanges;
    bool lastRun = false;
    // What a read showed when this press last went again over it: shown again after that, the
    // service does not take the press (a note decided since), and it goes no more.
    std::optional<QString> resentOver;
    bool waiting() const { return entry.sent == 0; }
    bool anyOpen() const
    {
        return std::any_of(exchanges.cbegin(), exchanges.cend(),
                           [](const std::shared_ptr<OpenExchange>& e) { return e->isOpen(); });
    }
    // On its way in this run. A last run's press may still land, but nothing of this run waits
    // for its answer: a read of its thing is no older than it.
    bool inFlight() const { return !lastRun && anyOpen(); }
};

PressJournal& PressJournal::shared()
{
    std::unique_ptr<Client::Extension>& slot = Client::shareInstance().pressJournalSlot();
    if (!slot) {
        slot = std::make_unique<Client::ExtensionOf<PressJournal>>();
    }
    return static_cast<Client::ExtensionOf<PressJournal>&>(*slot).value;
}

void PressJournal::restartForTesting()
{
    Client::shareInstance().pressJournalSlot().reset();
    shared().resume();
}

void PressJournal::forgetAllForTesting()
{
    UserDefaults::standardUserDefaults().removeObjectForKey(kKey);
    Client::shareInstance().pressJournalSlot().reset();
}

qint64 PressJournal::boundMs()
{
    return qint64(gateframes::kDefaultReplyTimeoutMs) + LateReplyListener::kDefaultKeepMs;
}

void PressJournal::setReadIntervalForTesting(int ms)
{
    readInterval = ms > 0 ? ms : 20000;
}

int PressJournal::readIntervalMs()
{
    return readInterval;
}

PressJournal::PressJournal() = default;
PressJournal::~PressJournal() = default;

QString PressJournal::currentUid()
{
    return BaseUser::shareInstance().resText();
}

bool PressJournal::isUnder(const QString& subject, const QString& key)
{
    return key == subject || (key.size() > subject.size() && key.startsWith(subject) &&
                              key.at(subject.size()) == QLatin1Char(':'));
}

void PressJournal::load()
{
    if (std::exchange(m_loaded, true)) {
        return;
    }
    const qint64 at = now();
    const QVariantList stored = UserDefaults::standardUserDefaults().objectForKey(kKey).toList();
    // The newest are the ones that matter: a longer list than is ever written is cut to them.
    const qsizetype first = std::max<qsizetype>(0, stored.size() - kMaxEntries);
    quint64 order = 0;
    for (qsizetype i = first; i < stored.size(); ++i) {
        const QVariantMap map = stored.at(i).toMap();
        Entry entry;
        entry.subject = map.value(kSubject).toString();
        bool untilOk = false;
        entry.until = map.value(kUntil).toLongLong(&untilOk);
        if (entry.subject.isEmpty() || !untilOk) {
            continue;
        }
        bool sentOk = false;
        entry.sent = map.value(kSent).toLongLong(&sentOk);
        if (!sentOk || entry.sent > entry.until) {
            // Written before the send time was kept: the bound tells it.
            entry.sent = entry.until - boundMs();
        }
        order = std::max(order + 1, map.value(kOrder).toULongLong());
        entry.order = order;
        entry.uid = map.value(kUid).toString();
        entry.kind = kindOf(map.value(kKind).toString());
        entry.print = map.value(kPrint).toString();
        entry.before = map.value(kBefore).toString();
        entry.shown = map.value(kShown).toString();
        entry.asked = map.value(kAsked).toString();
        entry.outcome = outcomeOf(map.value(kOutcome).toString());
        entry.again = map.value(kAgain).toBool();
        for (const QVariant& request : map.value(kRequests).toList()) {
            entry.requests.append(request.toMap());
        }
        // A bound further off than any write can have is no entry of ours (a clock set back).
        if (entry.until > at + 2 * boundMs()) {
            continue;
        }
        const bool marked = entry.again && !entry.requests.isEmpty();
        const bool waits = entry.sent == 0 && !entry.requests.isEmpty();
        if (entry.until <= at && !marked && !waits) {
            continue;
        }
        auto item = std::make_shared<Item>();
        item->entry = entry;
        item->lastRun = true;
        const bool open = entry.outcome == Outcome::Open || entry.outcome == Outcome::Lost;
        if (entry.sent > 0 && open && entry.until > at) {
            // Its answer could still come, but no connection of this run waits for it: it
            // stands apart until it shows as landed or its bound passes, and then ends (it may
            // have been taken).
            const std::shared_ptr<OpenExchange> exchange =
                OpenExchange::lastRun(entry.sent, entry.print);
            item->exchanges.append(exchange);
            follow(item, exchange);
        }
        m_items.append(item);
    }
    m_nextOrder = order + 1;
    if (m_items.size() != stored.size()) {
        persist();
    }
    armBound();
}

void PressJournal::persist()
{
    if (m_items.size() > kMaxEntries) {
        m_items.remove(0, m_items.size() - kMaxEntries);
    }
    QVariantList stored;
    for (const ItemPtr& item : std::as_const(m_items)) {
        const Entry& e = item->entry;
        // A press that waits without the requests it would send cannot go after a quit: it is
        // the screen's, and goes with it; unless its screen shows it on its way again.
        if (e.sent == 0 && e.requests.isEmpty() && e.shown.isEmpty()) {
            continue;
        }
        QVariantMap map{{kOrder, e.order},
                        {kSubject, e.subject},
                        {kSent, e.sent},
                        {kUntil, e.until},
                        {kOutcome, outcomeName(e.outcome)}};
        if (e.kind != Kind::State) {
            map.insert(kKind, kindName(e.kind));
        }
        for (const auto& [key, value] :
             {std::pair{kUid, e.uid}, std::pair{kPrint, e.print}, std::pair{kBefore, e.before},
              std::pair{kShown, e.shown}, std::pair{kAsked, e.asked}}) {
            if (!value.isEmpty()) {
                map.insert(key, value);
            }
        }
        if (e.again) {
            map.insert(kAgain, true);
        }
        if (!e.requests.isEmpty() && e.kind != Kind::Record) {
            QVariantList requests;
            for (const QVariantMap& request : e.requests) {
                requests.append(request);
            }
            map.insert(kRequests, requests);
        }
        stored.append(map);
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (stored.isEmpty()) {
        defaults.removeObjectForKey(kKey);
    } else {
        defaults.setObject(stored, kKey);
    }
    // The program may end at any moment after a write went out.
    defaults.synchronize();
}

PressJournal::ItemPtr PressJournal::itemOf(quint64 order) const
{
    for (const ItemPtr& item : m_items) {
        if (item->entry.order == order) {
            return item;
        }
    }
    return nullptr;
}

QList<PressJournal::ItemPtr> PressJournal::itemsTo(const QString& subject) const
{
    QList<ItemPtr> items;
    for (const ItemPtr& item : m_items) {
        if (item->entry.subject == subject) {
            items.append(item);
        }
    }
    return items;
}

void PressJournal::follow(const ItemPtr& item, const std::shared_ptr<OpenExchange>& exchange)
{
    const std::weak_ptr<int> alive = m_alive;
    const std::weak_ptr<Item> weak = item;
    exchange->whenEnded(nullptr, [this, alive, weak](const OpenExchange&) {
        const ItemPtr ended = weak.lock();
        if (alive.lock() && ended) {
            settle(ended);
        }
    });
}

void PressJournal::add(const SendOptions& write,
                       const QList<std::shared_ptr<OpenExchange>>& exchanges,
                       const QList<QVariantMap>& requests)
{
    const QString& subject = write.subject;
    if (subject.isEmpty()) {
        return;
    }
    load();
    QList<std::shared_ptr<OpenExchange>> sent;
    for (const std::shared_ptr<OpenExchange>& exchange : exchanges) {
        if (exchange && exchange->isOpen() && !exchange->isPlaceholder()) {
            sent.append(exchange);
        }
    }
    if (sent.isEmpty()) {
        return;
    }
    m_lastListed.insert(subject, ++m_listed);
    ItemPtr item = write.pressed ? itemOf(write.pressed) : nullptr;
    if (!item || item->entry.subject != subject) {
        item = std::make_shared<Item>();
        item->entry.order = m_nextOrder++;
        m_items.append(item);
    }
    Entry& e = item->entry;
    e.uid = currentUid();
    e.subject = subject;
    e.kind = write.removes ? Kind::Removal : write.kind;
    e.sent = now();
    e.until = e.sent + boundMs();
    e.print = write.recordPrint;
    e.before = write.recordBefore;
    e.shown = write.shown;
    e.outcome = Outcome::Open;
    e.requests = requests;
    e.asked.clear();
    if (e.kind == Kind::State) {
        if (const std::optional<ReadBacks::Kind> readBack = ReadBacks::find(e.subject);
            readBack && readBack->asked) {
            e.asked = readBack->asked(ReadBacks::partsOf(e.subject), requests);
        }
    }
    item->lastRun = false;
    item->exchanges = sent;
    // Only the newest press to a thing goes again (a deletion too is newer than any change
    // before it); the older ones that can no longer land have nothing more to say.
    if (e.kind != Kind::Record) {
        for (const ItemPtr& older : itemsTo(e.subject)) {
            if (older != item && older->entry.order < e.order) {
                older->entry.again = false;
            }
        }
    }
    if (e.kind == Kind::State) {
        m_items.removeIf([&](const ItemPtr& older) {
            return older != item && older->entry.subject == e.subject &&
                   older->entry.order < e.order && older->entry.kind == Kind::State &&
                   !older->waiting() && !mayLand(*older);
        });
        // Sent while an older press may still land after it: it goes again once that one can
        // no longer land, and the thing is read meanwhile. An act undoes no older one.
        const std::optional<ReadBacks::Kind> kind = ReadBacks::find(e.subject);
        e.again = !(kind && kind->act) && olderMayLand(e.subject, e.order);
    }
    for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(sent)) {
        follow(item, exchange);
    }
    persist();
    armBound();
    armReads();
}

quint64 PressJournal::noteWaiting(const QString& subject, Kind kind,
                                  const QList<QVariantMap>& requests,
                                  const std::shared_ptr<OpenExchange>& placeholder,
                                  const QString& print, const QString& shown)
{
    if (subject.isEmpty() || !placeholder || !placeholder->isOpen()) {
        return 0;
    }
    load();
    m_lastListed.insert(subject, ++m_listed);
    auto item = std::make_shared<Item>();
    Entry& e = item->entry;
    e.order = m_nextOrder++;
    e.uid = currentUid();
    e.subject = subject;
    e.kind = kind;
    // Not sent: it expires only when the writes it waits for can no longer hold it.
    e.until = now() + 2 * boundMs();
    e.requests = requests;
    e.print = print;
    e.shown = shown;
    item->exchanges.append(placeholder);
    m_items.append(item);
    follow(item, placeholder);
    if (!requests.isEmpty() || !shown.isEmpty()) {
        persist();
    }
    return e.order;
}

void PressJournal::noteVerdict(const std::shared_ptr<OpenExchange>& exchange)
{
    if (!exchange || !exchange->verdict()) {
        return;
    }
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (item->exchanges.contains(exchange)) {
            const Outcome outcome = exchange->verdict()->done ? Outcome::Done : Outcome::Refused;
            if (item->entry.outcome != outcome) {
                item->entry.outcome = outcome;
                persist();
            }
            if (!item->anyOpen()) {
                settle(item);
            }
            return;
        }
    }
}

void PressJournal::settle(const ItemPtr& item)
{
    if (!m_items.contains(item)) {
        return;
    }
    Entry& e = item->entry;
    if (item->waiting()) {
        // A press that waited and was not sent (its screen gave it up): nothing of it remains.
        if (!item->anyOpen()) {
            forget(item);
        }
        return;
    }
    if (item->anyOpen()) {
        return;
    }
    if (e.outcome == Outcome::Open || (item->lastRun && e.outcome == Outcome::Lost)) {
        std::optional<OpenExchange::Verdict> verdict;
        bool answered = !item->exchanges.isEmpty();
        for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(item->exchanges)) {
            if (exchange->verdict()) {
                verdict = exchange->verdict();
            }
            answered = answered && exchange->state() == OpenExchange::State::Answered;
        }
        if (verdict) {
            e.outcome = verdict->done ? Outcome::Done : Outcome::Refused;
        } else if (answered && (e.kind != Kind::Record || item->lastRun)) {
            // Answered to nobody who judged it (a press sent again, a switch), or, of the last
            // run, shown landed by a read: taken.
            e.outcome = Outcome::Done;
        } else {
            e.outcome = Outcome::Lost;
        }
    }
    if (e.outcome == Outcome::Refused) {
        // The service would not take it: it goes no more.
        e.again = false;
    }
    const QString subject = e.subject;
    const bool keep =
        e.again || (e.kind == Kind::Record && e.outcome != Outcome::Refused && e.until > now());
    if (!keep) {
        forget(item);
    } else {
        persist();
    }
    // An older press can land no more: the newest one marked goes again now.
    if (const ItemPtr newest = markedNewest(subject);
        newest && !olderMayLand(subject, newest->entry.order)) {
        sendAgain(newest);
    }
}

bool PressJournal::mayLand(const Item& item) const
{
    if (item.waiting()) {
        return false;
    }
    return std::any_of(item.exchanges.cbegin(), item.exchanges.cend(),
                       [](const std::shared_ptr<OpenExchange>& e) {
                           return e->isOpen() && (!e->isPlaceholder() || e->isFromLastRun());
                       });
}

bool PressJournal::olderMayLand(const QString& subject, quint64 order) const
{
    return std::any_of(m_items.cbegin(), m_items.cend(), [&](const ItemPtr& item) {
        return item->entry.subject == subject && item->entry.order < order && mayLand(*item);
    });
}

PressJournal::ItemPtr PressJournal::markedNewest(const QString& subject) const
{
    ItemPtr newest;
    for (const ItemPtr& item : m_items) {
        if (item->entry.subject == subject && item->entry.kind != Kind::Record &&
            (!newest || item->entry.order > newest->entry.order)) {
            newest = item;
        }
    }
    return newest && newest->entry.kind == Kind::State && newest->entry.again ? newest : nullptr;
}

void PressJournal::sendAgain(const ItemPtr& item)
{
    Entry& e = item->entry;
    e.again = false;
    if (item->inFlight() || e.requests.isEmpty() || e.uid != currentUid()) {
        // Its own send is on its way (that is the newest), or nothing can be sent for it.
        settle(item);
        return;
    }
    // Of the last run, its answer never came (the program quit as it came): it goes now, as if
    // it had not landed; landing late all the same, it asks what this asks.
    const QList<std::shared_ptr<OpenExchange>> lastRun =
        item->lastRun ? std::exchange(item->exchanges, {}) : QList<std::shared_ptr<OpenExchange>>{};
    sendWaiting(item);
    for (const std::shared_ptr<OpenExchange>& exchange : lastRun) {
        exchange->endHere(false);
    }
}

void PressJournal::sendWaiting(const ItemPtr& item)
{
    const Entry e = item->entry;
    // Sent as it went, quietly: no screen waits for it, and what it changes shows in the lists
    // and pages read after it.
    const WriteExchanges sent = WriteExchanges::send(
        [&e] {
            for (const QVariantMap& params : e.requests) {
                Connector::writeDataWithParameter(
                    params, false, true, false,
                    [](const std::optional<QVariantMap>&, const std::optional<Error>&) {});
            }
        },
        WriteExchanges::Options{true, false, e.subject, e.kind == Kind::Removal, e.print, e.before,
                                e.shown, e.kind, e.order});
    sent.whenEnded(nullptr, [] { UnsettledWrites::ended(); });
}

void PressJournal::resume()
{
    load();
    if (std::exchange(m_resumed, true)) {
        return;
    }
    const QString uid = currentUid();
    // Of the presses that waited for their turn when the program ended, the newest to each
    // thing goes now, as it was pressed: the user pressed it, and a quit is no reason to drop
    // it. A record's press is not among them: it is looked up first, on its screen.
    QHash<QString, ItemPtr> newestWaiting;
    QList<ItemPtr> dropped;
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (!item->waiting()) {
            continue;
        }
        // A record press that its screen shows on its way (a chat text) stays for that screen,
        // which sends it in its turn (lastRunWaiting).
        if (item->entry.kind == Kind::Record && !item->entry.shown.isEmpty() &&
            item->entry.uid == uid) {
            continue;
        }
        // Another account's press is not this one's to send (one made with no account signed
        // in, a password reset, goes when none is signed in either).
        if (item->entry.kind == Kind::Record || item->entry.uid != uid) {
            dropped.append(item);
            continue;
        }
        const ItemPtr other = newestWaiting.value(item->entry.subject);
        if (other && item->entry.kind == Kind::State) {
            dropped.append(other);
        }
        newestWaiting.insert(item->entry.subject, item);
    }
    for (const ItemPtr& item : std::as_const(dropped)) {
        m_items.removeOne(item);
    }
    if (!dropped.isEmpty()) {
        persist();
    }
    for (const ItemPtr& item : std::as_const(newestWaiting)) {
        // A thing no read can show waits for the last run's writes to it, as a press made now
        // would.
        const WriteExchanges lastRun = WriteExchanges::lastRunTo(item->entry.subject);
        if (!mustWaitForLastRun(item->entry.subject)) {
            sendWaiting(item);
            continue;
        }
        const std::weak_ptr<int> alive = m_alive;
        const std::weak_ptr<Item> weak = item;
        lastRun.whenEnded(nullptr, [this, alive, weak] {
            const ItemPtr waiting = weak.lock();
            if (alive.lock() && waiting && m_items.contains(waiting) && waiting->waiting()) {
                sendWaiting(waiting);
            }
        });
    }
    // Marked presses whose older ones can no longer land go again now; the others are read.
    QList<ItemPtr> ready;
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (item->entry.again && !olderMayLand(item->entry.subject, item->entry.order) &&
            markedNewest(item->entry.subject) == item) {
            ready.append(item);
        }
    }
    for (const ItemPtr& item : std::as_const(ready)) {
        sendAgain(item);
    }
    armReads();
}

void PressJournal::armReads()
{
    if (m_readsArmed) {
        return;
    }
    const bool anyPair = std::any_of(m_items.cbegin(), m_items.cend(), [this](const ItemPtr& i) {
        return i->entry.again && olderMayLand(i->entry.subject, i->entry.order);
    });
    if (!anyPair) {
        return;
    }
    m_readsArmed = true;
    const std::weak_ptr<int> alive = m_alive;
    dispatchAfter(readInterval, [this, alive] {
        if (!alive.lock()) {
            return;
        }
        m_readsArmed = false;
        readPairs();
        armReads();
    });
}

void PressJournal::readPairs()
{
    const QString uid = currentUid();
    QList<ItemPtr> pairs;
    for (const ItemPtr& item : std::as_const(m_items)) {
        const Entry& e = item->entry;
        if (e.again && e.uid == uid && !e.asked.isEmpty() && !item->inFlight() &&
            m_reading.value(e.subject) + boundMs() < now() && markedNewest(e.subject) == item &&
            olderMayLand(e.subject, e.order)) {
            pairs.append(item);
        }
    }
    for (const ItemPtr& item : std::as_const(pairs)) {
        const QString subject = item->entry.subject;
        const std::optional<ReadBacks::Kind> kind = ReadBacks::find(subject);
        if (!kind || !kind->read) {
            continue;
        }
        m_reading.insert(subject, now());
        const std::weak_ptr<int> alive = m_alive;
        const quint64 order = item->entry.order;
        kind->read(ReadBacks::partsOf(subject),
                   [this, alive, subject, order](const std::optional<QString>& held) {
                       if (!alive.lock()) {
                           return;
                       }
                       m_reading.remove(subject);
                       const ItemPtr newest = itemOf(order);
                       if (!held || !newest || markedNewest(subject) != newest ||
                           newest->inFlight() || *held == newest->entry.asked) {
                           return;
                       }
                       if (newest->resentOver == *held) {
                           // Sent again over this very state, and the service kept it: it does
                           // not take the press any more.
                           newest->entry.again = false;
                           settle(newest);
                           return;
                       }
                       newest->resentOver = *held;
                       // The service holds something else than the newest press: an older one
                       // landed after it. That one has landed, and the newest goes again.
                       for (const ItemPtr& older : itemsTo(subject)) {
                           if (older->entry.order < order && older->lastRun &&
                               older->entry.asked == *held && mayLand(*older)) {
                               older->exchanges.first()->endHere(true);
                           }
                       }
                       const ItemPtr still = itemOf(order);
                       if (still && markedNewest(subject) == still && !still->inFlight()) {
                           const bool more = olderMayLand(subject, order);
                           sendAgain(still);
                           if (more) {
                               // An older one may land yet: this goes again after it too.
                               if (const ItemPtr again = itemOf(order)) {
                                   again->entry.again = true;
                                   persist();
                               }
                           }
                       }
                   });
    }
}

void PressJournal::forget(const ItemPtr& item)
{
    if (m_items.removeOne(item)) {
        persist();
    }
}

QList<std::shared_ptr<OpenExchange>> PressJournal::open(const QString& subject)
{
    load();
    QList<std::shared_ptr<OpenExchange>> exchanges;
    if (subject.isEmpty()) {
        return exchanges;
    }
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (item->lastRun || item->entry.subject != subject) {
            continue;
        }
        for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(item->exchanges)) {
            if (exchange->isOpen()) {
                exchanges.append(exchange);
            }
        }
    }
    return exchanges;
}

QList<std::shared_ptr<OpenExchange>> PressJournal::openUnder(const QString& subject)
{
    load();
    QList<std::shared_ptr<OpenExchange>> exchanges;
    if (subject.isEmpty()) {
        return exchanges;
    }
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (item->lastRun || !isUnder(subject, item->entry.subject)) {
            continue;
        }
        for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(item->exchanges)) {
            if (exchange->isOpen()) {
                exchanges.append(exchange);
            }
        }
    }
    return exchanges;
}

QList<std::shared_ptr<OpenExchange>> PressJournal::openWith(const QString& subject,
                                                            const QString& print)
{
    QList<std::shared_ptr<OpenExchange>> exchanges;
    if (print.isEmpty()) {
        return exchanges;
    }
    for (const std::shared_ptr<OpenExchange>& exchange : open(subject)) {
        if (exchange->print() == print) {
            exchanges.append(exchange);
        }
    }
    return exchanges;
}

bool PressJournal::isRemoving(const QString& subject, const std::shared_ptr<OpenExchange>& besides)
{
    load();
    return std::any_of(m_items.cbegin(), m_items.cend(), [&](const ItemPtr& item) {
        return !item->lastRun && item->entry.subject == subject &&
               item->entry.kind == Kind::Removal && item->anyOpen() &&
               !(besides && item->exchanges.contains(besides));
    });
}

QList<std::shared_ptr<OpenExchange>> PressJournal::lastRunTo(const QString& subject)
{
    load();
    QList<std::shared_ptr<OpenExchange>> exchanges;
    if (subject.isEmpty()) {
        return exchanges;
    }
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (item->lastRun && item->entry.subject == subject && mayLand(*item)) {
            exchanges.append(item->exchanges.first());
        }
    }
    return exchanges;
}

QList<PressJournal::Entry> PressJournal::lastRunEntries(const QString& subject)
{
    load();
    QList<Entry> entries;
    for (const ItemPtr& item : std::as_const(m_items)) {
        if (item->lastRun && item->entry.subject == subject && mayLand(*item)) {
            entries.append(item->entry);
        }
    }
    return entries;
}

QList<PressJournal::Entry> PressJournal::lastRunWaiting(const QString& subject)
{
    load();
    QList<Entry> entries;
    const QString uid = currentUid();
    for (const ItemPtr& item : std::as_const(m_items)) {
        const Entry& e = item->entry;
        if (item->lastRun && item->waiting() && e.subject == subject && e.kind == Kind::Record &&
            !e.shown.isEmpty() && e.uid == uid) {
            entries.append(e);
        }
    }
    return entries;
}

bool PressJournal::settleLastRun(const QString& subject, const QString& print)
{
    load();
    if (subject.isEmpty() || print.isEmpty()) {
        return false;
    }
    bool settled = false;
    for (const ItemPtr& item : itemsTo(subject)) {
        if (item->lastRun && mayLand(*item) && item->entry.print == print &&
            item->entry.before != print) {
            item->entry.outcome = Outcome::Done;
            item->exchanges.first()->endHere(true);
            settled = true;
        }
    }
    return settled;
}

bool PressJournal::mustWaitForLastRun(const QString& subject)
{
    return !lastRunTo(subject).isEmpty() && !ReadBacks::find(subject);
}

PressJournal::Fate PressJournal::recordFate(const QString& subject, const QString& print,
                                            qint64* since)
{
    load();
    Fate fate = Fate::None;
    if (subject.isEmpty() || print.isEmpty()) {
        return fate;
    }
    const qint64 at = now();
    for (const ItemPtr& item : std::as_const(m_items)) {
        const Entry& e = item->entry;
        if (e.subject != subject || e.kind != Kind::Record || e.print != print || e.until <= at ||
            item->waiting()) {
            continue;
        }
        if (e.outcome == Outcome::Done) {
            fate = Fate::Made;
        } else if (fate == Fate::None &&
                   (e.outcome == Outcome::Lost || e.outcome == Outcome::Open)) {
            fate = Fate::Unknown;
        } else {
            continue;
        }
        if (since && (*since == 0 || e.sent < *since)) {
            *since = e.sent;
        }
    }
    return fate;
}

quint64 PressJournal::lastListedUnder(const QString& subject) const
{
    quint64 last = 0;
    for (auto it = m_lastListed.cbegin(); it != m_lastListed.cend(); ++it) {
        if (isUnder(subject, it.key())) {
            last = std::max(last, it.value());
        }
    }
    return last;
}

QList<PressJournal::Entry> PressJournal::entries()
{
    load();
    QList<Entry> entries;
    for (const ItemPtr& item : m_items) {
        entries.append(item->entry);
    }
    return entries;
}

void PressJournal::armBound()
{
    qint64 next = 0;
    for (const ItemPtr& item : std::as_const(m_items)) {
        const Entry& e = item->entry;
        const bool timed =
            mayLand(*item) || (e.kind == Kind::Record && !item->anyOpen()) || item->waiting();
        if (timed && e.until > 0 && (next == 0 || e.until < next)) {
            next = e.until;
        }
    }
    if (next == 0 || next == m_armedFor) {
        return;
    }
    m_armedFor = next;
    const std::weak_ptr<int> alive = m_alive;
    dispatchAfter(int(std::clamp<qint64>(next - now(), 0, 2 * boundMs())), [this, alive, next] {
        if (!alive.lock() || m_armedFor != next) {
            return;
        }
        m_armedFor = 0;
        endPassed(now());
    });
}

void PressJournal::endPassed(qint64 at)
{
    QList<std::shared_ptr<OpenExchange>> passed;
    QList<ItemPtr> gone;
    for (const ItemPtr& item : std::as_const(m_items)) {
        const Entry& e = item->entry;
        if (e.until > at) {
            continue;
        }
        if (item->lastRun && mayLand(*item)) {
            passed.append(item->exchanges.first());
        } else if (!item->anyOpen() && !e.again) {
            // A record known for its bound, or a press that waited for longer than anything
            // it waited for can last.
            gone.append(item);
        }
    }
    if (!gone.isEmpty()) {
        m_items.removeIf([&gone](const ItemPtr& item) { return gone.contains(item); });
        persist();
    }
    // Each end settles its item, which may send a marked press again.
    for (const std::shared_ptr<OpenExchange>& exchange : std::as_const(passed)) {
        exchange->endHere(false);
    }
    armBound();
}

void PressJournal::sendLatest(const QString& subject, SendNow sendNow, SendOptions options,
                              bool keepWhole, const QString& print)
{
    options.subject = subject;
    if (!print.isEmpty() && !openWith(subject, print).isEmpty()) {
        if (const std::shared_ptr<OpenExchange> replaced = m_latest.take(subject)) {
            replaced->withdraw();
        }
        return;
    }
    auto sent = std::make_shared<WriteExchanges>();
    WriteExchanges earlier = WriteExchanges::openTo(subject);
    if (mustWaitForLastRun(subject)) {
        earlier.join(WriteExchanges::lastRunTo(subject));
    }
    if (subject.isEmpty() || (!earlier.isOpen() && !m_latest.contains(subject))) {
        *sent = WriteExchanges::send([&] { sendNow(sent); }, options, print);
        return;
    }
    // Kept whole as it was made, to go when its turn comes, also after a quit.
    QList<RequestCapture::Request> requests;
    if (keepWhole) {
        RequestCapture keep(RequestCapture::Mode::Keep);
        sendNow(sent);
        requests = keep.takeRequests();
    }
    QList<QVariantMap> params;
    for (const RequestCapture::Request& request : std::as_const(requests)) {
        params.append(request.params);
    }
    if (const std::shared_ptr<OpenExchange> replaced = m_latest.take(subject)) {
        replaced->withdraw();
    }
    const std::shared_ptr<OpenExchange> placeholder = OpenExchange::placeholder();
    options.pressed = noteWaiting(subject, Kind::State, params, placeholder);
    m_latest.insert(subject, placeholder);
    const std::weak_ptr<int> alive = m_alive;
    earlier.whenEnded(nullptr, [this, alive, subject, placeholder, requests, options, sent,
                                keepWhole, print, sendNow = std::move(sendNow)] {
        if (!alive.lock() || m_latest.value(subject) != placeholder) {
            return;
        }
        m_latest.remove(subject);
        *sent = WriteExchanges::send(
            [&] {
                if (keepWhole) {
                    RequestCapture::send(requests, false);
                } else {
                    sendNow(sent);
                }
            },
            options, print);
        // It stood for this write while it waited; it ends as the write does.
        const WriteExchanges write = *sent;
        write.whenEnded(nullptr, [placeholder] { placeholder->markEnded(true); });
    });
}

bool PressJournal::isBusy(const QString& subject)
{
    return m_latest.contains(subject) || !open(subject).isEmpty() || mustWaitForLastRun(subject);
}
