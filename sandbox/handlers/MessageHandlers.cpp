/*
 * Keeps the chats in memory and answers three requests: a page of a conversation, a new message,
 * and one message by id. All messages stand in one growing list, and the indexes by id and by pair
 * of people hold positions in it, so add() is the single way in. Seeded and sent messages both
 * pass through add(), which also tells the shared ConversationLog; page() and send() then set the
 * unread marks there. messageHandlers() feeds the log from the seed at once but builds the
 * MessageStore on the first request.
 */
#include "sandbox/handlers/MessageHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/ConversationLog.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace sandbox
{

namespace
{

// The types follow send(): 0 a teacher, 1 a parent, 2 a student. A child id of 0 means no child is
// concerned. The id stays 0 until add() gives one, and pic without a value keeps "picurls" out of
// the reply.
struct StoredMessage {
    qint64 id = 0;
    qint64 uidSend = 0;
    int sendType = 0;
    qint64 childSend = 0;
    qint64 uidGet = 0;
    int getType = 0;
    qint64 childGet = 0;
    QDateTime time;
    QString text;
    std::optional<QString> pic;
};

// Compared as exact text and only when older messages are asked for; the same moment written
// differently is an ordinary bound.
constexpr const char* kOpeningBound = "2020-08-31 12:11:22";

// The same key for both directions: pairKey(7, 3) and pairKey(3, 7) are both 7 * 2^32 + 3. Keys
// stay distinct only while ids lie from 0 to 2^32 - 1.
quint64 pairKey(qint64 a, qint64 b)
{
    const auto lo = quint64(std::min(a, b));
    const auto hi = quint64(std::max(a, b));
    return (hi << 32) | lo;
}

// Milliseconds are kept so that a client can send a message's time back as a bound; parseBound()
// reads this form.
QString serverTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// A page bound as clients send it: "yyyy-MM-dd HH:mm:ss" (or with "T"), optionally "." and
// decimal digits of a second.
std::optional<QDateTime> parseBound(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2})[T ](\d{2}:\d{2}:\d{2})(?:\.(\d*))?$)"));
    const auto match = form.match(text.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QDateTime time = QDateTime::fromString(match.captured(1) + QLatin1Char(' ') + match.captured(2),
                                           QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The pattern checks only the shape; a thirteenth month gets this far and is turned away here.
    if (!time.isValid()) {
        return std::nullopt;
    }
    const QString digits = match.captured(3);
    if (!digits.isEmpty()) {
        // The digits are a decimal fraction, not a count of milliseconds: ".5" adds 500 ms and
        // ".1234567" adds 123. Rounding can reach the next second, as ".9996" adds 1000.
        const double fraction = QStringLiteral("0.%1").arg(digits).toDouble();
        time = time.addMSecs(qint64(std::llround(fraction * 1000)));
    }
    return time;
}

// Parts that are not positive numbers are dropped without an error: "12, x,0,15" gives 12 and 15.
// Duplicates stay, so a receiver named twice gets two messages.
QList<qint64> idList(const QString& text)
{
    QList<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && id > 0) {
            ids.append(id);
        }
    }
    return ids;
}

class MessageStore
{
public:
    MessageStore(std::shared_ptr<SeedData> seed, std::shared_ptr<ConversationLog> log)
        : m_seed(std::move(seed)), m_log(std::move(log))
    {
        load();
    }

    QVariantMap page(const QVariantMap& context) const
    {
        // The reader is the request's "uid_get", the other side its "uid_send".
        const qint64 reader = idOf(context, "uid_get");
        const qint64 other = idOf(context, "uid_send");
        // A missing or negative size becomes 0, which gives an empty page.
        const int size = std::max(0, context.value("pagesize").toInt());
        const bool older = context.value("isforward").toInt() == 1;
        const QString boundText = context.value("begintime").toString();
        // Clients open a chat asking for what is older than this fixed time; the service
        // answers with the latest page.
        const std::optional<QDateTime> bound =
            older && boundText == QLatin1String(kOpeningBound)
                ? std::optional<QDateTime>(m_seed->now().addYears(100))
                : parseBound(boundText);
        QMutexLocker lock(&m_mutex);
        const QList<int> all = m_byPair.value(pairKey(reader, other));
        QList<int> chosen;
        // A bound that cannot be read gives no rows rather than an error.
        if (bound && size > 0) {
            if (older) {
                // Walks back from the newest and prepends, so the page holds the messages nearest
                // the bound yet reads oldest first. With 50 messages and a size of 20, the opening
                // page is numbers 31 to 50.
                for (auto it = all.crbegin(); it != all.crend() && chosen.size() < size; ++it) {
                    // Strict here and in the other direction, so the message whose time serves as
                    // the bound is not sent again.
                    if (m_messages[*it].time < *bound) {
                        chosen.prepend(*it);
                    }
                }
            } else {
                // Forward, the first messages after the bound are taken, not the newest, so a
                // client can go on page by page without a gap.
                for (int index : all) {
                    if (chosen.size() >= size) {
                        break;
                    }
                    if (m_messages[index].time > *bound) {
                        chosen.append(index);
                    }
                }
            }
        }
        QVariantList rows;
        for (int index : chosen) {
            rows.append(row(m_messages[index], reader));
        }
        // The reader has now seen the conversation: the list stops marking it unread.
        m_log->setUnread(reader, other, false);
        // "count" is the number of rows on this page, not the length of the conversation.
        return {{"count", rows.size()}, {"pageindex", 0}, {"messageGetDetialEntityResult", rows}};
    }

    // Stores one message per receiver and answers the id of the first, or 0 when nothing was
    // stored; ids start at 1, so 0 cannot be a message.
    QVariantMap send(const QVariantMap& context)
    {
        const qint64 from = idOf(context, "uid");
        const QString text = context.value("context").toString();
        const QString pic = context.value("picurls").toString();
        // Trimming is for the test only: the text is stored with its spaces.
        if (from <= 0 || (text.trimmed().isEmpty() && pic.isEmpty())) {
            return res(0);
        }
        struct Receiver {
            qint64 uid;
            int type;
            qint64 child;
        };
        QList<Receiver> receivers;
        const qint64 receiverChild = idOf(context, "receiver_child_id");
        const QList<qint64> parents = idList(context.value("uids_genearch").toString());
        for (qint64 parent : parents) {
            qint64 child = receiverChild;
            // The request names one child, which can fit only a single parent. With several
            // parents, or a child id of 0 or 1, each parent gets the first of its own children, or
            // 0 if it has none or is unknown.
            if (parents.size() > 1 || child <= 1) {
                const std::optional<SeedParent> p = m_seed->parent(parent);
                child = p && !p->childUids.isEmpty() ? p->childUids.first() : 0;
            }
            receivers.append({parent, 1, child});
        }
        for (qint64 teacher : idList(context.value("uids_teacher").toString())) {
            receivers.append({teacher, 0, 0});
        }
        for (qint64 student : idList(context.value("uids_student").toString())) {
            receivers.append({student, 2, 0});
        }
        if (receivers.isEmpty()) {
            return res(0);
        }
        // Held over the whole loop, so the messages of one send get consecutive ids and no other
        // send comes between them.
        QMutexLocker lock(&m_mutex);
        qint64 first = 0;
        for (const Receiver& r : receivers) {
            StoredMessage m;
            m.uidSend = from;
            m.sendType = context.value("sender_type").toInt();
            m.childSend = idOf(context, "sender_child_id");
            m.uidGet = r.uid;
            m.getType = r.type;
            m.childGet = r.child;
            // Has to be asked anew for each receiver, after the previous add() has moved m_latest:
            // with the clock still, three receivers get times one millisecond apart.
            m.time = nextTime();
            // A picture displaces the text: when both are sent, only the picture is kept.
            m.text = pic.isEmpty() ? text : QString();
            if (!pic.isEmpty()) {
                m.pic = pic + QLatin1Char(',');
            }
            add(std::move(m));
            m_log->setUnread(r.uid, from, true);
            m_log->setUnread(from, r.uid, false); // the sender has seen what it wrote
            if (first == 0) {
                // Read from the list because add() sets the id on its own copy, and m has been
                // moved from.
                first = m_messages.last().id;
            }
        }
        return res(first);
    }

    QVariantMap message(const QVariantMap& context) const
    {
        const qint64 id = idOf(context, "mes_id");
        QMutexLocker lock(&m_mutex);
        const int index = m_byId.value(id, -1);
        // An unknown id gives an empty reply. Unlike page(), a lookup leaves the unread mark as it
        // is.
        if (index < 0) {
            return {};
        }
        const StoredMessage& m = m_messages[index];
        QVariantMap reply = row(m, m.uidGet);
        // Read by its receiver: the name is the sender's.
        reply.insert("to_name", nameOf(m.uidSend));
        return reply;
    }

private:
    // Runs in the constructor, before another thread can reach the store, so add() needs no lock
    // here.
    void load()
    {
        // The subject teachers, who teach every class, write to parents too.
        for (const QJsonValue& v :
             SeedFiles::load(QStringLiteral("contacts")).value("subjectTeachers").toArray()) {
            const QJsonObject t = v.toObject();
            m_subjectTeachers.insert(t.value("uid").toInteger(), t.value("realName").toString());
        }
        const QJsonObject file = SeedFiles::load(QStringLiteral("messages"));
        const QDateTime now = m_seed->now();
        const QString picture = file.value("picture").toString();
        QList<StoredMessage> seeded;
        for (const QJsonValue& value : file.value("messages").toArray()) {
            const QJsonObject o = value.toObject();
            StoredMessage m;
            m.uidSend = o.value("from").toInteger();
            m.sendType = o.value("fromType").toInt();
            m.childSend = o.value("fromChild").toInteger();
            m.uidGet = o.value("to").toInteger();
            m.getType = o.value("toType").toInt();
            m.childGet = o.value("toChild").toInteger();
            // The extra milliseconds, 0, 13, 26 and so on by place in the file, part messages
            // written for the same minute. Equal times at a page's edge would lose a message, as
            // page() compares strictly.
            m.time = now.addSecs(-60 * o.value("minutesAgo").toInteger())
                         .addMSecs(seeded.size() * 13 % 1000);
            m.text = o.value("text").toString();
            if (o.value("pic").toBool()) {
                m.pic = picture;
            }
            seeded.append(std::move(m));
        }
        // The written messages come first, so their ids stay small and fixed: pushes name them.
        addInTimeOrder(seeded);
        // The elements have been moved from but are still in the list; without clearing, their
        // remains would be added again.
        seeded.clear();
        const QJsonObject g = file.value("generated").toObject();
        const qint64 teacher = g.value("teacher").toInteger();
        const qint64 parent = g.value("parent").toInteger();
        const qint64 child = g.value("parentChild").toInteger();
        const QJsonArray teacherTexts = g.value("teacherTexts").toArray();
        const QJsonArray parentTexts = g.value("parentTexts").toArray();
        const int count = g.value("count").toInt();
        const qint64 step = g.value("stepMinutes").toInteger();
        const qint64 start = g.value("startMinutesAgo").toInteger();
        // Empty text lists end the loop at once, as the modulus by texts.size() below would divide
        // by zero.
        for (int i = 0; i < count && !teacherTexts.isEmpty() && !parentTexts.isEmpty(); ++i) {
            // i counts back from the newest message.
            const bool fromTeacher = i % 2 == 0;
            StoredMessage m;
            m.uidSend = fromTeacher ? teacher : parent;
            m.sendType = fromTeacher ? 0 : 1;
            m.childSend = fromTeacher ? 0 : child;
            m.uidGet = fromTeacher ? parent : teacher;
            m.getType = fromTeacher ? 1 : 0;
            m.childGet = fromTeacher ? child : 0;
            // With start 10, step 3 and count 5, i = 0 lies 10 minutes back and is labelled 5, i =
            // 4 lies 22 minutes back and is labelled 1. The labels thus rise with time although i
            // runs backwards.
            m.time = now.addSecs(-60 * (start + step * i)).addMSecs((i * 37) % 1000);
            const QJsonArray& texts = fromTeacher ? teacherTexts : parentTexts;
            m.text = QStringLiteral("%1（第%2条）")
                         .arg(texts.at((i / 2) % texts.size()).toString())
                         .arg(count - i);
            seeded.append(std::move(m));
        }
        // If the same pair also has written messages, those stand before the generated ones in its
        // list whatever their times, since add() only appends.
        addInTimeOrder(seeded);
    }

    // Each conversation's list stays sorted when the messages of one pair come in time order.
    void addInTimeOrder(QList<StoredMessage>& messages)
    {
        std::stable_sort(
            messages.begin(), messages.end(),
            [](const StoredMessage& a, const StoredMessage& b) { return a.time < b.time; });
        for (StoredMessage& m : messages) {
            add(std::move(m));
        }
    }

    // Seeded or written, a message makes its conversation's time in the conversation list.
    void add(StoredMessage m)
    {
        // The log is told first, while m is whole; the move into the list comes last.
        m_log->note({m.uidSend, m.sendType, m.childSend}, {m.uidGet, m.getType, m.childGet},
                    m.time);
        m.id = m_nextId++;
        if (!m_latest.isValid() || m_latest < m.time) {
            m_latest = m.time;
        }
        // The size before the append is the new message's position. Positions stay valid as the
        // list grows, where pointers would not, and they rely on nothing being removed or
        // reordered.
        m_byId.insert(m.id, int(m_messages.size()));
        m_byPair[pairKey(m.uidSend, m.uidGet)].append(int(m_messages.size()));
        m_messages.append(std::move(m));
    }

    // Now, or just after the latest message when the clock has not moved on since.
    QDateTime nextTime() const
    {
        QDateTime now = m_seed->now();
        // m_latest spans all conversations, so a new message is later than everything stored and
        // appending keeps each pair's list in order. Call it with m_mutex held.
        if (m_latest.isValid() && now <= m_latest) {
            now = m_latest.addMSecs(1);
        }
        return now;
    }

    // The same message looks different from each side. Number 12 from 7 to 9, read by 9, has
    // "get_id" 12, "send_id" 0 and the name of 7 in "to_name"; read by 7 it is the other way
    // round.
    QVariantMap row(const StoredMessage& m, qint64 reader) const
    {
        QVariantMap r{{"source", 1},
                      {"uid_get", m.uidGet},
                      {"get_type", m.getType},
                      {"send_type", m.sendType},
                      {"uid_send", m.uidSend},
                      // The message's id on the reader's side of it.
                      {"send_id", m.uidSend == reader ? m.id : 0},
                      {"get_id", m.uidGet == reader ? m.id : 0},
                      {"need_update", 0},
                      {"needpager_update", 0},
                      {"sestatusnd_id", 0},
                      {"sendtime", serverTime(m.time)},
                      {"context", m.text},
                      {"img", QString()},
                      {"img_thumbnail", QString()},
                      {"to_name", nameOf(m.uidSend == reader ? m.uidGet : m.uidSend)},
                      {"uid_child_get", QString::number(m.childGet)},
                      {"uid_child_send", QString::number(m.childSend)}};
        if (m.pic) {
            r.insert("picurls", *m.pic);
        }
        if (m.getType == 1) {
            r.insert("get_gen_id", m.uidGet);
        }
        if (m.sendType == 1) {
            r.insert("send_gen_id", m.uidSend);
        }
        return r;
    }

    // The first source that knows the uid wins, accounts before teachers before parents. A uid
    // found nowhere gives an empty name.
    QString nameOf(qint64 uid) const
    {
        if (const auto account = m_seed->accountById(uid)) {
            return account->realName;
        }
        if (const auto teacher = m_seed->teacher(uid)) {
            return teacher->realName;
        }
        if (const auto parent = m_seed->parent(uid)) {
            return parent->realName;
        }
        return m_subjectTeachers.value(uid);
    }

    std::shared_ptr<SeedData> m_seed;
    std::shared_ptr<ConversationLog> m_log;
    // Mutable because page() and message() are const yet have to lock. The log is called with it
    // held, so the log must not call back into the store.
    mutable QMutex m_mutex;
    QList<StoredMessage> m_messages;
    QHash<qint64, QString> m_subjectTeachers;
    QHash<qint64, int> m_byId;
    QHash<quint64, QList<int>> m_byPair;
    qint64 m_nextId = 1;
    QDateTime m_latest;
};

} // namespace

HandlerTable messageHandlers(const std::shared_ptr<SeedData>& seed,
                             const std::shared_ptr<ConversationLog>& log)
{
    // Loaded on first use: most sandbox users never open a chat.
    struct Lazy {
        QMutex mutex;
        std::unique_ptr<MessageStore> store;
    };
    // Shared by the three handlers, so a sent message shows up in later pages. The pointer also
    // keeps the mutex, which cannot be copied, in one place.
    auto lazy = std::make_shared<Lazy>();
    // The conversation list shows each conversation's last message before any chat is opened:
    // the seed's latest times go into the log now, without loading the store.
    {
        const QJsonObject file = SeedFiles::load(QStringLiteral("messages"));
        const QDateTime now = seed->now();
        for (const QJsonValue& value : file.value("messages").toArray()) {
            const QJsonObject o = value.toObject();
            // Entries are noted in file order, so an older time can follow a newer one, and load()
            // notes the same conversations again when the store is built.
            log->note({o.value("from").toInteger(), o.value("fromType").toInt(),
                       o.value("fromChild").toInteger()},
                      {o.value("to").toInteger(), o.value("toType").toInt(),
                       o.value("toChild").toInteger()},
                      now.addSecs(-60 * o.value("minutesAgo").toInteger()));
        }
        const QJsonObject g = file.value("generated").toObject();
        if (g.value("count").toInt() > 0) {
            // The newest generated message is the teacher's (see load()).
            log->note({g.value("teacher").toInteger(), 0, 0},
                      {g.value("parent").toInteger(), 1, g.value("parentChild").toInteger()},
                      now.addSecs(-60 * g.value("startMinutesAgo").toInteger()));
        }
    }
    auto store = [lazy, seed, log]() -> MessageStore& {
        // This lock covers only the building, so two first requests cannot make two stores. The
        // reference returned outlives it because the store is never replaced; from there on the
        // store's own mutex takes over.
        QMutexLocker lock(&lazy->mutex);
        if (!lazy->store) {
            lazy->store = std::make_unique<MessageStore>(seed, log);
        }
        return *lazy->store;
    };
    return {
        {12, 2, [store](const QVariantMap& r) { return store().page(contextOf(r)); }},
        {12, 5, [store](const QVariantMap& r) { return store().send(contextOf(r)); }},
        {12, 6, [store](const QVariantMap& r) { return store().message(contextOf(r)); }},
    };
}

} // namespace sandbox
