#include "sandbox/handlers/HomeworkHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/UnreadCounts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <map>

namespace sandbox
{

namespace
{

struct Homework {
    qint64 id = 0;
    qint64 sender = 0;
    QList<qint64> classIds;
    QList<qint64> studyIds;
    QString text;
    QDateTime planTime;
    int pictures = 0; // notice picture numbers from firstPicture on
    int firstPicture = 0;
    QStringList uploaded; // pictures sent with a publish or modify
    QString status = QStringLiteral("审核通过");
};

QString idText(const QList<qint64>& ids)
{
    QStringList parts;
    for (qint64 id : ids) {
        parts << QString::number(id);
    }
    return parts.join(QLatin1Char(','));
}

QString serviceTime(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Every homework of the school, with the parents' read marks; handlers run on the server's
// threads, so every access holds the lock.
class HomeworkStore
{
public:
    HomeworkStore(std::shared_ptr<SeedData> seed, std::weak_ptr<UnreadCounts> unread)
        : seed_(std::move(seed)), unread_(std::move(unread))
    {
        const QJsonObject file = SeedFiles::load(QStringLiteral("homework"));
        for (const QJsonValue& v : file.value(QLatin1String("childTeachers")).toArray()) {
            childTeachers_.append(v.toObject().toVariantMap());
        }
        const QJsonObject compose = SeedFiles::load(QStringLiteral("compose"));
        for (const QJsonValue& v : compose.value(QLatin1String("subjects")).toArray()) {
            const QJsonObject s = v.toObject();
            subjects_.insert(s.value(QLatin1String("study_id")).toInteger(),
                             s.value(QLatin1String("study_name")).toString());
        }
        generate(file);
    }

    // 5/1: the child's released homework, newest first, 0-based pages.
    QVariantMap parentList(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        QMutexLocker lock(&mutex_);
        const auto child = seed_->student(idOf(c, "uid_child"));
        if (!child || !seed_->parent(idOf(c, "uid"))) {
            return {};
        }
        const QList<const Homework*> rows =
            released(matching({child->classId}, c.value(QStringLiteral("get_date")).toString(),
                              idsIn(c.value(QStringLiteral("study_ids")).toString())));
        const int size = qMax(1, c.value(QStringLiteral("pagesize")).toInt());
        const int first = qMax(0, c.value(QStringLiteral("pageindex")).toInt()) * size;
        const qint64 reader = idOf(c, "uid");
        QVariantList list;
        for (int i = first; i < rows.size() && i < first + size; ++i) {
            QVariantMap row = common(*rows[i], webBaseOf(request));
            // The parent's copy and the sent homework share one id here, so a detail asked by
            // either finds it.
            row.insert(QStringLiteral("mes_get_id"), rows[i]->id);
            row.insert(QStringLiteral("mes_send_id"), rows[i]->id);
            row.insert(QStringLiteral("study_name"), subjectNames(rows[i]->studyIds));
            row.insert(QStringLiteral("status"), isUnread(reader, *rows[i]) ? "0" : "1");
            list.append(row);
        }
        return {{QStringLiteral("homeworkParentGetEntityResult"), list}};
    }

    // 5/2: the homework of the teacher's classes (or of the ones asked), 1-based pages; with a
    // single "class_id" the teacher summary's day list of that class.
    QVariantMap teacherList(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        QMutexLocker lock(&mutex_);
        if (c.contains(QStringLiteral("class_id"))) {
            return classDay(c, webBaseOf(request));
        }
        const auto teacher = seed_->teacher(idOf(c, "uid"));
        if (!teacher) {
            return {};
        }
        // The teacher's homework list shows what the homework count stood for.
        const std::shared_ptr<UnreadCounts> unread = unread_.lock();
        if (unread && c.value(QStringLiteral("message_type_id")).toInt() == kHomeworkType) {
            unread->clear({teacher->uid, 0, 0}, kHomeworkType);
        }
        QList<qint64> classes = idsIn(c.value(QStringLiteral("class_ids")).toString());
        if (classes.isEmpty()) {
            classes = teacher->classIds;
        }
        const QString begin = c.value(QStringLiteral("time_begin")).toString();
        const QList<const Homework*> rows = matching(
            classes, begin.left(10), idsIn(c.value(QStringLiteral("study_ids")).toString()));
        const int size = qMax(1, c.value(QStringLiteral("size")).toInt());
        const int first = (qMax(1, c.value(QStringLiteral("index")).toInt()) - 1) * size;
        QVariantList list;
        for (int i = first; i < rows.size() && i < first + size; ++i) {
            list.append(teacherRow(*rows[i], webBaseOf(request)));
        }
        return {{QStringLiteral("homeworkTeacherGetEntityResult"), list}};
    }

    // 5/3: only a homework that exists goes, and answers 1.
    QVariantMap remove(const QVariantMap& request)
    {
        QMutexLocker lock(&mutex_);
        return res(rows_.erase(idOf(contextOf(request), "ids")) == 1 ? 1 : 0);
    }

    // 5/5 (modify false) and 5/4: refused (res 0) without text, classes or subjects, for
    // someone who is no teacher, or for a homework that is not the sender's.
    QVariantMap write(const QVariantMap& request, bool modify)
    {
        const QVariantMap c = contextOf(request);
        QMutexLocker lock(&mutex_);
        const qint64 sender = idOf(c, "uid_send");
        const QList<qint64> classes = idsIn(c.value(QStringLiteral("class_ids")).toString());
        const QList<qint64> subjects = idsIn(c.value(QStringLiteral("study_ids")).toString());
        const QString text = c.value(QStringLiteral("context")).toString();
        if (!seed_->teacher(sender) || classes.isEmpty() || subjects.isEmpty() ||
            text.trimmed().isEmpty()) {
            return res(0);
        }
        Homework h;
        if (modify) {
            auto it = rows_.find(idOf(c, "id"));
            if (it == rows_.end() || it->second.sender != sender) {
                return res(0);
            }
            h = it->second;
        } else {
            h.id = nextId_++;
            h.sender = sender;
            h.status = QStringLiteral("待审核");
        }
        h.classIds = classes;
        h.studyIds = subjects;
        h.text = text;
        QDateTime plan = QDateTime::fromString(c.value(QStringLiteral("plan_time")).toString(),
                                               QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!plan.isValid()) {
            plan = QDateTime::fromString(c.value(QStringLiteral("plan_time")).toString(),
                                         QStringLiteral("yyyy-MM-dd HH:mm"));
        }
        h.planTime = plan.isValid() ? plan : seed_->now();
        h.uploaded = c.value(QStringLiteral("mes_pic"))
                         .toString()
                         .split(QLatin1Char(','), Qt::SkipEmptyParts);
        h.pictures = 0;
        rows_[h.id] = h;
        return res(1);
    }

    // 5/6: the days of the asked month that have homework of the class(es) and subjects.
    QVariantMap monthDays(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        QMutexLocker lock(&mutex_);
        const QDate month = QDate::fromString(c.value(QStringLiteral("date")).toString(),
                                              QStringLiteral("yyyy-MM-d"));
        if (!month.isValid()) {
            return {};
        }
        QList<qint64> classes = idsIn(c.value(QStringLiteral("class_id")).toString());
        if (classes.isEmpty()) {
            if (const auto teacher = seed_->teacher(idOf(c, "user_id"))) {
                classes = teacher->classIds;
            }
        }
        const QList<qint64> subjects = idsIn(c.value(QStringLiteral("study_ids")).toString());
        // A parent's calendar marks only the days of homework released to parents.
        const bool parent = c.value(QStringLiteral("user_type")).toInt() == 1;
        QSet<int> days;
        for (const auto& [id, h] : rows_) {
            const QDate d = h.planTime.date();
            if (d.year() == month.year() && d.month() == month.month() && shares(h, classes) &&
                (subjects.isEmpty() || sharesSubject(h, subjects)) && (!parent || isReleased(h))) {
                days.insert(d.day());
            }
        }
        QList<int> sorted(days.begin(), days.end());
        std::sort(sorted.begin(), sorted.end());
        QVariantList list;
        for (int day : sorted) {
            list.append(QVariantMap{{QStringLiteral("day"), day}});
        }
        return {{QStringLiteral("date"), month.toString(QStringLiteral("yyyy-MM-dd"))},
                {QStringLiteral("homeworkParentGetMonthEntityResult"), list},
                {QStringLiteral("count"), list.size()}};
    }

    // 5/7: one homework by "mes_send_id" (teacher) or "mes_get_id" (parent, who has then read
    // it), or by "id" (the teacher's publishing screen loading one to change); an unknown id
    // gets the two-entry refusal.
    QVariantMap detail(const QVariantMap& request)
    {
        const QVariantMap c = contextOf(request);
        QMutexLocker lock(&mutex_);
        const qint64 getId = idOf(c, "mes_get_id");
        const qint64 sendId = idOf(c, "mes_send_id");
        const qint64 id = getId ? getId : sendId ? sendId : idOf(c, "id");
        const auto it = rows_.find(id);
        // A parent's copy exists only once the homework is released.
        if (it == rows_.end() || (getId && !isReleased(it->second))) {
            return {{QStringLiteral("res"), 0},
                    {QStringLiteral("msg"), QStringLiteral("作业不存在")}};
        }
        if (getId) {
            // The request names no reader: its session does.
            const auto reader =
                seed_->accountByToken(request.value(QStringLiteral("token")).toString());
            read_[reader ? reader->userId : 0].insert(id);
        }
        const Homework& h = it->second;
        QVariantMap row = common(h, webBaseOf(request));
        QStringList classNames;
        for (qint64 classId : h.classIds) {
            if (const auto sc = seed_->schoolClass(classId)) {
                const auto grade = seed_->grade(sc->gradeId);
                classNames << (grade ? grade->name : QString()) + sc->name;
            }
        }
        row.insert(QStringLiteral("id"), h.id);
        row.insert(QStringLiteral("class_ids"), idText(h.classIds));
        row.insert(QStringLiteral("class_names"), classNames.join(QLatin1Char(',')));
        row.insert(QStringLiteral("study_ids"), idText(h.studyIds));
        row.insert(QStringLiteral("study_names"), subjectNames(h.studyIds) + QLatin1Char(','));
        row.insert(QStringLiteral("mes"), QStringLiteral("0"));
        row.insert(QStringLiteral("obj_type"), 2);
        return {{QStringLiteral("homeworkGetDetailByIDEntityResult"), row},
                {QStringLiteral("res"), 1},
                {QStringLiteral("for_modify"), c.value(QStringLiteral("for_modify"))}};
    }

    // The released homework of the child's class that the parent has not opened.
    std::optional<int> unreadCount(const UnreadCounts::Identity& who)
    {
        if (who.type != 1) {
            return std::nullopt;
        }
        QMutexLocker lock(&mutex_);
        const auto child = seed_->student(who.child);
        if (!child) {
            return 0;
        }
        int count = 0;
        for (const Homework* h : released(matching({child->classId}, QString(), {}))) {
            count += isUnread(who.uid, *h) ? 1 : 0;
        }
        return count;
    }

    // 6/12: the child's subject teachers, one subject taught by two of them, and a teacher for
    // every other subject of the child's homework, so that the parent's filter offers each
    // subject the list holds.
    QVariantMap childSubjects(const QVariantMap& request)
    {
        const auto child = seed_->student(idOf(contextOf(request), "student_id"));
        if (!child) {
            return {{QStringLiteral("teacherGetStudyResult"), QVariantList()}};
        }
        QVariantList teachers = childTeachers_;
        QSet<QString> named;
        for (const QVariant& t : teachers) {
            named.insert(t.toMap().value(QStringLiteral("name")).toString());
        }
        QMutexLocker lock(&mutex_);
        QList<qint64> used;
        for (const Homework* h : matching({child->classId}, QString(), {})) {
            for (qint64 id : h->studyIds) {
                if (!used.contains(id)) {
                    used.append(id);
                }
            }
        }
        std::sort(used.begin(), used.end());
        for (qint64 id : used) {
            const QString name = subjects_.value(id);
            if (!name.isEmpty() && !named.contains(name)) {
                named.insert(name);
                teachers.append(
                    QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}});
            }
        }
        return {{QStringLiteral("teacherGetStudyResult"), teachers}};
    }

private:
    void generate(const QJsonObject& file)
    {
        const int days = file.value(QLatin1String("days")).toInt(60);
        const QJsonArray rotation = file.value(QLatin1String("slots")).toArray();
        const QJsonObject texts = file.value(QLatin1String("texts")).toObject();
        QHash<qint64, qint64> senderOf;
        for (const SeedTeacher& t : seed_->teachers()) {
            for (qint64 classId : t.classIds) {
                if (!senderOf.contains(classId)) {
                    senderOf.insert(classId, t.uid);
                }
            }
        }
        const qint64 fallback = seed_->teachers().isEmpty() ? 0 : seed_->teachers().first().uid;
        // Today's homework is set in the afternoon, but never later than a minute ago (and not
        // before today): a homework published now, whose time the client sends to the second,
        // is the newest whatever the hour.
        const QDateTime now = seed_->now();
        const QDate today = now.date();
        const QDateTime latest = std::max(now.addSecs(-60), today.startOfDay());
        int n = 0;
        for (int back = days; back >= 0; --back) {
            const QDate day = today.addDays(-back);
            if (rotation.isEmpty()) {
                continue;
            }
            const QJsonArray slot = rotation.at(day.dayOfYear() % rotation.size()).toArray();
            for (const SeedClass& sc : seed_->classes()) {
                for (int s = 0; s < slot.size(); ++s) {
                    const qint64 subject = slot.at(s).toInteger();
                    const QJsonArray options = texts.value(QString::number(subject)).toArray();
                    Homework h;
                    h.id = nextId_++;
                    h.sender = senderOf.value(sc.id, fallback);
                    h.classIds = {sc.id};
                    h.studyIds = {subject};
                    h.text = options.isEmpty()
                                 ? QString()
                                 : options.at((day.day() + s) % options.size()).toString();
                    h.planTime = std::min(QDateTime(day, QTime(16, 30 + s * 5)), latest);
                    ++n;
                    if (n % 4 == 0) {
                        h.pictures = 1 + n % 3;
                        h.firstPicture = n % 7;
                    }
                    if (n % 7 == 0) {
                        h.status = QStringLiteral("待审核");
                    } else if (n % 11 == 0) {
                        h.status = QStringLiteral("未通过");
                    }
                    rows_[h.id] = h;
                }
            }
        }
    }

    // Parents see a homework only once the school has approved it; until then (and when it is
    // refused) only its teacher lists it.
    static bool isReleased(const Homework& h) { return h.status == QStringLiteral("审核通过"); }

    static QList<const Homework*> released(QList<const Homework*> rows)
    {
        rows.removeIf([](const Homework* h) { return !isReleased(*h); });
        return rows;
    }

    // With mutex_ held. Homework of earlier days counts as seen; the day's own stays unread
    // until the parent opens it.
    bool isUnread(qint64 reader, const Homework& h) const
    {
        return h.planTime.date() >= seed_->now().date() && !read_.value(reader).contains(h.id);
    }

    QString subjectNames(const QList<qint64>& ids) const
    {
        QStringList names;
        for (qint64 id : ids) {
            names << subjects_.value(id, QString::number(id));
        }
        return names.join(QLatin1Char(','));
    }

    static bool shares(const Homework& h, const QList<qint64>& classes)
    {
        for (qint64 id : h.classIds) {
            if (classes.contains(id)) {
                return true;
            }
        }
        return false;
    }

    static bool sharesSubject(const Homework& h, const QList<qint64>& subjects)
    {
        for (qint64 id : h.studyIds) {
            if (subjects.contains(id)) {
                return true;
            }
        }
        return false;
    }

    // Newest first; day "yyyy-MM-dd" or empty for all days.
    QList<const Homework*> matching(const QList<qint64>& classes, const QString& day,
                                    const QList<qint64>& subjects) const
    {
        const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
        QList<const Homework*> rows;
        for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
            const Homework& h = it->second;
            if (shares(h, classes) && (!date.isValid() || h.planTime.date() == date) &&
                (subjects.isEmpty() || sharesSubject(h, subjects))) {
                rows.append(&h);
            }
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Homework* a, const Homework* b) {
            return a->planTime > b->planTime;
        });
        return rows;
    }

    QVariantMap common(const Homework& h, const QString& base) const
    {
        QStringList pics;
        QStringList thumbs;
        for (int i = 0; i < h.pictures; ++i) {
            pics << base + QStringLiteral("/images/notice/%1.png").arg(h.firstPicture + i);
            thumbs << base + QStringLiteral("/images/notice/%1_thumb.png").arg(h.firstPicture + i);
        }
        pics += h.uploaded;
        thumbs += h.uploaded;
        const auto teacher = seed_->teacher(h.sender);
        return {{QStringLiteral("title"), QStringLiteral("家庭作业")},
                {QStringLiteral("context"), h.text},
                {QStringLiteral("plan_time"), serviceTime(h.planTime)},
                {QStringLiteral("mes_pic"), pics.join(QLatin1Char(','))},
                {QStringLiteral("mes_pic_thumbnail"), thumbs.join(QLatin1Char(','))},
                {QStringLiteral("pic_mes"), QString::number(pics.size())},
                {QStringLiteral("uid_send"), QString::number(h.sender)},
                {QStringLiteral("sender_name"), teacher ? teacher->realName : QString()},
                {QStringLiteral("school_id"), seed_->school().id},
                {QStringLiteral("message_type_name"), QStringLiteral("家庭作业")},
                {QStringLiteral("status_name"), h.status}};
    }

    QVariantMap teacherRow(const Homework& h, const QString& base) const
    {
        QVariantMap row = common(h, base);
        row.insert(QStringLiteral("id"), h.id);
        row.insert(QStringLiteral("class_ids"), idText(h.classIds));
        row.insert(QStringLiteral("study_ids"), idText(h.studyIds));
        row.insert(QStringLiteral("study_names"), subjectNames(h.studyIds));
        return row;
    }

    QVariantMap classDay(const QVariantMap& c, const QString& base) const
    {
        QVariantList list;
        if (const auto sc = seed_->schoolClass(idOf(c, "class_id"))) {
            const QString day = c.value(QStringLiteral("time_begin")).toString().left(10);
            for (const Homework* h : matching({sc->id}, day, {})) {
                QVariantMap row = teacherRow(*h, base);
                // The class's day list names a refusal in full.
                if (h->status == QStringLiteral("未通过")) {
                    row.insert(QStringLiteral("status_name"), QStringLiteral("未通过审核"));
                }
                list.append(row);
            }
        }
        return {{QStringLiteral("homeworkTeacherGetEntityResult"), list}};
    }

    static constexpr int kHomeworkType = 3; // the home screens' message type

    std::shared_ptr<SeedData> seed_;
    std::weak_ptr<UnreadCounts> unread_;
    QMutex mutex_;
    std::map<qint64, Homework> rows_;
    QHash<qint64, QSet<qint64>> read_; // by reader: the homework opened
    QHash<qint64, QString> subjects_;
    QVariantList childTeachers_;
    qint64 nextId_ = 5001;
};

} // namespace

HandlerTable homeworkHandlers(const std::shared_ptr<SeedData>& seed,
                              const std::shared_ptr<UnreadCounts>& unread)
{
    // The counts hold the store through its counter: neither the store nor the closure that
    // makes it may hold the counts in return, or the two would keep each other alive.
    const LazyStore<HomeworkStore> store([seed, weak = std::weak_ptr<UnreadCounts>(unread)] {
        return std::make_shared<HomeworkStore>(seed, weak);
    });
    if (unread) {
        unread->setCounter(
            3, [store](const UnreadCounts::Identity& who) { return store->unreadCount(who); });
    }
    return {
        {5, 1, [store](const QVariantMap& r) { return store->parentList(r); }},
        {5, 2, [store](const QVariantMap& r) { return store->teacherList(r); }},
        {5, 3, [store](const QVariantMap& r) { return store->remove(r); }},
        {5, 4, [store](const QVariantMap& r) { return store->write(r, true); }},
        {5, 5, [store](const QVariantMap& r) { return store->write(r, false); }},
        {5, 6, [store](const QVariantMap& r) { return store->monthDays(r); }},
        {5, 7, [store](const QVariantMap& r) { return store->detail(r); }},
        {6, 12, [store](const QVariantMap& r) { return store->childSubjects(r); }},
    };
}

} // namespace sandbox
