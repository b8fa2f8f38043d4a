/*
 * Holds the school's growth records in memory with their likes, comments and the unread notices to
 * their senders. Every request locks the one mutex and calls make, so the seeded content is built
 * on the first request and not at registration. Records sit in a map ordered by id, and the
 * timeline walks it backwards to show the highest id first. Likes and comments pass through
 * notify, which adds the unread entries that the unread list, its count and the home screen
 * counters read.
 */
#include "sandbox/handlers/GrowthHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/SeedRandom.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/UnreadCounts.h"
#include "sandbox/handlers/UploadedAvatar.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMutex>
#include <algorithm>
#include <atomic>
#include <map>

namespace sandbox
{

namespace
{

// Atomic because the setter runs without the store's mutex. 0 leaves the number to the seed file.
std::atomic<int> g_recordCountForTesting{0};

struct Comment {
    qint64 id = 0;
    qint64 uid = 0;
    QString name;
    QString text;
    QString time;
};

struct Record {
    qint64 id = 0;
    qint64 senderUid = 0;
    QString senderName;
    bool byTeacher = false;
    // The uids of the students the record is about; seeded records have one, published ones as
    // many as the request names.
    QList<qint64> students;
    QString text;
    QString time;
    // Number of the first stock picture; the record owns the run of that many pictures from there.
    // Published records use uploaded_ instead.
    int firstPicture = 0;
    int pictures = 0;
    int viewRange = 1;
    QList<qint64> likers;
    QList<Comment> comments;
};

// A notice to the sender of a record that someone liked or commented on it. Name and text are
// copies, so the notice outlives the deletion of the comment, and recordId may name a record that
// has since been removed.
struct Unread {
    qint64 id = 0;
    qint64 ownerUid = 0;
    qint64 recordId = 0;
    int type = 0; // 0 a like, 1 a comment
    qint64 byUid = 0;
    QString byName;
    QString text;
    QString time;
    bool read = false;
};

// A missing key or a value that is not an array gives an empty list, which make checks for.
QStringList stringsOf(const QJsonObject& file, const char* key)
{
    QStringList list;
    for (const QJsonValue& v : file.value(QLatin1String(key)).toArray()) {
        list << v.toString();
    }
    return list;
}

class GrowthStore
{
public:
    GrowthStore(std::shared_ptr<SeedData> seed, AvatarLookup avatars)
        : seed_(std::move(seed)), avatars_(std::move(avatars))
    {
    }

    // The filters have a fixed precedence. A nonzero uid_send shows that user's records and
    // ignores the rest; otherwise a set of children without 0 in it shows the records about them,
    // cut down to teachers' ones if asked; otherwise the main timeline shows the user's own and
    // related records. Asking for teachers' records without naming a sender or children gives
    // nothing.
    QVariantMap list(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        const qint64 sender = idOf(c, "uid_send");
        // A request without uid_send_type reads as 0 and so counts as teachers only.
        const bool teachersOnly = c.value(QStringLiteral("uid_send_type")).toInt() == 0;
        const QSet<qint64> childs = idsIn(c, "uid_childs");
        const int identityType = c.value(QStringLiteral("identity_type")).toInt();
        const PageRequest page = pageOf(c, "pageIndex", "pageSize", 10);
        QVariantList rows;
        for (auto it = records_.crbegin(); it != records_.crend(); ++it) {
            const Record& r = it->second;
            bool shown = false;
            if (sender != 0) {
                shown = r.senderUid == sender;
            } else if (!childs.isEmpty() && !childs.contains(0)) {
                shown = aboutAny(r, childs) && (!teachersOnly || r.byTeacher);
            } else if (teachersOnly) {
                shown = false;
            } else {
                shown = r.senderUid == uid || aboutAny(r, relatedStudents(uid, identityType));
            }
            if (shown) {
                rows.append(row(r, uid, webBaseOf(request)));
            }
        }
        // Paging comes after filtering, so that a page is counted in records this user is shown.
        return {{QStringLiteral("growUpSelResult"), pageRows(rows, page)}};
    }

    // An unknown id gives an empty context. The uid in the request does not limit access to the
    // record here; it only decides whether the like is marked as the viewer's own.
    QVariantMap one(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const QVariantMap c = contextOf(request);
        const auto it = records_.find(idOf(c, "id"));
        if (it == records_.end()) {
            return {};
        }
        return row(it->second, idOf(c, "uid"), webBaseOf(request));
    }

    // An unknown record gives the same empty list as a record without comments.
    QVariantMap comments(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const auto it = records_.find(idOf(contextOf(request), "id"));
        QVariantList rows;
        if (it != records_.end()) {
            const QString base = webBaseOf(request);
            for (const Comment& comment : it->second.comments) {
                rows.append(QVariantMap{{"id", comment.id},
                                        {"comment_time", comment.time},
                                        {"comment", comment.text},
                                        {"comment_uid", comment.uid},
                                        {"comment_name", comment.name},
                                        {"img_thumbnail", avatar(base, comment.uid, true)},
                                        {"img", avatar(base, comment.uid, false)}});
            }
        }
        return listContext(rows);
    }

    // Answers "0" when the comment is stored and "1" when the record is unknown or the text empty.
    // The commenter's name is taken from the request, not looked up.
    QVariantMap addComment(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const QVariantMap c = contextOf(request);
        const auto it = records_.find(idOf(c, "grow_up_id"));
        const QString text = c.value(QStringLiteral("comment")).toString();
        if (it == records_.end() || text.isEmpty()) {
            return SandboxServer::textContext(QStringLiteral("1"));
        }
        Comment comment{nextCommentId_++, idOf(c, "comment_uid"),
                        c.value(QStringLiteral("comment_name")).toString(), text,
                        seed_->now().toString(kIsoTimeFormat)};
        it->second.comments.append(comment);
        notify(it->second, 1, comment.uid, comment.name, text);
        return SandboxServer::textContext(QStringLiteral("0"));
    }

    // One counter numbers the comments of all records, so the id alone finds the comment and the
    // first match is the only one. The notice it caused stays.
    QVariantMap deleteComment(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const qint64 id = idOf(contextOf(request), "id");
        for (auto& [recordId, record] : records_) {
            for (qsizetype i = 0; i < record.comments.size(); ++i) {
                if (record.comments.at(i).id == id) {
                    record.comments.removeAt(i);
                    return SandboxServer::textContext(QStringLiteral("0"));
                }
            }
        }
        return SandboxServer::textContext(QStringLiteral("1"));
    }

    // Serves both liking and taking a like back, which name the user and the record by different
    // fields.
    QVariantMap like(const QVariantMap& request, bool liked)
    {
        QMutexLocker lock(&mutex_);
        make();
        const QVariantMap c = contextOf(request);
        const qint64 uid = liked ? idOf(c, "amazing_uid") : idOf(c, "uid");
        const auto it = records_.find(liked ? idOf(c, "grow_up_id") : idOf(c, "growup_id"));
        // contains(uid) == liked means the record is already in the asked state, so a second like
        // and an unlike without a like both answer "1", and likers holds no uid twice.
        if (it == records_.end() || uid == 0 || it->second.likers.contains(uid) == liked) {
            return SandboxServer::textContext(QStringLiteral("1"));
        }
        if (liked) {
            it->second.likers.append(uid);
            notify(it->second, 0, uid, nameOf(uid), QString());
        } else {
            // The notice of the earlier like is not withdrawn, and liking again adds another.
            it->second.likers.removeAll(uid);
        }
        return SandboxServer::textContext(QStringLiteral("0"));
    }

    // Notices and uploaded picture lists of the record are left behind. They cannot attach to a
    // later record, because ids are not reused, and unreadList skips notices whose record is gone.
    QVariantMap remove(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const auto it = records_.find(idOf(contextOf(request), "id"));
        if (it == records_.end()) {
            return SandboxServer::textContext(QStringLiteral("1"));
        }
        records_.erase(it);
        return SandboxServer::textContext(QStringLiteral("0"));
    }

    QVariantMap publish(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const QVariantMap c = contextOf(request);
        const QString text = c.value(QStringLiteral("context")).toString();
        const qint64 sender = idOf(c, "uid_send");
        if (text.isEmpty() || sender == 0) {
            return SandboxServer::textContext(QStringLiteral("1"));
        }
        Record r;
        r.id = nextRecordId_++;
        r.senderUid = sender;
        r.senderName = nameOf(sender);
        // user_type 0, or none at all, marks a teacher's record.
        r.byTeacher = c.value(QStringLiteral("user_type")).toInt() == 0;
        for (const QVariant& child : c.value(QStringLiteral("uid_childs")).toList()) {
            r.students.append(child.toLongLong());
        }
        r.text = text;
        r.time = seed_->now().toString(kIsoTimeFormat);
        r.viewRange = c.value(QStringLiteral("view_range")).toInt();
        QStringList uploaded;
        for (const QVariant& pic : c.value(QStringLiteral("pic")).toList()) {
            uploaded << pic.toMap().value(QStringLiteral("pic_url")).toString();
        }
        // Stored even when the list is empty: the presence of an entry is what makes pictures
        // return uploaded addresses instead of stock ones.
        uploaded_.insert(r.id, uploaded);
        records_.emplace(r.id, r);
        return SandboxServer::textContext(QStringLiteral("0"));
    }

    QVariantMap unreadCount(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const qint64 uid = uidOf(request);
        int count = 0;
        const Unread* latest = nullptr;
        for (const Unread& u : unread_) {
            if (u.ownerUid == uid && !u.read) {
                ++count;
                // Notices are appended as they arise, so the last match is the newest. The pointer
                // stays valid because the list does not change while the lock is held.
                latest = &u;
            }
        }
        QVariantMap reply{{"no_read", count}};
        if (latest) {
            reply.insert("img_thumbnail", avatar(webBaseOf(request), latest->byUid, true));
            reply.insert("real_name", latest->byName);
        }
        return reply;
    }

    // The owner's unread entries of one kind (0 likes, 1 comments).
    int unreadOf(qint64 ownerUid, int type)
    {
        QMutexLocker lock(&mutex_);
        make();
        return int(std::count_if(unread_.cbegin(), unread_.cend(), [&](const Unread& u) {
            return u.ownerUid == ownerUid && u.type == type && !u.read;
        }));
    }

    QVariantMap unreadList(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const qint64 uid = uidOf(request);
        const QString base = webBaseOf(request);
        QVariantList rows;
        // Backwards, so the newest notice comes first. Listing does not mark anything as read;
        // markRead does that entry by entry.
        for (auto it = unread_.crbegin(); it != unread_.crend(); ++it) {
            const Unread& u = *it;
            const auto record = records_.find(u.recordId);
            if (u.ownerUid != uid || u.read || record == records_.end()) {
                continue;
            }
            QString thumbs;
            QString pics;
            for (const QString& p : pictures(record->second, base, true)) {
                // Each address is followed by a comma, the last one too, giving "a,b," where row
                // joins the same pictures as "a,b".
                thumbs += p + QLatin1Char(',');
            }
            for (const QString& p : pictures(record->second, base, false)) {
                pics += p + QLatin1Char(',');
            }
            rows.append(QVariantMap{{"id", u.id},
                                    {"grow_up_id", u.recordId},
                                    {"grow_up_context", record->second.text},
                                    {"pic_thumbnail", thumbs},
                                    {"pic_url", pics},
                                    {"message_type_id", u.type},
                                    {"mes_push_context", u.type == 0 ? QString() : u.text},
                                    {"real_name", u.byName},
                                    {"img_thumbnail", avatar(base, u.byUid, true)},
                                    {"img", avatar(base, u.byUid, false)},
                                    {"do_time", u.time},
                                    {"uid", u.ownerUid},
                                    {"uid_send", u.byUid},
                                    {"title", QStringLiteral("成长轨迹")}});
        }
        return {{QStringLiteral("GrowUpNoreadListResult"), rows}};
    }

    // Answers 1 for an entry that was already read as well; 0 means that no entry has this id.
    QVariantMap markRead(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        make();
        const qint64 id = idOf(contextOf(request), "id");
        for (Unread& u : unread_) {
            if (u.id == id) {
                u.read = true;
                return res(1);
            }
        }
        return res(0);
    }

private:
    // The user's own avatar once uploaded, else the stock picture.
    QString avatar(const QString& base, qint64 uid, bool thumbnail) const
    {
        if (const auto own = UploadedAvatar::of(avatars_, base, uid)) {
            return thumbnail ? own->thumbnail : own->img;
        }
        return base + (thumbnail ? QStringLiteral("/images/Avatar/user_thum_img_thumbnail")
                                 : QStringLiteral("/images/Avatar/user_thum_img"));
    }

    // Uploaded addresses come back as they were sent, the same for both sizes. For a seeded record
    // with firstPicture 5 and two pictures the list is 5.png and 6.png under the stock path, or
    // 5_thumb.png and 6_thumb.png.
    QStringList pictures(const Record& r, const QString& base, bool thumbnails) const
    {
        const auto uploaded = uploaded_.constFind(r.id);
        if (uploaded != uploaded_.cend()) {
            return *uploaded;
        }
        QStringList list;
        for (int i = 0; i < r.pictures; ++i) {
            // arg applies to the literal only, before base is put in front, so a percent sign in
            // base is not taken for a placeholder.
            list << base + QStringLiteral("/images/growth/%1%2.png")
                               .arg(r.firstPicture + i)
                               .arg(thumbnails ? QStringLiteral("_thumb") : QString());
        }
        return list;
    }

    QVariantMap row(const Record& r, qint64 viewer, const QString& base) const
    {
        // The three strings run parallel in the order of likers, each entry closed by a comma, so
        // the n-th name belongs to the n-th pictures.
        QString names, thumbs, images;
        for (qint64 liker : r.likers) {
            names += nameOf(liker) + QLatin1Char(',');
            thumbs += avatar(base, liker, true) + QLatin1Char(',');
            images += avatar(base, liker, false) + QLatin1Char(',');
        }
        return {{"id", r.id},
                {"view_count", r.pictures},
                {"uid_send", r.senderUid},
                {"real_name", r.senderName},
                {"create_time", r.time},
                {"commentCount", int(r.comments.size())},
                {"context", r.text},
                {"status", 0},
                {"amazeCount", int(r.likers.size())},
                {"pic_url", pictures(r, base, false).join(QLatin1Char(','))},
                {"is_amaze", r.likers.contains(viewer) ? 1 : 0},
                {"pic_thumbnail", pictures(r, base, true).join(QLatin1Char(','))},
                {"img_thumbnail", avatar(base, r.senderUid, true)},
                {"img", avatar(base, r.senderUid, false)},
                {"amazing_img", images},
                {"amazing_img_thumbnail", thumbs},
                {"amzing_name", names}};
    }

    static bool aboutAny(const Record& r, const QSet<qint64>& students)
    {
        for (qint64 s : r.students) {
            if (students.contains(s)) {
                return true;
            }
        }
        return false;
    }

    // The students whose records a user's main timeline shows: a parent's children, a
    // teacher's classes' students.
    QSet<qint64> relatedStudents(qint64 uid, int identityType) const
    {
        // Identity type 1 is looked up as a parent, every other value as a teacher. An unknown uid
        // leaves the set empty, and the timeline then shows only the user's own records.
        QSet<qint64> students;
        if (identityType == 1) {
            if (const auto parent = seed_->parent(uid)) {
                for (qint64 child : parent->childUids) {
                    students.insert(child);
                }
            }
        } else if (const auto teacher = seed_->teacher(uid)) {
            for (qint64 classId : teacher->classIds) {
                for (const SeedStudent& s : seed_->studentsOfClass(classId)) {
                    students.insert(s.uid);
                }
            }
        }
        return students;
    }

    // Tries accounts, then parents, then teachers. A uid found in none still gets a label: 42
    // becomes 用户42.
    QString nameOf(qint64 uid) const
    {
        if (const auto account = seed_->accountById(uid)) {
            return account->realName;
        }
        if (const auto parent = seed_->parent(uid)) {
            return parent->realName;
        }
        if (const auto teacher = seed_->teacher(uid)) {
            return teacher->realName;
        }
        return QStringLiteral("用户%1").arg(uid);
    }

    // The caller must hold mutex_. Senders get no notice of what they do on their own records.
    void notify(const Record& r, int type, qint64 byUid, const QString& byName, const QString& text)
    {
        if (byUid == r.senderUid) {
            return;
        }
        unread_.append({nextUnreadId_++, r.senderUid, r.id, type, byUid, byName, text,
                        seed_->now().toString(kIsoTimeFormat), false});
    }

    // Builds the seeded records once; the caller must hold mutex_, which also keeps two first
    // requests from building them twice. Record times count back from the moment of that first
    // request.
    void make()
    {
        if (made_) {
            return;
        }
        // Set before the work, so a seed file without usable lists is not loaded again on each
        // request; the store then starts empty but still takes published records.
        made_ = true;
        const QJsonObject file = SeedFiles::load(QStringLiteral("growth"));
        const QStringList texts = stringsOf(file, "texts");
        const QStringList commentTexts = stringsOf(file, "comments");
        QList<int> pictureCounts;
        for (const QJsonValue& v : file.value(QLatin1String("pictureCounts")).toArray()) {
            pictureCounts << v.toInt();
        }
        // Texts and picture counts are indexed modulo or below their size further down, which
        // needs at least one entry in each.
        if (texts.isEmpty() || commentTexts.isEmpty() || pictureCounts.isEmpty()) {
            return;
        }
        const int termDays = file.value(QLatin1String("termDays")).toInt(120);
        const int perStudent = file.value(QLatin1String("recordsPerStudent")).toInt(1);
        const QDateTime now = seed_->now();
        // The fixed seed makes the content repeat from run to run. The values depend on the order
        // of the draws, so adding or moving one changes the records after it.
        SeedRandom random(1830);
        QList<qint64> schoolParents;
        for (const SeedParent& p : seed_->parents()) {
            schoolParents << p.uid;
        }
        // Runs on across all records, so no two share a stock number: if the first has three
        // pictures it takes 1 to 3, and the next starts at 4.
        int picture = 1;
        int textIndex = 0;
        // A picture count below 0 means drawing one at random; a given count skips that draw. The
        // returned reference stays valid while further records are added, since std::map does not
        // move its entries.
        auto addRecord = [&](qint64 sender, const QString& senderName, bool byTeacher,
                             qint64 student, int minutesAgo, int likers,
                             int pictures = -1) -> Record& {
            Record r;
            r.id = nextRecordId_++;
            r.senderUid = sender;
            r.senderName = senderName;
            r.byTeacher = byTeacher;
            r.students = {student};
            r.text = texts.at(textIndex++ % texts.size());
            r.time = now.addSecs(-qint64(minutesAgo) * 60).toString(kIsoTimeFormat);
            r.pictures = pictures >= 0 ? pictures
                                       : pictureCounts.at(random.below(int(pictureCounts.size())));
            r.firstPicture = picture;
            picture += r.pictures;
            for (int i = 0; i < likers && !schoolParents.isEmpty(); ++i) {
                // Steps through the parents by arithmetic, not by drawing: record 2 with ten
                // parents gets indexes 14 % 10 = 4, then 27 % 10 = 7. Repeats are skipped, so a
                // record may end up with fewer likers than asked for, and never more than there
                // are parents. These likes bypass notify and leave nothing unread.
                const qint64 liker = schoolParents.at((r.id * 7 + i * 13) % schoolParents.size());
                if (!r.likers.contains(liker)) {
                    r.likers.append(liker);
                }
            }
            const int comments = random.below(4);
            for (int i = 0; i < comments; ++i) {
                const qint64 by = schoolParents.isEmpty() ? 0 : random.pick(schoolParents);
                // The comments follow the record at steps of ten minutes, the first ten minutes
                // after it.
                r.comments.append({nextCommentId_++, by, nameOf(by),
                                   commentTexts.at(random.below(int(commentTexts.size()))),
                                   now.addSecs(-qint64(minutesAgo) * 60 + 600 * (i + 1))
                                       .toString(kIsoTimeFormat)});
            }
            return records_.emplace(r.id, r).first->second;
        };

        // Oldest first, so that ids grow with time: the lists show the highest id first.
        const QList<SeedStudent> students = seed_->students();
        const int minutesOfTerm = termDays * 24 * 60;
        const int total = int(students.size()) * perStudent;
        for (int k = 0; k < total; ++k) {
            // Goes round the whole school before a student gets a second record, which spreads
            // each student's records over the term. Without students total is 0 and the loop, with
            // its modulo, does not run.
            const SeedStudent& student = students.at(k % students.size());
            // Spaces the records evenly from the start of the term. 120 days are 172800 minutes,
            // so four records lie 172800, 129600, 86400 and 43200 minutes back. The product needs
            // 64 bits: in an int it would overflow from k 12428 on.
            const int minutesAgo = minutesOfTerm - int(qint64(k) * minutesOfTerm / qMax(1, total));
            const QList<SeedParent> parents = seed_->parentsOf(student.uid);
            // A student without parents can only have a teacher's record; the random draw is then
            // skipped.
            const bool byTeacher = parents.isEmpty() || random.chance(500);
            qint64 sender = 0;
            QString senderName;
            if (byTeacher) {
                for (const SeedTeacher& t : seed_->teachers()) {
                    // Only the teacher whose first class is the student's counts as sender. If
                    // there is none, sender stays 0 and the record is left out.
                    if (!t.classIds.isEmpty() && t.classIds.first() == student.classId) {
                        sender = t.uid;
                        senderName = t.realName;
                        break;
                    }
                }
            } else {
                sender = parents.first().uid;
                senderName = parents.first().realName;
            }
            if (sender != 0) {
                addRecord(sender, senderName, byTeacher, student.uid, minutesAgo, random.below(9));
            }
        }

        // The seed parent's and teacher's own records and records about the parent's children.
        const QJsonObject parentExtras = file.value(QLatin1String("parentExtras")).toObject();
        const QJsonObject teacherExtras = file.value(QLatin1String("teacherExtras")).toObject();
        const auto parentAccount =
            seed_->account(parentExtras.value(QLatin1String("account")).toString());
        const auto teacherAccount =
            seed_->account(teacherExtras.value(QLatin1String("account")).toString());
        // An account missing from the seed gives no value here, and the extras of that person are
        // skipped below.
        const auto parent = parentAccount ? seed_->parent(parentAccount->userId) : std::nullopt;
        const auto teacher = teacherAccount ? seed_->teacher(teacherAccount->userId) : std::nullopt;
        // Ids of the two seeded users' own records, to which seedUnread attaches the unread likes
        // and comments.
        QList<qint64> parentOwn;
        QList<qint64> teacherOwn;
        if (teacher && !teacher->classIds.isEmpty()) {
            const QList<SeedStudent> own = seed_->studentsOfClass(teacher->classIds.first());
            const int count = teacherExtras.value(QLatin1String("own")).toInt();
            for (int i = 0; i < count && !own.isEmpty(); ++i) {
                // Five hours apart, oldest first: a count of 3 gives 900, 600 and 300 minutes ago.
                teacherOwn << addRecord(teacher->uid, teacher->realName, true,
                                        own.at(i % own.size()).uid, (count - i) * 300, i % 5)
                                  .id;
            }
        }
        if (parent && !parent->childUids.isEmpty()) {
            const int testing = g_recordCountForTesting.load();
            const int perChild =
                testing > 0 ? testing : parentExtras.value(QLatin1String("perChild")).toInt();
            const int many = parentExtras.value(QLatin1String("manyLikers")).toInt();
            for (qint64 child : parent->childUids) {
                for (int i = 0; i < perChild; ++i) {
                    // Even records come from the teacher and odd ones from the parent; without a
                    // seeded teacher all come from the parent.
                    const bool byTeacher = i % 2 == 0 && teacher;
                    // The third newest record about the first child has many likers.
                    const bool popular = child == parent->childUids.first() && i == perChild - 3;
                    addRecord(byTeacher ? teacher->uid : parent->uid,
                              byTeacher ? teacher->realName : parent->realName, byTeacher, child,
                              (perChild - i) * 90 + 7, popular ? many : i % 4);
                }
            }
            const int own = parentExtras.value(QLatin1String("own")).toInt();
            for (int i = 0; i < own; ++i) {
                // Two pictures or more, so that the unread entries show a record's list.
                parentOwn << addRecord(parent->uid, parent->realName, false,
                                       parent->childUids.first(), (own - i) * 45, 2, 2 + i)
                                 .id;
            }
        }
        const QJsonObject unread = file.value(QLatin1String("unread")).toObject();
        // Alternates likes and comments, so a count of 4 gives two of each, spread in turn over
        // the user's own records. It goes through notify to create the notices, which drops one
        // where the chosen parent is the record's sender, so fewer than count may result.
        auto seedUnread = [&](const QList<qint64>& own, int count) {
            for (int i = 0; i < count && !own.isEmpty() && !schoolParents.isEmpty(); ++i) {
                Record& r = records_.at(own.at(i % own.size()));
                const qint64 by = schoolParents.at((i * 31 + 5) % schoolParents.size());
                if (i % 2 == 0) {
                    // The parent may already be among the likers from addRecord; the like is then
                    // not doubled, but the notice is still made.
                    if (!r.likers.contains(by)) {
                        r.likers.append(by);
                    }
                    notify(r, 0, by, nameOf(by), QString());
                } else {
                    const QString text = commentTexts.at(i % commentTexts.size());
                    r.comments.append(
                        {nextCommentId_++, by, nameOf(by), text, now.toString(kIsoTimeFormat)});
                    notify(r, 1, by, nameOf(by), text);
                }
            }
        };
        // Has to come last, as it needs the own records collected above.
        seedUnread(parentOwn, unread.value(QLatin1String("parent")).toInt());
        seedUnread(teacherOwn, unread.value(QLatin1String("teacher")).toInt());
    }

    std::shared_ptr<SeedData> seed_;
    AvatarLookup avatars_;
    QMutex mutex_;
    bool made_ = false;
    std::map<qint64, Record> records_;
    // Picture addresses of published records by record id; seeded records have no entry.
    QHash<qint64, QStringList> uploaded_;
    // In order of arrival, which the newest-first walks rely on. Read entries are flagged and stay
    // in the list.
    QList<Unread> unread_;
    qint64 nextRecordId_ = 1;
    qint64 nextCommentId_ = 1;
    qint64 nextUnreadId_ = 1;
};

} // namespace

// Takes effect only if called before a store answers its first request, since make reads the
// number once. 0 or less returns to the seed file's number.
void setGrowthRecordCountForTesting(int recordsAboutParentChild)
{
    g_recordCountForTesting.store(recordsAboutParentChild);
}

HandlerTable growthHandlers(const std::shared_ptr<SeedData>& seed,
                            const std::shared_ptr<UnreadCounts>& unread, AvatarLookup avatars)
{
    // Creating the store is cheap, as the records are made later. The handlers and counters below
    // each hold a share of it, so it lives as long as any of them.
    const auto store = std::make_shared<GrowthStore>(seed, std::move(avatars));
    if (unread) {
        // The home screen's growth-record counts: unread likes (type 14) and comments (16) on
        // the user's own records, which the unread list (18/12, 18/13) reads away.
        const auto counter = [store](int entryType) {
            return [store, entryType](const UnreadCounts::Identity& who) -> std::optional<int> {
                // Identity types other than 0 and 1 get no count at all, which differs from a
                // count of 0.
                if (who.type != 0 && who.type != 1) {
                    return std::nullopt;
                }
                return store->unreadOf(who.uid, entryType);
            };
        };
        unread->setCounter(14, counter(0));
        unread->setCounter(16, counter(1));
    }
    return {
        {18, 1, [store](const QVariantMap& r) { return store->addComment(r); }},
        {18, 2, [store](const QVariantMap& r) { return store->comments(r); }},
        {18, 3, [store](const QVariantMap& r) { return store->deleteComment(r); }},
        {18, 4, [store](const QVariantMap& r) { return store->publish(r); }},
        {18, 5, [store](const QVariantMap& r) { return store->list(r); }},
        {18, 6, [store](const QVariantMap& r) { return store->remove(r); }},
        {18, 7, [store](const QVariantMap& r) { return store->like(r, true); }},
        {18, 9, [store](const QVariantMap& r) { return store->like(r, false); }},
        {18, 10, [store](const QVariantMap& r) { return store->one(r); }},
        {18, 11, [store](const QVariantMap& r) { return store->unreadCount(r); }},
        {18, 12, [store](const QVariantMap& r) { return store->unreadList(r); }},
        {18, 13, [store](const QVariantMap& r) { return store->markRead(r); }},
    };
}

} // namespace sandbox
