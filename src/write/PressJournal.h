#pragma once
// The journal of this profile's presses, the one place that says what becomes of a write once
// it is pressed. Every write is noted here before it goes (what it writes to, whether it sets a
// thing's state, makes a record or deletes, what it sends, its place in the order pressed) and
// leaves only once its outcome is known and nothing older to the same thing can still land.
//  - Order: a service runs requests side by side, so a later press to a thing waits for this
//    run's earlier writes to it to end (open()); a press that waits stands here too, with its
//    requests, so that a press after it waits for it, and a quit does not lose it: it goes when
//    the program starts again (resume()).
//  - The last run: a write whose answer had not come when the program ended may still land
//    until its bound (the reply wait and the time a connection is kept for a late answer). It
//    stands apart (lastRunTo()): no connection of this run hears it.
//  - The newest press is what the service keeps: a state set while an older press to the same
//    thing may still land goes at once and is marked to go again. While such a pair is open
//    the thing is read about every 20 s (ReadBacks): when the service shows anything but the
//    newest press, that press goes again at once; and it goes once more when the older can no
//    longer land. The mark is kept in the profile, so it holds through any number of quits. A
//    thing no read can show (a password) is not pressed over an older press that may still
//    land: the press waits for it (mustWaitForLastRun()).
//  - A record is known by what it holds (the sender's print of it, pictures by their content):
//    each record press stays noted with its outcome until its bound, so that the same record
//    pressed again from any screen, from a form opened anew or after a restart, is asked about
//    or looked up rather than made twice (recordFate()).
// Main thread. Entries are kept for the signed-in account that pressed them.
#include "net/OpenExchange.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <limits>
#include <memory>

class PressJournal
{
public:
    // The journal of this process, made on first use.
    static PressJournal& shared();
    // The journal as the next run of the program finds it: only what the profile holds.
    static void restartForTesting();
    // An empty journal, in the profile too: a test against a new service starts so.
    static void forgetAllForTesting();

    enum class Kind {
        State,   // sets a thing (a list, a switch, a record's change, a password)
        Record,  // makes a record: sent twice, it makes two
        Removal, // deletes a thing
    };
    // How a write's sender takes a lost answer, and what it tells the journal (WriteExchanges).
    struct SendOptions {
        // It tells a lost answer itself, without the request layer's alert.
        bool tellsLostAnswer = false;
        // Its blocks take a late answer as a second call after the time-out's.
        bool takesLateAnswer = false;
        // What it writes (a record, a list, a setting), as openTo asks for it; none: nothing
        // waits for it but its own sender.
        QString subject;
        // It deletes what it writes.
        bool removes = false;
        // What it sends, as remembered over a restart (WriteFlow's record print, hashed): a read
        // that shows it after a restart tells it landed.
        QString recordPrint = {};
        // The same of what the form showed from the service before the press.
        QString recordBefore = {};
        // What the user sees of it while on its way (a chat text), shown so after a restart.
        QString shown = {};
        // What it does to the thing (PressJournal): a deletion is told by removes.
        Kind kind = Kind::State;
        // The press it goes for, where that waited in the journal first (noteWaiting).
        quint64 pressed = 0;
    };
    // One press as the profile keeps it.
    struct Entry {
        quint64 order = 0;
        QString uid;
        QString subject;
        Kind kind = Kind::State;
        qint64 sent = 0;  // ms since the epoch; 0: it waits for its turn
        qint64 until = 0; // ms since the epoch: its answer can come no later
        QString print;
        QString before;
        QString shown;
        // What its requests ask the thing to hold, in the terms its read gives (ReadBacks).
        QString asked;
        enum class Outcome { Open, Done, Refused, Lost };
        Outcome outcome = Outcome::Open;
        // It goes again once nothing older to its thing can land.
        bool again = false;
        // The requests as sent, for a state set to go again or a press that waited to go.
        QList<QVariantMap> requests;
    };
    // What is known of a record of the same content pressed before, within its bound.
    enum class Fate {
        None,    // nothing: it goes
        Made,    // the service answered that it made it
        Unknown, // its answer may still come or never came: it is looked up first
    };

    // How long after it was sent a write's answer may still come.
    static qint64 boundMs();
    // At most this many are kept; the oldest go first.
    static constexpr int kMaxEntries = 200;

    PressJournal();
    ~PressJournal();
    PressJournal(const PressJournal&) = delete;
    PressJournal& operator=(const PressJournal&) = delete;

    // Notes a write as it goes (WriteExchanges::send): its exchanges, listed under its subject
    // until each ends, and its requests as sent.
    void add(const SendOptions& write, const QList<std::shared_ptr<OpenExchange>>& exchanges,
             const QList<QVariantMap>& requests);
    // Notes a press that waits for its turn under placeholder (an open exchange that stands for
    // it, withdrawn when it does not go) with the requests it will send; answers its order,
    // for the Note it goes with (SendOptions::pressed). A record press that shows on its way
    // (shown, a chat text) is kept over a quit for its screen, which sends it in its turn
    // (lastRunWaiting()); print: what it sends, as its sender tells presses apart.
    quint64 noteWaiting(const QString& subject, Kind kind, const QList<QVariantMap>& requests,
                        const std::shared_ptr<OpenExchange>& placeholder, const QString& print = {},
                        const QString& shown = {});
    // What the sender made of a write's answer, on its exchanges (OpenExchange::setVerdict).
    void noteVerdict(const std::shared_ptr<OpenExchange>& exchange);

    // The open exchanges of this run's writes to subject.
    QList<std::shared_ptr<OpenExchange>> open(const QString& subject);
    // The same for the writes to subject and to every thing under it ("activity:5" holds
    // "activity:5:like").
    QList<std::shared_ptr<OpenExchange>> openUnder(const QString& subject);
    // The open exchanges of this run's writes to subject that send print (OpenExchange::print).
    QList<std::shared_ptr<OpenExchange>> openWith(const QString& subject, const QString& print);
    // Some open write of this run to subject deletes it (besides: a press's own stand-in).
    bool isRemoving(const QString& subject, const std::shared_ptr<OpenExchange>& besides = nullptr);

    // The writes of the last run to subject that may still land, each as an exchange that ends
    // when it can no longer land.
    QList<std::shared_ptr<OpenExchange>> lastRunTo(const QString& subject);
    // The same, as the profile keeps them.
    QList<Entry> lastRunEntries(const QString& subject);
    // The record presses to subject that waited for their turn when the last run ended and
    // that their screen shows on its way (noteWaiting's shown), oldest first: never sent, each
    // goes from its screen, as the press of that order.
    QList<Entry> lastRunWaiting(const QString& subject);
    // What the service shows of subject (just read, as print) is what a write of the last run
    // sent: it landed; unless it sent what the service showed before it, which a read cannot
    // tell from its not having landed. True when one did.
    bool settleLastRun(const QString& subject, const QString& print);
    // A press to subject must wait for the last run's writes to it: one of them may still land
    // and no read of the thing can show whether it did, so the press would be told done while
    // the older one can still undo it.
    bool mustWaitForLastRun(const QString& subject);

    // What is known of a record press of print listed under subject within its bound (this run
    // or the last); since: when the first of them went out.
    Fate recordFate(const QString& subject, const QString& print, qint64* since = nullptr);

    // A state set with no form of its own (a switch, the identity in use, the map's terminal
    // choice): sent now, or, while an earlier write to the same thing is open (or one of the
    // last run must be waited for), kept whole and sent once they have ended. A newer one
    // replaces the one that waits: only the last is what the user wants kept. sendNow sends the
    // write's requests; sent holds its exchanges once they are made, for its answer block.
    // Kept whole (its requests taken as made), a set that waits goes after a quit too; one that
    // sends more than requests of the service's protocol (an upload) is kept as sendNow, with
    // its screen's run. print tells sets apart (OpenExchange::print): the set on its way made
    // again is the latest, and nothing more goes.
    using SendNow = std::function<void(const std::shared_ptr<class WriteExchanges>& sent)>;
    void sendLatest(const QString& subject, SendNow sendNow, SendOptions options,
                    bool keepWhole = true, const QString& print = {});
    // A write to subject is open, or waits to go, or a press to it would wait for the last run
    // (mustWaitForLastRun).
    bool isBusy(const QString& subject);

    // Writes are counted as they are listed: the count at the last one to subject or a thing
    // under it (0: none yet), and the count now. A read asked at count n is older than every
    // write listed after it.
    quint64 lastListedUnder(const QString& subject) const;
    quint64 listedCount() const { return m_listed; }

    // The program has started (the session restored): presses that waited when it last ended
    // go, marked ones are read and go again as their rules say. Asked once; later calls do
    // nothing.
    void resume();

    // The journal as the profile holds it now, oldest first.
    QList<Entry> entries();

    // Ends the last run's writes still open as though their bound had passed now.
    void endLastRunForTesting() { endPassed(std::numeric_limits<qint64>::max()); }
    // How often a thing with an open pair is read (20 s).
    static void setReadIntervalForTesting(int ms);
    static int readIntervalMs();

private:
    struct Item;
    using ItemPtr = std::shared_ptr<Item>;

    static bool isUnder(const QString& subject, const QString& key);
    static QString currentUid();
    void load();
    void persist();
    ItemPtr itemOf(quint64 order) const;
    QList<ItemPtr> itemsTo(const QString& subject) const;
    void follow(const ItemPtr& item, const std::shared_ptr<OpenExchange>& exchange);
    // An item's exchanges ended, or its bound passed: it leaves, or stays for its rules.
    void settle(const ItemPtr& item);
    // The item of the last run, or of this run, may still land.
    bool mayLand(const Item& item) const;
    // Some press to subject older than order may still land.
    bool olderMayLand(const QString& subject, quint64 order) const;
    // The newest state press to subject, when it is marked to go again.
    ItemPtr markedNewest(const QString& subject) const;
    void sendAgain(const ItemPtr& item);
    void sendWaiting(const ItemPtr& item);
    // Reads the things whose newest press waits for an older one, and sends it again where the
    // service shows something else.
    void readPairs();
    void armReads();
    void armBound();
    void endPassed(qint64 now);
    void forget(const ItemPtr& item);

    QList<ItemPtr> m_items; // oldest first
    quint64 m_nextOrder = 1;
    QHash<QString, quint64> m_lastListed;
    quint64 m_listed = 0;
    bool m_loaded = false;
    bool m_resumed = false;
    qint64 m_armedFor = 0;
    bool m_readsArmed = false;
    // The things being read, and since when: a read whose request was cancelled never answers.
    QHash<QString, qint64> m_reading;
    // The state set that waits for its turn, by what it sets (sendLatest).
    QHash<QString, std::shared_ptr<OpenExchange>> m_latest;
    // Timers and watchers of a journal that has gone do nothing.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
