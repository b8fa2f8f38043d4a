/*
 * Serves the command pairs 10/1 to 10/11 from one in-memory store of notices and, when asked,
 * feeds the unread counter from the same store. Each notice is held once, keyed by id, while every
 * account has its own list of receipts saying which received notices it still has and which it has
 * read. A handler parses the request's context, takes the store's mutex, lets the lookup helpers
 * find the receipts or own notices, and builds the reply before the lock ends. A notice counts as
 * somebody's own through its sender uid, and received ones carry 0 there, so a zero uid must never
 * match as an owner. Paging relies on ids that grow with time in both lists.
 */
#include "sandbox/handlers/NoticeHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/UnreadCounts.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QSet>
#include <algorithm>

namespace sandbox
{

namespace
{

// Received and own notices share one id-keyed hash, so the two ranges must not meet: up to 2000
// received notices fit (5001 to 7000) before the own ones begin at 7001.
constexpr qint64 kFirstReceivedId = 5001;
constexpr qint64 kFirstOwnId = 7001;

// One record serves both received and own notices. The defaults matter for seeded ones: they are
// approved, addressed to parents and sent without a text message unless the seeding code sets
// otherwise, whereas write() overwrites the review state, the recipient kinds and the sms value.
struct Notice {
    qint64 id = 0;
    qint64 senderUid = 0; // 0: a teacher of the school without an account
    QString senderName;
    QString title;
    QString text;
    QString planTime; // server time text
    QStringList pictures;
    QStringList thumbnails;
    QString reviewState = QStringLiteral("1"); // own notices: 0 pending, 1 approved, 2 refused
    QString classIds;
    QString classNames;
    QString groupIds;
    // Who in its classes it goes to: "genearch" (parents), "student", "teacher", joined by ",".
    QString recipientKinds = QStringLiteral("genearch");
    int sms = 0;
};

// One account's copy of a received notice.
struct Receipt {
    // Holds an id, not a pointer, because the notice itself is shared by all accounts. Deleting a
    // received notice removes this entry alone.
    qint64 noticeId = 0;
    bool read = false;
};

// Picture addresses are made per reply: the HTTP side's port is known only once it listens.
QString pictureUrl(const QString& base, const QString& name)
{
    // A name that already begins with "http" is a full address and stays as it is; this covers
    // pictures a client sent that way in a publish or change. Seeded names begin with "/", so they
    // join the base without a separator.
    return name.startsWith(QLatin1String("http")) ? name : base + name;
}

// Each address is followed by a comma, the last one too: with base B, "/a.png" and "/b.png" give
// "B/a.png,B/b.png,". No names give an empty text. write() skips empty parts when it splits such a
// list, so the trailing comma adds no picture there.
QString joinUrls(const QString& base, const QStringList& names)
{
    QString text;
    for (const QString& name : names) {
        text += pictureUrl(base, name) + QLatin1Char(',');
    }
    return text;
}

// Public methods lock mutex_ themselves, and private helpers that touch the shared containers
// expect it held. QMutex is not recursive by default, so a public method must not call another one
// while it holds the lock.
class NoticeStore
{
public:
    explicit NoticeStore(const std::shared_ptr<SeedData>& seed) : seed_(seed)
    {
        // Without rows the store stays empty but usable: lists are empty and publishing starts at
        // the first own id. Returning early also keeps the modulo and division by rows.size() in
        // fill from dividing by zero.
        const QJsonObject file = SeedFiles::load(QStringLiteral("notices"));
        const QJsonArray rows = file.value(QLatin1String("rows")).toArray();
        if (rows.isEmpty()) {
            return;
        }
        // Taken once, so that all seeded times are offsets from the same moment and a received
        // notice and its own counterpart get equal times.
        const QDateTime now = seed_->now();
        const QList<SeedTeacher> teachers = seed->teachers();
        const QList<SeedClass> classes = seed->classes();
        const int received = file.value(QLatin1String("received")).toInt();
        unreadAmongNewest_ = file.value(QLatin1String("unreadAmongNewest")).toInt();
        // Runs on across all calls of fill instead of restarting per notice, so no two seeded
        // notices use the same picture number.
        int picture = 1;
        // Everything but the id, the sender and the review state follows from the slot i, so
        // filling the same slot twice gives the same title, text, time and class. The rows are
        // reused in rounds: with 4 rows, slot 5 takes row 1 in round 1 and its title gets the
        // suffix for 2.
        auto fill = [&](Notice& n, int i) {
            const QJsonObject row = rows.at(i % rows.size()).toObject();
            const int round = i / int(rows.size());
            n.title = row.value(QLatin1String("title")).toString();
            if (round > 0) {
                n.title += QStringLiteral("（%1）").arg(round + 1);
            }
            n.text = row.value(QLatin1String("text")).toString();
            // Newest first: each older notice half a day and some minutes earlier.
            n.planTime =
                now.addSecs(-qint64(i) * (12 * 3600 + 17 * 60) - 600).toString(kIsoTimeFormat);
            for (int p = 0; p < row.value(QLatin1String("pictures")).toInt(); ++p, ++picture) {
                n.pictures << QStringLiteral("/images/notice/%1.png").arg(picture);
                n.thumbnails << QStringLiteral("/images/notice/%1_thumb.png").arg(picture);
            }
            if (!classes.isEmpty()) {
                const SeedClass& c = classes.at(i % classes.size());
                n.classIds = QString::number(c.id) + QLatin1Char(',');
                const auto grade = seed->grade(c.gradeId);
                n.classNames = (grade ? grade->name : QString()) + c.name;
            }
        };
        // An own sender's notices reach the school as received notices too (the same title,
        // text and time): those are shown from that sender, never from another teacher.
        const QJsonArray ownSenders = file.value(QLatin1String("ownSenders")).toArray();
        const int perSender = file.value(QLatin1String("ownPerSender")).toInt();
        // The newest slots, 0 to 2, are left to other senders. With 4 notices per sender, the
        // first sender takes slots 3 to 6 and the second 7 to 10.
        constexpr int kFirstOwnSlot = 3;
        // Each own sender has a run of slots of its own.
        const auto ownSlot = [perSender](qsizetype sender, int i) {
            return int(kFirstOwnSlot + sender * perSender + i);
        };
        // Must be filled before the received notices are made, as that loop looks up each slot's
        // sender here. A slot at or past the received count is simply never asked for. A sender
        // without an account leaves its run of slots to the ordinary teachers.
        QHash<int, QString> senderOfSlot;
        for (qsizetype k = 0; k < ownSenders.size(); ++k) {
            if (const auto account = seed->account(ownSenders.at(k).toString())) {
                for (int i = 0; i < perSender; ++i) {
                    senderOfSlot.insert(ownSlot(k, i), account->realName);
                }
            }
        }
        for (int i = 0; i < received; ++i) {
            // senderUid stays 0 here, even in a slot of an own sender: only the name is shown.
            // That keeps ownOf(), remove() and write() from treating the school's copy as that
            // teacher's own notice.
            Notice n;
            // Ids (the paging key) grow with time: the newest notice has the highest.
            n.id = kFirstReceivedId + (received - 1 - i);
            fill(n, i);
            if (senderOfSlot.contains(i)) {
                n.senderName = senderOfSlot.value(i);
            } else if (!teachers.isEmpty()) {
                n.senderName = teachers.at(i % teachers.size()).realName;
            }
            // Collected in slot order, which gives the newest-first order that receiptsOf() copies
            // and receivedPage() depends on. With 10 received notices the ids run from 5010 down
            // to 5001.
            receivedIds_ << n.id;
            notices_.insert(n.id, n);
        }
        QStringList reviewStates;
        for (const QJsonValue& v : file.value(QLatin1String("ownReviewStates")).toArray()) {
            reviewStates << v.toString();
        }
        qint64 nextId = kFirstOwnId;
        // Counts k over unknown senders too, so the slots match those in senderOfSlot; the ids,
        // however, advance only for senders that have an account.
        for (qsizetype k = 0; k < ownSenders.size(); ++k) {
            const auto account = seed->account(ownSenders.at(k).toString());
            if (!account) {
                continue;
            }
            for (int i = 0; i < perSender; ++i) {
                Notice n;
                // Within a sender's block the newest notice gets the highest id, as paging needs:
                // with 4 per sender the first block runs from 7004 down to 7001, the next from
                // 7008 down to 7005.
                n.id = nextId + (perSender - 1 - i);
                fill(n, ownSlot(k, i));
                n.senderUid = account->userId;
                n.senderName = account->realName;
                // The states are dealt out in turn, starting again when they run out. With an
                // empty list the default "1" stands, so all seeded own notices are approved.
                if (!reviewStates.isEmpty()) {
                    n.reviewState = reviewStates.at(i % reviewStates.size());
                }
                notices_.insert(n.id, n);
            }
            nextId += perSender;
        }
        // Points past the last seeded block, so the first published notice gets a fresh id that is
        // also the highest of the own ones and heads its sender's list.
        nextId_ = nextId;
    }

    // The received notices the account has not opened yet.
    int unreadCount(qint64 uid)
    {
        QMutexLocker lock(&mutex_);
        // An account that has not asked for anything yet gets its receipts made here, so the count
        // is right before the first page is fetched.
        const QList<Receipt>& receipts = receiptsOf(uid);
        return int(std::count_if(receipts.cbegin(), receipts.cend(),
                                 [](const Receipt& r) { return !r.read; }));
    }

    // 10/1: a page of the account's received notices, newest first; status 0 unread, 1 read,
    // anything else all.
    QVariantMap receivedPage(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        // A missing status converts to 0 and therefore asks for unread notices, not for all.
        const int status = c.value(QStringLiteral("status")).toInt();
        // The cursor is the sortid of the last row the client has, and just smaller ids follow; 0
        // or a missing one starts at the newest. With ids 5010 to 5001 and size 3, the first page
        // ends at 5008 and the next, with cursor 5008, starts at 5007. Deletions between two pages
        // thus shift nothing.
        const qint64 cursor = idOf(c, "sortid");
        const int size = pageSizeOf(c);
        QMutexLocker lock(&mutex_);
        QVariantList rows;
        for (const Receipt& r : receiptsOf(uid)) {
            if (rows.size() >= size) {
                break;
            }
            if ((cursor > 0 && r.noticeId >= cursor) || (status == 0 && r.read) ||
                (status == 1 && !r.read)) {
                continue;
            }
            // The lookup finds an entry because received notices are not erased from notices_;
            // otherwise operator[] would insert an empty notice for the missing id.
            const Notice& n = notices_[r.noticeId];
            rows.append(
                QVariantMap{{QStringLiteral("id"), n.id},
                            {QStringLiteral("sortid"), QString::number(n.id)},
                            {QStringLiteral("send_name"), n.senderName},
                            {QStringLiteral("message_type_name"), n.title},
                            {QStringLiteral("status"), r.read ? "1" : "0"},
                            {QStringLiteral("get_date"), n.planTime},
                            {QStringLiteral("hasimage"), n.pictures.isEmpty() ? "0" : "1"}});
        }
        return listContext(rows);
    }

    // 10/9: a page of the account's own notices, newest first.
    QVariantMap ownPage(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        const qint64 cursor = idOf(c, "sortid");
        const int size = pageSizeOf(c);
        QMutexLocker lock(&mutex_);
        QVariantList rows;
        // ownOf() yields pointers into notices_, so the lock must last until the rows are built.
        for (const Notice* n : ownOf(uid)) {
            if (rows.size() >= size) {
                break;
            }
            if (cursor > 0 && n->id >= cursor) {
                continue;
            }
            rows.append(
                QVariantMap{{QStringLiteral("id"), n->id},
                            {QStringLiteral("sortid"), QString::number(n->id)},
                            {QStringLiteral("send_name"), n->senderName},
                            {QStringLiteral("message_type_name"), n->title},
                            {QStringLiteral("status_name"), n->reviewState},
                            {QStringLiteral("plan_time"), n->planTime},
                            {QStringLiteral("hasimage"), n->pictures.isEmpty() ? "0" : "1"}});
        }
        return listContext(rows);
    }

    // 10/10: received (mes_type 1) or own (0) notices whose title holds the text.
    QVariantMap search(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        const QString title = c.value(QStringLiteral("title")).toString().trimmed();
        // A missing mes_type converts to 0 and searches the account's own notices.
        const bool own = c.value(QStringLiteral("mes_type")).toInt() == 0;
        QMutexLocker lock(&mutex_);
        QVariantList list;
        auto add = [&](const Notice& n, const QString& status) {
            // An empty or blank title matches every notice, and the result is not paged.
            if (!title.isEmpty() && !n.title.contains(title, Qt::CaseInsensitive)) {
                return;
            }
            list.append(QVariantMap{{QStringLiteral("id"), n.id},
                                    {QStringLiteral("title"), n.title},
                                    {QStringLiteral("send_name"), n.senderName},
                                    {QStringLiteral("pic_mes"), n.pictures.isEmpty() ? "0" : "1"},
                                    {QStringLiteral("status"), status},
                                    {QStringLiteral("send_time"), n.planTime}});
        };
        if (own) {
            for (const Notice* n : ownOf(uid)) {
                add(*n, n->reviewState);
            }
        } else {
            for (const Receipt& r : receiptsOf(uid)) {
                add(notices_[r.noticeId], r.read ? QStringLiteral("1") : QStringLiteral("0"));
            }
        }
        return {{QStringLiteral("list"), list}};
    }

    // 10/2, 10/11 and 10/3: one notice. Opening a received notice marks it read for the
    // account the request's token belongs to.
    QVariantMap detail(const QVariantMap& request, bool markRead)
    {
        const qint64 id = idOf(contextOf(request), "id");
        // 0 when the token belongs to no account; the notice is then still returned, but nobody's
        // receipt changes.
        const qint64 reader = uidOfToken(request.value(QStringLiteral("token")).toString());
        QMutexLocker lock(&mutex_);
        const auto it = notices_.constFind(id);
        if (it == notices_.cend()) {
            return {{QStringLiteral("res"), -1},
                    {QStringLiteral("msg"), QStringLiteral("通知不存在")}};
        }
        if (markRead && reader != 0) {
            // This may create the reader's receipts, which changes receipts_ and not notices_, so
            // the iterator found above stays valid. An own notice has no receipt, so the loop
            // finds nothing to mark for it.
            for (Receipt& r : receiptsOf(reader)) {
                if (r.noticeId == id) {
                    r.read = true;
                }
            }
        }
        const Notice& n = *it;
        const QString base = webBaseOf(request);
        return {{QStringLiteral("id"), n.id},
                {QStringLiteral("title"), n.title},
                {QStringLiteral("send_name"), n.senderName},
                {QStringLiteral("senderid"), QString::number(n.senderUid)},
                {QStringLiteral("get_date"), n.planTime},
                {QStringLiteral("plan_time"), n.planTime},
                {QStringLiteral("context"), n.text},
                {QStringLiteral("mes_pic"), joinUrls(base, n.pictures)},
                {QStringLiteral("mes_pic_thumbnail"), joinUrls(base, n.thumbnails)},
                {QStringLiteral("class_ids"), n.classIds},
                {QStringLiteral("class_names"), n.classNames},
                {QStringLiteral("group_ids"), n.groupIds},
                {QStringLiteral("grade_ids"), QString()},
                {QStringLiteral("mes"), QString::number(n.sms)},
                {QStringLiteral("status"), n.reviewState},
                {QStringLiteral("message_type_name"), QStringLiteral("学校通知")}};
    }

    // 10/8: who of the notice's recipients has (status 1) or has not (0) read it. Nobody has
    // read a notice before it is released: approved, and its publish time come.
    QVariantMap readStatus(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        const qint64 id = idOf(c, "id");
        const bool read = c.value(QStringLiteral("status")).toInt() == 1;
        QMutexLocker lock(&mutex_);
        // A notice that is not there (deleted, or never sent) has no readers.
        const auto notice = notices_.constFind(id);
        if (notice == notices_.cend()) {
            return {{QStringLiteral("list"), QVariantList()}};
        }
        const bool released = isReleased(*notice);
        QVariantList list;
        for (const auto& [uid, name] : recipientsOf(*notice)) {
            // An account's own copy tells; the others have read two in three notices.
            bool hasRead = (uid + id) % 3 != 0;
            // Looked up with find, not through receiptsOf(), so that asking does not create
            // receipts for every recipient. Where no receipt is found the formula stands: for
            // notice 7001, uid 10 gives 7011, divisible by 3 and so unread, while uid 11 gives
            // 7012 and counts as read.
            if (const auto it = receipts_.constFind(uid); it != receipts_.cend()) {
                for (const Receipt& r : *it) {
                    if (r.noticeId == id) {
                        hasRead = r.read;
                    }
                }
            }
            // For an unreleased notice the left side is false for everyone, so status 1 gives an
            // empty list and status 0 lists all recipients.
            if ((released && hasRead) == read) {
                list.append(QVariantMap{{QStringLiteral("uid"), uid},
                                        {QStringLiteral("name"), name},
                                        {QStringLiteral("status"), read ? 1 : 0}});
            }
        }
        return {{QStringLiteral("list"), list}};
    }

    // 10/6 own, 10/7 received: "ids" holds one id.
    QVariantMap remove(const QVariantMap& request, bool own)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        const qint64 id = idOf(c, "ids");
        QMutexLocker lock(&mutex_);
        if (own) {
            const auto it = notices_.find(id);
            // The test for uid 0 is needed because received notices have sender 0: without it, a
            // request lacking a uid could erase a notice that all accounts' receipts still refer
            // to.
            if (it == notices_.end() || it->senderUid != uid || uid == 0) {
                return res(0);
            }
            notices_.erase(it);
            return res(1);
        }
        // Only this account's receipt goes; the notice stays for the others. Deleting the same id
        // again removes nothing and answers 0.
        QList<Receipt>& receipts = receiptsOf(uid);
        const auto before = receipts.size();
        receipts.removeIf([id](const Receipt& r) { return r.noticeId == id; });
        return res(receipts.size() < before ? 1 : 0);
    }

    // 10/4 publish and 10/5 change: the count of notices written, as bare text.
    QVariantMap write(const QVariantMap& request, bool change)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid_send");
        const QString title = c.value(QStringLiteral("title")).toString();
        if (uid == 0 || title.trimmed().isEmpty()) {
            return SandboxServer::textContext(QStringLiteral("0"));
        }
        QMutexLocker lock(&mutex_);
        Notice n;
        if (change) {
            const auto it = notices_.constFind(idOf(c, "id"));
            if (it == notices_.cend() || it->senderUid != uid) {
                return SandboxServer::textContext(QStringLiteral("0"));
            }
            // Starts from a copy, so the id and sender survive the change, and the insert at the
            // end replaces the stored notice under the same key. Received notices cannot get here,
            // since their sender is 0 and uid is not.
            n = *it;
        } else {
            n.id = nextId_++;
            n.senderUid = uid;
            const auto account = seed_->accountById(uid);
            n.senderName = account ? account->realName : QString();
        }
        n.title = title;
        n.text = c.value(QStringLiteral("context")).toString();
        const QString plan = c.value(QStringLiteral("plan_time")).toString();
        // Clients send a blank between date and time, while the store keeps a "T": "2024-05-01
        // 08:00:00" becomes "2024-05-01T08:00:00". A missing or unreadable time means publishing
        // now.
        const QDateTime when = QDateTime::fromString(plan, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        n.planTime = (when.isValid() ? when : seed_->now()).toString(kIsoTimeFormat);
        n.pictures = c.value(QStringLiteral("mes_pic"))
                         .toString()
                         .split(QLatin1Char(','), Qt::SkipEmptyParts);
        n.thumbnails = n.pictures;
        n.classIds = c.value(QStringLiteral("class_ids")).toString();
        n.groupIds = c.value(QStringLiteral("group_ids")).toString();
        n.recipientKinds = c.value(QStringLiteral("string_sender")).toString();
        n.sms = c.value(QStringLiteral("mes")).toInt();
        n.reviewState = QStringLiteral("0"); // a new or changed notice waits for review
        notices_.insert(n.id, n);
        return SandboxServer::textContext(QStringLiteral("1"));
    }

private:
    // The rows a page request asks for: its "pagesize", 10 when it names none.
    static int pageSizeOf(const QVariantMap& context)
    {
        // An explicit size of 0 or less gives an empty page, unlike a missing one.
        return context.contains(QStringLiteral("pagesize"))
                   ? std::max(0, context.value(QStringLiteral("pagesize")).toInt())
                   : 10;
    }

    bool isReleased(const Notice& n) const
    {
        // A time that cannot be parsed does not hold back an approved notice.
        const QDateTime planned = QDateTime::fromString(n.planTime, kIsoTimeFormat);
        return n.reviewState == QLatin1String("1") &&
               (!planned.isValid() || planned <= seed_->now());
    }

    // Everyone of the recipient kinds in the notice's classes (all the sender's classes when
    // it names none), the sender never; the custom groups have no members here.
    QList<QPair<qint64, QString>> recipientsOf(const Notice& n) const
    {
        QList<qint64> classIds = idsIn(n.classIds);
        if (classIds.isEmpty()) {
            if (const auto sender = seed_->teacher(n.senderUid)) {
                classIds = sender->classIds;
            }
        }
        const QStringList kinds = n.recipientKinds.split(QLatin1Char(','), Qt::SkipEmptyParts);
        const bool parents = kinds.contains(QLatin1String("genearch"));
        const bool students = kinds.contains(QLatin1String("student"));
        const bool teachers = kinds.contains(QLatin1String("teacher"));
        QList<QPair<qint64, QString>> recipients;
        // Starting with the sender excludes it under any kind. The set also lists a person once
        // across classes, such as a parent with two children among the recipients.
        QSet<qint64> seen{n.senderUid};
        const auto add = [&](qint64 uid, const QString& name) {
            if (!seen.contains(uid)) {
                seen.insert(uid);
                recipients.append({uid, name});
            }
        };
        // Fetched once before the class loop, and only when teachers are addressed.
        const QList<SeedTeacher> allTeachers = teachers ? seed_->teachers() : QList<SeedTeacher>();
        for (const qint64 classId : std::as_const(classIds)) {
            for (const SeedStudent& student : seed_->studentsOfClass(classId)) {
                if (students) {
                    add(student.uid, student.realName);
                }
                if (parents) {
                    for (const SeedParent& parent : seed_->parentsOf(student.uid)) {
                        add(parent.uid, parent.realName);
                    }
                }
            }
            for (const SeedTeacher& teacher : allTeachers) {
                if (teacher.classIds.contains(classId)) {
                    add(teacher.uid, teacher.realName);
                }
            }
        }
        return recipients;
    }

    qint64 uidOfToken(const QString& token) const
    {
        if (token.isEmpty()) {
            return 0;
        }
        for (const SeedAccount& a : seed_->accounts()) {
            if (a.token == token) {
                return a.userId;
            }
        }
        return 0;
    }

    // With mutex_ held. Every account receives the school's notices; of the newest ones every
    // third starts unread.
    QList<Receipt>& receiptsOf(qint64 uid)
    {
        // Receipts are created on first use and kept afterwards, so later reads and deletions
        // last. With unreadAmongNewest_ at 9, positions 0, 3 and 6 start unread and all others
        // read. The returned reference points into the hash, so it must not be kept past the lock
        // or across a call for another uid.
        auto it = receipts_.find(uid);
        if (it == receipts_.end()) {
            QList<Receipt> list;
            for (int i = 0; i < receivedIds_.size(); ++i) {
                list.append({receivedIds_.at(i), i % 3 != 0 || i >= unreadAmongNewest_});
            }
            it = receipts_.insert(uid, list);
        }
        return *it;
    }

    // With mutex_ held: newest (highest id) first.
    QList<const Notice*> ownOf(qint64 uid) const
    {
        QList<const Notice*> own;
        // The hash has no useful order, hence the sort below. The pointers hold only until
        // notices_ next changes.
        for (const Notice& n : notices_) {
            if (uid != 0 && n.senderUid == uid) {
                own.append(&n);
            }
        }
        std::sort(own.begin(), own.end(),
                  [](const Notice* a, const Notice* b) { return a->id > b->id; });
        return own;
    }

    std::shared_ptr<SeedData> seed_;
    QMutex mutex_;
    QHash<qint64, Notice> notices_;
    QList<qint64> receivedIds_; // newest first
    int unreadAmongNewest_ = 0;
    QHash<qint64, QList<Receipt>> receipts_;
    qint64 nextId_ = kFirstOwnId;
};

} // namespace

HandlerTable noticeHandlers(const std::shared_ptr<SeedData>& seed,
                            const std::shared_ptr<UnreadCounts>& unread)
{
    // The handlers and the counter capture copies of this one LazyStore instead of making stores
    // of their own, so the counter reads the receipts that the handlers change.
    const LazyStore<NoticeStore> store([seed] { return std::make_shared<NoticeStore>(seed); });
    if (unread) {
        // Teachers and parents receive the school's notices.
        unread->setCounter(2, [store](const UnreadCounts::Identity& who) -> std::optional<int> {
            // For other account types there is no value at all, which differs from a count of 0.
            if (who.type != 0 && who.type != 1) {
                return std::nullopt;
            }
            return store->unreadCount(who.uid);
        });
    }
    // The flags pick the variant: detail() marks as read for 10/2 alone, so fetching for editing
    // or viewing an own notice leaves receipts untouched; write() takes true for a change, and
    // remove() takes true for an own notice.
    return {
        {10, 1, [store](const QVariantMap& r) { return store->receivedPage(r); }},
        {10, 2, [store](const QVariantMap& r) { return store->detail(r, true); }},
        {10, 3, [store](const QVariantMap& r) { return store->detail(r, false); }},
        {10, 4, [store](const QVariantMap& r) { return store->write(r, false); }},
        {10, 5, [store](const QVariantMap& r) { return store->write(r, true); }},
        {10, 6, [store](const QVariantMap& r) { return store->remove(r, true); }},
        {10, 7, [store](const QVariantMap& r) { return store->remove(r, false); }},
        {10, 8, [store](const QVariantMap& r) { return store->readStatus(r); }},
        {10, 9, [store](const QVariantMap& r) { return store->ownPage(r); }},
        {10, 10, [store](const QVariantMap& r) { return store->search(r); }},
        {10, 11, [store](const QVariantMap& r) { return store->detail(r, false); }},
    };
}

} // namespace sandbox
