/*
 * Keeps a school's activities in memory and answers their listing, reading, publishing,
 * commenting, liking and deletion. The store's constructor builds the starting set from a seed
 * file, spreading rows, publishers, classes, likes and comments by arithmetic on ids and indexes.
 * Each request method then reads its fields, takes the one mutex and works on the shared
 * activities. receives() decides which activities of others an account sees in its list; write()
 * puts an activity back under review, which hides it there. Changes stay in memory and are not
 * written back to the file.
 */
#include "sandbox/handlers/ActivityHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <map>

namespace sandbox
{

namespace
{

// A receiver record's id names the activity and the account: activity * kReceiverBase + uid.
constexpr qint64 kReceiverBase = 100000;
// One activity every two days and three hours, the newest (highest id) now.
constexpr qint64 kSpacingSeconds = 51 * 3600;

struct Comment {
    qint64 uid = 0;
    int userType = 1;
    qint64 uidChild = 0;
    QString name;
    QString text;
    QString date;
};

// One activity with what accounts did to it. Copying it copies the likers and comments too, which
// write() relies on when it changes one.
struct Activity {
    qint64 id = 0;
    qint64 publisherUid = 0;
    QString publisherName;
    QString title;
    QString text;
    QString pubTime;
    QString planTime;
    QStringList pictures; // paths of the HTTP side or whole addresses of uploads
    QStringList thumbnails;
    QList<qint64> classIds;
    bool allClasses = false; // the detail then names no classes
    QString groupIds;
    int objType = 0; // 0 everybody, 1 teachers, 2 parents, 3 students, 4..6 pairs, -1 groups
    int sms = 0;
    int status = 1; // 0 under review, 1 approved, 2 refused
    QSet<qint64> likers;
    QList<Comment> comments; // oldest first
};

// "getter_type" as the publish screens send it (students 4, parents 2, teachers 1) in the
// numbering the detail answers with ("obj_type").
int objTypeOfGetter(int getter)
{
    // The getter number is a sum: 3 is teachers 1 plus parents 2 and maps to 4; 7 is all three and
    // maps to 0. A number outside the map, such as the 0 of a missing field, gives -1.
    static const std::map<int, int> kMap = {{7, 0}, {1, 1}, {2, 2}, {4, 3}, {3, 4}, {5, 5}, {6, 6}};
    const auto it = kMap.find(getter);
    return it == kMap.end() ? -1 : it->second;
}

// The values whose audience includes parents: everybody, parents alone, and the pairs 4 and 6.
// Group activities (-1) fail here and in seenByTeachers(), so receives() passes them to nobody.
bool seenByParents(int objType)
{
    return objType == 0 || objType == 2 || objType == 4 || objType == 6;
}

bool seenByTeachers(int objType)
{
    return objType == 0 || objType == 1 || objType == 4 || objType == 5;
}

// Whole addresses, as uploads have, pass unchanged; seeded pictures are paths such as
// "/images/notice/101.png" and get the web base put before them.
QString pictureUrl(const QString& base, const QString& name)
{
    return name.startsWith(QLatin1String("http")) ? name : base + name;
}

// Each address is followed by a comma, the last one too: two pictures give "a,b,". No pictures
// give an empty text.
QString joinUrls(const QString& base, const QStringList& names)
{
    QString text;
    for (const QString& name : names) {
        text += pictureUrl(base, name) + QLatin1Char(',');
    }
    return text;
}

QVariantMap textReply(const QString& text)
{
    return SandboxServer::textContext(text);
}

class ActivityStore
{
public:
    explicit ActivityStore(const std::shared_ptr<SeedData>& seed) : seed_(seed)
    {
        const QJsonObject file = SeedFiles::load(QStringLiteral("activities"));
        const QJsonArray rows = file.value(QLatin1String("rows")).toArray();
        // Without rows there is nothing to build from, and the row index below is taken modulo
        // their number. The store then starts empty and the first published activity gets id 1.
        if (rows.isEmpty()) {
            return;
        }
        for (const QJsonValue& v : file.value(QLatin1String("comments")).toArray()) {
            commentTexts_ << v.toString();
        }
        const int count = file.value(QLatin1String("count")).toInt();
        const int perSender = file.value(QLatin1String("ownPerSender")).toInt();
        QList<SeedAccount> senders;
        for (const QJsonValue& user : file.value(QLatin1String("ownSenders")).toArray()) {
            if (const auto account = seed->account(user.toString())) {
                senders << *account;
            }
        }
        QList<int> reviewStates;
        for (const QJsonValue& v : file.value(QLatin1String("ownReviewStates")).toArray()) {
            reviewStates << v.toInt();
        }
        // Worked out before the first activity is built, because timeOf() counts back from it.
        // With 40 common activities and two senders of 5 each it is 50.
        const qint64 lastId = count + qint64(senders.size()) * perSender;
        const QDateTime now = seed_->now();
        const auto timeOf = [&](qint64 id) {
            // The newest id lies 600 seconds before now and each id below it another 183600: with
            // lastId 50, activity 48 is 367800 seconds old. The 600 leave room for the newest
            // one's comments, which follow a minute apart.
            return now.addSecs(-(lastId - id) * kSpacingSeconds - 600).toString(kIsoTimeFormat);
        };
        const QList<SeedClass> classes = seed->classes();
        const QList<SeedTeacher> teachers = seed->teachers();
        const QList<SeedParent> parents = seed->parents();
        // Runs on across all activities, as fill() changes it by reference: if the first has three
        // pictures, 101 to 103, the next begins at 104.
        int picture = 101;
        // Needs a.id to be set, since the times and likes come from it. Rows are reused in turn:
        // with 10 rows, index 12 takes row 2 in the second round and its title ends in （2）.
        const auto fill = [&](Activity& a, int rowIndex) {
            const QJsonObject row = rows.at(rowIndex % rows.size()).toObject();
            a.title = row.value(QLatin1String("title")).toString();
            const int round = rowIndex / int(rows.size());
            if (round > 0) {
                a.title += QStringLiteral("（%1）").arg(round + 1);
            }
            a.text = row.value(QLatin1String("text")).toString();
            a.pubTime = timeOf(a.id);
            a.planTime = a.pubTime;
            for (int p = 0; p < row.value(QLatin1String("pictures")).toInt(); ++p, ++picture) {
                a.pictures << QStringLiteral("/images/notice/%1.png").arg(picture);
                a.thumbnails << QStringLiteral("/images/notice/%1_thumb.png").arg(picture);
            }
            const QJsonValue every = row.value(QLatin1String("classes"));
            if (every.isString()) {
                a.allClasses = true;
                for (const SeedClass& c : classes) {
                    a.classIds << c.id;
                }
            } else {
                // Every n-th class, shifted by the row: n = 3 and rowIndex 1 give the classes at
                // 2, 5 and 8. A missing or zero value becomes 1, which lists each class by name
                // instead of setting allClasses.
                const int n = std::max(1, every.toInt());
                for (int j = 0; j < classes.size(); ++j) {
                    if ((j + rowIndex) % n == 0) {
                        a.classIds << classes.at(j).id;
                    }
                }
            }
            // The first id % 9 parents like it, as far as there are so many: activity 13 has four
            // likes, activity 18 none.
            for (int p = 0; p < parents.size() && p < int(a.id % 9); ++p) {
                a.likers.insert(parents.at(p).uid);
            }
        };
        for (qint64 id = 1; id <= count; ++id) {
            Activity a;
            a.id = id;
            fill(a, int(id - 1));
            if (!teachers.isEmpty()) {
                const SeedTeacher& t = teachers.at((id - 1) % teachers.size());
                a.publisherUid = t.uid;
                a.publisherName = t.realName;
            }
            // Activity 1, the oldest, takes its number of comments from the file; the others get
            // id % 5, so 8 has three and 10 none.
            const int comments =
                id == 1 ? file.value(QLatin1String("manyComments")).toInt() : int(id % 5);
            addComments(a, comments, parents);
            activities_.insert(a.id, a);
        }
        qint64 id = count + 1;
        for (const SeedAccount& sender : senders) {
            const auto teacher = seed->teacher(sender.userId);
            for (int i = 0; i < perSender; ++i, ++id) {
                Activity a;
                a.id = id;
                // fill() starts at index 1 here, the same rows for each sender, and its class
                // choice is replaced just below by the sender's own classes.
                fill(a, i + 1);
                a.allClasses = false;
                a.classIds = teacher ? teacher->classIds : QList<qint64>();
                a.publisherUid = sender.userId;
                a.publisherName = sender.realName;
                // The file's review states repeat in order: with three states, the fourth activity
                // has the first state again. No states at all means approved.
                a.status = reviewStates.isEmpty() ? 1 : reviewStates.at(i % reviewStates.size());
                addComments(a, i % 3, parents);
                activities_.insert(a.id, a);
            }
        }
        nextId_ = id;
    }

    // 9/1: own activities (teachers) and received ones, newest first, "pagesize" rows whose
    // sortid is below the given one (0: from the newest).
    QVariantMap page(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        const int type = c.value(QStringLiteral("type")).toInt();
        const qint64 child = idOf(c, "uid_child");
        const qint64 cursor = idOf(c, "sortid");
        const int size = std::max(0, c.value(QStringLiteral("pagesize"), 20).toInt());
        const QString base = webBaseOf(request);
        QMutexLocker lock(&mutex_);
        QList<qint64> ids = activities_.keys();
        // The hash has no order of its own, and the cursor needs falling ids.
        std::sort(ids.begin(), ids.end(), std::greater<>());
        QVariantList rows;
        for (qint64 id : ids) {
            // Counted on rows taken, not ids looked at, so a page is filled as long as visible
            // activities remain.
            if (rows.size() >= size) {
                break;
            }
            // The cursor is the sortid of the last row the client has: with ids 9 to 1 all visible
            // and size 4, the first page is 9 to 6 and cursor 6 then gives 5 to 2.
            if (cursor > 0 && id >= cursor) {
                continue;
            }
            const Activity& a = activities_[id];
            // Own activities show whatever their review state, but for type 0 alone; receives()
            // leaves out the account's own, so one activity makes one row.
            const bool own = type == 0 && a.publisherUid == uid;
            if (!own && !receives(a, uid, type, child)) {
                continue;
            }
            // Account 12 gets record id 700012 for activity 7, which remove() takes apart again.
            // An own row has id 0 and is deleted by its activity id instead.
            rows.append(QVariantMap{
                {QStringLiteral("mes_send_id"), a.id},
                {QStringLiteral("id"), own ? 0 : a.id * kReceiverBase + uid % kReceiverBase},
                {QStringLiteral("sortid"), a.id},
                {QStringLiteral("status"), own ? a.status : 1},
                {QStringLiteral("title"), a.title},
                {QStringLiteral("mes_date"), a.pubTime},
                {QStringLiteral("mes_pic"), joinUrls(base, a.pictures)},
                {QStringLiteral("mes_pic_thumbnail"), joinUrls(base, a.thumbnails)},
                {QStringLiteral("pic_id"), 0}});
        }
        return listContext(rows);
    }

    // 9/2: one activity; an unknown id answers an empty dictionary.
    QVariantMap detail(const QVariantMap& request)
    {
        const qint64 id = idOf(contextOf(request), "id");
        const QString base = webBaseOf(request);
        QMutexLocker lock(&mutex_);
        const auto it = activities_.constFind(id);
        if (it == activities_.cend()) {
            return {};
        }
        const Activity& a = *it;
        QVariantMap d{{QStringLiteral("id"), a.id},
                      {QStringLiteral("uid"), a.publisherUid},
                      {QStringLiteral("title"), a.title},
                      {QStringLiteral("context"), a.text},
                      {QStringLiteral("real_name"), a.publisherName},
                      {QStringLiteral("pub_time"), a.pubTime},
                      {QStringLiteral("plan_time"), a.planTime},
                      {QStringLiteral("group_ids"), a.groupIds},
                      {QStringLiteral("mes"), a.sms},
                      {QStringLiteral("obj_type"), a.objType}};
        if (!a.pictures.isEmpty()) {
            d.insert(QStringLiteral("mes_pic"), joinUrls(base, a.pictures));
            d.insert(QStringLiteral("mes_pic_thumbnail"), joinUrls(base, a.thumbnails));
        }
        // When all classes are meant, both keys are left out. Otherwise the two lists run in step,
        // an unknown class leaving an empty name in its place.
        if (!a.allClasses) {
            QStringList ids;
            QStringList names;
            for (qint64 classId : a.classIds) {
                ids << QString::number(classId);
                names << className(classId);
            }
            d.insert(QStringLiteral("class_ids"), ids.join(QLatin1Char(',')));
            d.insert(QStringLiteral("class_names"), names.join(QLatin1Char(',')));
        }
        return d;
    }

    // 9/3 (own, "ids" the activity) and 9/4 (received, "ids" the receiver record).
    QVariantMap remove(const QVariantMap& request, bool own)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        const qint64 ids = idOf(c, "ids");
        QMutexLocker lock(&mutex_);
        if (own) {
            const auto it = activities_.find(ids);
            // The request's uid must be the publisher's. Deletion takes the activity away for its
            // receivers too; the answer is 1 for done and 0 for refused.
            if (uid == 0 || it == activities_.end() || it->publisherUid != uid) {
                return res(0);
            }
            activities_.erase(it);
            return res(1);
        }
        // Takes the record id apart: 700012 gives activity 7 and remainder 12, which must equal
        // uid % 100000. A second deletion answers 0, as the pair is in removed_ by then.
        const qint64 activity = ids / kReceiverBase;
        if (uid == 0 || ids % kReceiverBase != uid % kReceiverBase ||
            !activities_.contains(activity) || removed_.contains({uid, activity})) {
            return res(0);
        }
        removed_.insert({uid, activity});
        return res(1);
    }

    // 9/6 publish and 9/7 change: the activity's id as bare text, "0" when refused.
    QVariantMap write(const QVariantMap& request, bool change)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        const QString title = c.value(QStringLiteral("title")).toString();
        const auto teacher = seed_->teacher(uid);
        // Both tests come before an id is taken, so a refused publish uses none up.
        if (!teacher || title.trimmed().isEmpty()) {
            return textReply(QStringLiteral("0"));
        }
        QMutexLocker lock(&mutex_);
        Activity a;
        if (change) {
            const auto it = activities_.constFind(idOf(c, "id"));
            if (it == activities_.cend() || it->publisherUid != uid) {
                return textReply(QStringLiteral("0"));
            }
            // A change starts from the stored activity, which keeps its id, publisher, publishing
            // time, likes and comments; the lines below replace the rest.
            a = *it;
        } else {
            // Taken under the lock, so two publishes at once get different ids. Ids are not reused
            // after a deletion, so an old entry in removed_ cannot hide a newer activity.
            a.id = nextId_++;
            a.publisherUid = uid;
            const auto account = seed_->accountById(uid);
            a.publisherName = account ? account->realName : teacher->realName;
            a.pubTime = seed_->now().toString(kIsoTimeFormat);
        }
        a.title = title;
        a.text = c.value(QStringLiteral("context")).toString();
        const QDateTime plan = QDateTime::fromString(
            c.value(QStringLiteral("plan_time")).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A plan time that is missing or in another format falls back to the publishing time.
        a.planTime = plan.isValid() ? plan.toString(kIsoTimeFormat) : a.pubTime;
        a.pictures = c.value(QStringLiteral("original_pic_str"))
                         .toString()
                         .split(QLatin1Char(','), Qt::SkipEmptyParts);
        a.thumbnails = a.pictures;
        const QSet<qint64> chosen = idsIn(c, "ids");
        // No class chosen means all of the teacher's classes, and detail() then names none.
        a.allClasses = chosen.isEmpty();
        a.classIds = a.allClasses ? teacher->classIds : QList<qint64>(chosen.begin(), chosen.end());
        std::sort(a.classIds.begin(), a.classIds.end());
        a.groupIds = c.value(QStringLiteral("group_ids")).toString();
        a.objType = objTypeOfGetter(c.value(QStringLiteral("getter_type")).toInt());
        a.sms = c.value(QStringLiteral("mes")).toInt();
        a.status = 0; // a new or changed activity waits for review
        activities_.insert(a.id, a);
        return textReply(QString::number(a.id));
    }

    // 9/8: "0" when the comment was added, "1" when refused.
    QVariantMap comment(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        const QString text = c.value(QStringLiteral("comment")).toString();
        const qint64 uid = idOf(c, "uid");
        QMutexLocker lock(&mutex_);
        const auto it = activities_.find(idOf(c, "mes_send_id"));
        if (it == activities_.end() || uid == 0 || text.trimmed().isEmpty()) {
            return textReply(QStringLiteral("1"));
        }
        const auto account = seed_->accountById(uid);
        // Appended at the end, which keeps the list oldest first, as comments() expects. An
        // account the seed does not know leaves the name empty.
        it->comments.append({uid, c.value(QStringLiteral("user_type")).toInt(),
                             idOf(c, "uid_child"), account ? account->realName : QString(), text,
                             seed_->now().toString(kIsoTimeFormat)});
        return textReply(QStringLiteral("0"));
    }

    // 9/9: {"count", "commentsSelResult"}: the newest comments first, "page_size" a page.
    QVariantMap comments(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        const PageRequest page = pageOf(c, "page_index", "page_size", 100);
        const QString base = webBaseOf(request);
        QMutexLocker lock(&mutex_);
        const auto it = activities_.constFind(idOf(c, "mes_send_id"));
        if (it == activities_.cend()) {
            return {{QStringLiteral("count"), 0}, {QStringLiteral("commentsSelResult"), {}}};
        }
        QVariantList all;
        // Read from the end, as the list is oldest first. All rows are built before the page is
        // cut, because count reports the whole number and not the page's.
        for (auto ci = it->comments.crbegin(); ci != it->comments.crend(); ++ci) {
            all.append(QVariantMap{
                {QStringLiteral("comment"), ci->text},
                {QStringLiteral("comment_name"), ci->name},
                {QStringLiteral("comment_date"), ci->date},
                {QStringLiteral("img"), base + QStringLiteral("/images/Avatar/user_thum_img")},
                {QStringLiteral("img_thumbnail"),
                 base + QStringLiteral("/images/Avatar/user_thum_img_thumbnail")},
                {QStringLiteral("mes_send_id"), it->id},
                {QStringLiteral("uid"), ci->uid},
                {QStringLiteral("user_type"), ci->userType},
                {QStringLiteral("uid_child"), ci->uidChild},
                {QStringLiteral("par_id"), 0},
                {QStringLiteral("status"), 1}});
        }
        return {{QStringLiteral("count"), all.size()},
                {QStringLiteral("commentsSelResult"), pageRows(all, page)}};
    }

    // 9/10 like, 9/13 unlike: "0" done, "1" when there was nothing to change.
    QVariantMap like(const QVariantMap& request, bool on)
    {
        const QVariantMap c = contextOf(request);
        const qint64 uid = idOf(c, "uid");
        QMutexLocker lock(&mutex_);
        const auto it = activities_.find(idOf(c, on ? "mes_send_id" : "mes_id"));
        // One test refuses both directions: liking where uid is already among the likers (true ==
        // true) and unliking where it is not (false == false).
        if (it == activities_.end() || uid == 0 || it->likers.contains(uid) == on) {
            return textReply(QStringLiteral("1"));
        }
        if (on) {
            it->likers.insert(uid);
        } else {
            it->likers.remove(uid);
        }
        return textReply(QStringLiteral("0"));
    }

    // 9/11: {"amazing_num"}.
    QVariantMap likeCount(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        const auto it = activities_.constFind(idOf(contextOf(request), "mes_send_id"));
        return {{QStringLiteral("amazing_num"), it == activities_.cend() ? 0 : it->likers.size()}};
    }

    // 9/12: "1" when the account likes the activity, else "0".
    QVariantMap liked(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        QMutexLocker lock(&mutex_);
        const auto it = activities_.constFind(idOf(c, "mes_send_id"));
        const bool yes = it != activities_.cend() && it->likers.contains(idOf(c, "uid"));
        return textReply(yes ? QStringLiteral("1") : QStringLiteral("0"));
    }

private:
    // Called while the store is being built, so without the lock, and after fill() has set
    // pubTime. Comment i is dated i + 1 minutes after publishing: 10:00 gives 10:01, 10:02 and so
    // on.
    void addComments(Activity& a, int count, const QList<SeedParent>& parents)
    {
        const QDateTime start = QDateTime::fromString(a.pubTime, kIsoTimeFormat);
        // The emptiness tests also keep the two modulo operations below from dividing by zero.
        for (int i = 0; i < count && !parents.isEmpty() && !commentTexts_.isEmpty(); ++i) {
            const SeedParent& p = parents.at(i % parents.size());
            a.comments.append({p.uid, 1, p.childUids.value(0), p.realName,
                               commentTexts_.at(i % commentTexts_.size()),
                               start.addSecs(60 * (i + 1)).toString(kIsoTimeFormat)});
        }
    }

    // With mutex_ held: a parent receives the approved activities of the child's class that
    // parents may see; a teacher those of the teacher's classes that teachers may see.
    bool receives(const Activity& a, qint64 uid, int type, qint64 child) const
    {
        // What holds for both kinds of account: the activity must be approved, come from somebody
        // else, and not be deleted from this account's list.
        if (a.status != 1 || a.publisherUid == uid || removed_.contains({uid, a.id})) {
            return false;
        }
        if (type == 1) {
            const auto student = seed_->student(child);
            return student && seenByParents(a.objType) && a.classIds.contains(student->classId);
        }
        if (type == 0) {
            const auto teacher = seed_->teacher(uid);
            if (!teacher || !seenByTeachers(a.objType)) {
                return false;
            }
            return std::any_of(teacher->classIds.cbegin(), teacher->classIds.cend(),
                               [&a](qint64 id) { return a.classIds.contains(id); });
        }
        return false;
    }

    QString className(qint64 classId) const
    {
        const auto c = seed_->schoolClass(classId);
        if (!c) {
            return QString();
        }
        // A class apart from its school reads with its grade: "一年级(1)班".
        const auto grade = seed_->grade(c->gradeId);
        return grade ? grade->name + c->name : c->name;
    }

    std::shared_ptr<SeedData> seed_;
    // Guards activities_, removed_ and nextId_, which requests change. commentTexts_ is filled in
    // the constructor and not changed after it.
    QMutex mutex_;
    QHash<qint64, Activity> activities_;
    QSet<QPair<qint64, qint64>> removed_; // (account, activity) deleted from a received list
    QStringList commentTexts_;
    qint64 nextId_ = 1;
};

} // namespace

HandlerTable activityHandlers(const std::shared_ptr<SeedData>& seed)
{
    // The factory keeps its own shared_ptr, so the seed is still there whenever the store gets
    // built.
    const LazyStore<ActivityStore> store([seed] { return std::make_shared<ActivityStore>(seed); });
    return {
        {9, 1, [store](const QVariantMap& r) { return store->page(r); }},
        {9, 2, [store](const QVariantMap& r) { return store->detail(r); }},
        {9, 3, [store](const QVariantMap& r) { return store->remove(r, true); }},
        {9, 4, [store](const QVariantMap& r) { return store->remove(r, false); }},
        {9, 6, [store](const QVariantMap& r) { return store->write(r, false); }},
        {9, 7, [store](const QVariantMap& r) { return store->write(r, true); }},
        {9, 8, [store](const QVariantMap& r) { return store->comment(r); }},
        {9, 9, [store](const QVariantMap& r) { return store->comments(r); }},
        {9, 10, [store](const QVariantMap& r) { return store->like(r, true); }},
        {9, 11, [store](const QVariantMap& r) { return store->likeCount(r); }},
        {9, 12, [store](const QVariantMap& r) { return store->liked(r); }},
        {9, 13, [store](const QVariantMap& r) { return store->like(r, false); }},
    };
}

} // namespace sandbox
