/*
 * Answers the leave-note pairs of group 16 from a LeaveStore in memory, so a note written, decided
 * or deleted through one pair shows in the next list. The store is filled from the leave seed file
 * by the first request that needs it, and all handlers but 16/5 share it. A note starts waiting or
 * already agreed; once it is decided, it can be neither changed nor deleted. Methods look up
 * people in the seed first and then take the mutex for the work on the notes.
 */
#include "sandbox/handlers/LeaveHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <algorithm>

namespace sandbox
{

namespace
{

// Fixed width with the largest unit first, so two times in this form compare as text in the same
// order as in time. The sort in the LeaveStore constructor relies on that.
const QString kServerTime = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// These numbers go to the client as they are. The -1 and 3 that page() accepts are list filters
// and are never stored in a note.
enum NoteStatus { Waiting = 0, Agreed = 1, Refused = 2 };

struct LeaveNote {
    qint64 id = 0;
    int status = Waiting;
    qint64 studentUid = 0;
    QString studentName;
    qint64 classId = 0;
    qint64 auditingUid = 0;
    QString auditerName;
    QString start;
    QString end;
    QString remark;
    QString leaveDate;
    QString tel;
    qint64 createUid = 0;

    // The row form shared by the 16/1 list and the single note of 16/6, so a key changed here
    // changes both replies.
    QVariantMap toMap() const
    {
        return {{QStringLiteral("id"), id},
                {QStringLiteral("status"), status},
                {QStringLiteral("uid_student"), studentUid},
                {QStringLiteral("student_name"), studentName},
                {QStringLiteral("class_id"), classId},
                {QStringLiteral("uid_auditing"), auditingUid},
                {QStringLiteral("auditer_name"), auditerName},
                {QStringLiteral("start_time"), start},
                {QStringLiteral("end_time"), end},
                {QStringLiteral("remark"), remark},
                {QStringLiteral("leave_date"), leaveDate},
                {QStringLiteral("tel"), tel}};
    }
};

// The service keeps times with a "T" and seconds; clients send "yyyy-MM-dd HH:mm" or with
// seconds. Invalid when neither.
QDateTime clientTime(const QString& text)
{
    // The longer form is tried first: "2024-03-05 08:00:00" parses here, while "2024-03-05 08:00"
    // fails and is caught by the second try.
    QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid()) {
        t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return t;
}

// The notes, newest first, behind every pair; handlers run on the server's threads.
class LeaveStore
{
public:
    LeaveStore(std::shared_ptr<SeedData> seed, const QJsonObject& file) : seed_(std::move(seed))
    {
        QStringList reasons;
        for (const QJsonValue& v : file.value(QLatin1String("reasons")).toArray()) {
            reasons.append(v.toString());
        }
        // Keeps the list from being empty, since the remark below is picked with made %
        // reasons.size(), which would otherwise divide by zero.
        if (reasons.isEmpty()) {
            reasons.append(QStringLiteral("请假"));
        }
        const QDate firstDay =
            QDate::fromString(file.value(QLatin1String("firstDay")).toString(), Qt::ISODate);
        // Counts notes across all children, unlike i, so that the reasons and the one-day shift
        // keep alternating from one child to the next.
        int made = 0;
        const QJsonArray children = file.value(QLatin1String("children")).toArray();
        // The highest count of any child, used to line up the ends of the series. With most 3, a
        // child with 3 notes gets day offsets 0, 2, 4 and one with 2 notes gets 2, 4, each plus
        // made % 2.
        int most = 0;
        for (const QJsonValue& v : children) {
            most = std::max(most, v.toObject().value(QLatin1String("count")).toInt());
        }
        for (const QJsonValue& v : children) {
            const QJsonObject child = v.toObject();
            const auto student = seed_->student(child.value(QLatin1String("student")).toInteger());
            // A child the seed does not know gets no notes and does not advance made, though its
            // count has already gone into most.
            if (!student) {
                continue;
            }
            const auto auditor = headTeacher(student->classId);
            const int count = child.value(QLatin1String("count")).toInt();
            // Runs from the oldest note to the newest, because add() puts each one in front. For
            // count 3 the statuses are 2, 1, 0: refused, agreed, waiting. The cycle repeats every
            // three notes.
            for (int i = 0; i < count; ++i, ++made) {
                LeaveNote note = noteFor(*student);
                // The newest notes wait; older ones have been decided.
                note.status = (count - 1 - i) % 3;
                // A class without a teacher still gets decided notes; they keep auditing uid 0 and
                // an empty name.
                if (note.status != Waiting && auditor) {
                    note.auditingUid = auditor->uid;
                    note.auditerName = auditor->realName;
                }
                // Every child's latest note falls in the same last days.
                const QDate day = firstDay.addDays(2 * (most - count + i) + made % 2);
                // Each note starts at 08:00 and ends at 17:30, on the same day for even i and on
                // the next for odd i. It counts as written the evening before it starts.
                note.start = QDateTime(day, QTime(8, 0)).toString(kServerTime);
                note.end = QDateTime(day.addDays(i % 2), QTime(17, 30)).toString(kServerTime);
                note.leaveDate = QDateTime(day.addDays(-1), QTime(20, 15)).toString(kServerTime);
                note.remark = reasons.at(made % reasons.size());
                note.createUid = parentUid(student->uid);
                add(note);
            }
        }
        // The lists show the latest written first, whoever's child it is.
        std::stable_sort(notes_.begin(), notes_.end(), [](const LeaveNote& a, const LeaveNote& b) {
            return a.leaveDate > b.leaveDate;
        });
    }

    // 16/1: a parent's child's notes (status -1), or a teacher's waiting (0) or handled (3).
    QVariantMap page(const QVariantMap& request) const
    {
        const QVariantMap context = contextOf(request);
        const int userType = context.value(QStringLiteral("user_type")).toInt();
        const int status = context.value(QStringLiteral("status")).toInt();
        const qint64 uid = idOf(context, "uid");
        const qint64 child = idOf(context, "uid_child");
        const auto teacher = seed_->teacher(uid);
        QVariantList rows;
        // Taken after the seed lookup and held until the reply is built, so the rows show one
        // state of the list.
        QMutexLocker lock(&mutex_);
        for (const LeaveNote& note : notes_) {
            bool shown = false;
            // User type 1 is matched by the child's uid alone; other types go by the teacher's
            // uid. Waiting notes are offered to every teacher of the class, handled ones only to
            // the teacher who decided them. Any other status gives a teacher an empty list.
            if (userType == 1) {
                shown = note.studentUid == child && (status == -1 || note.status == status);
            } else if (status == 0) {
                shown =
                    note.status == Waiting && teacher && teacher->classIds.contains(note.classId);
            } else if (status == 3) {
                shown = note.status != Waiting && note.auditingUid == uid;
            }
            if (shown) {
                rows.append(note.toMap());
            }
        }
        // Paging comes after filtering, so a page is counted in rows this user sees and not in
        // stored notes.
        const QVariantList shown = pageRows(rows, pageOf(context, "index", "size", 20));
        return {{QStringLiteral("getAskLeaveListEntityResultReturn"), shown}};
    }

    // 16/2: 1 done, 3 already decided, 0 no such note or a status that decides nothing.
    QVariantMap decide(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const int status = context.value(QStringLiteral("status")).toInt();
        const qint64 uid = idOf(context, "uid_auditing");
        const auto teacher = seed_->teacher(uid);
        // Held over both the check and the change: if two teachers decide the same note at once,
        // the second finds it no longer waiting and gets 3.
        QMutexLocker lock(&mutex_);
        LeaveNote* note = find(idOf(context, "ids"));
        // Checked before the note's own state, so a status such as 0 gives 0 even when the note
        // has already been decided.
        if (!note || (status != Agreed && status != Refused)) {
            return res(0);
        }
        if (note->status != Waiting) {
            return res(3);
        }
        note->status = status;
        note->auditingUid = uid;
        note->auditerName = teacher ? teacher->realName : QString();
        return res(1);
    }

    // 16/3: type 0 writes a note (1 done, 0 refused); type 1 changes one: 0 gone, 1 done,
    // 2 refused input, 3 already decided.
    QVariantMap write(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const QDateTime start = clientTime(context.value(QStringLiteral("start_time")).toString());
        const QDateTime end = clientTime(context.value(QStringLiteral("end_time")).toString());
        const QString remark = context.value(QStringLiteral("remark")).toString();
        // An end equal to the start is refused as well: 08:00 to 08:00 is not valid, 08:00 to
        // 08:01 is.
        const bool valid = start.isValid() && end.isValid() && start < end && !remark.isEmpty();
        // Type 1 changes a note; any other type falls through to writing a new one. The order of
        // checks fixes the answer: a decided note sent with bad times gives 3, not 2.
        if (context.value(QStringLiteral("type")).toInt() == 1) {
            QMutexLocker lock(&mutex_);
            LeaveNote* note = find(idOf(context, "id"));
            if (!note) {
                return res(0);
            }
            if (note->status != Waiting) {
                return res(3);
            }
            if (!valid) {
                return res(2);
            }
            // Only the times and the remark change. The note keeps its id, its leave date and its
            // place in the list.
            note->start = start.toString(kServerTime);
            note->end = end.toString(kServerTime);
            note->remark = remark;
            return res(1);
        }
        const auto student = seed_->student(idOf(context, "uid_student"));
        if (!valid || !student) {
            return res(0);
        }
        LeaveNote note = noteFor(*student);
        // A note can be written already agreed and then needs no decision: decide() would answer 3
        // for it. Any other status sent, refused included, is stored as waiting.
        note.status = context.value(QStringLiteral("status")).toInt() == Agreed ? Agreed : Waiting;
        if (note.status == Agreed) {
            note.auditingUid = idOf(context, "uid_auditing");
            const auto teacher = seed_->teacher(note.auditingUid);
            note.auditerName = teacher ? teacher->realName : QString();
        }
        note.start = start.toString(kServerTime);
        note.end = end.toString(kServerTime);
        note.remark = remark;
        // Not part of the validity check above: a leave date that cannot be parsed is stored as
        // empty text and the note is still accepted.
        note.leaveDate = clientTime(context.value(QStringLiteral("leave_date")).toString())
                             .toString(kServerTime);
        note.createUid = idOf(context, "create_uid");
        // The note is local until now, so the lock is needed only for adding it. It goes to the
        // front whatever its leave date says, as the list is not sorted again after construction.
        QMutexLocker lock(&mutex_);
        add(note);
        return res(1);
    }

    // 16/6: the note, or an empty context for an unknown id.
    QVariantMap one(const QVariantMap& request) const
    {
        // The map is built before the lock is released; the pointer from find() must not be used
        // after that.
        QMutexLocker lock(&mutex_);
        const LeaveNote* note = find(idOf(contextOf(request), "id"));
        return note ? note->toMap() : QVariantMap();
    }

    // 16/7: 1 deleted, 3 already decided (kept), 0 no such note.
    QVariantMap remove(const QVariantMap& request)
    {
        const qint64 id = idOf(contextOf(request), "id");
        QMutexLocker lock(&mutex_);
        // The index holds only while the lock does, since another thread's add() or remove()
        // shifts the notes. It is -1 for an unknown id, so it is tested before at() is used.
        const qsizetype i = indexOf(id);
        if (i >= 0 && notes_.at(i).status != Waiting) {
            return res(3);
        }
        if (i >= 0) {
            notes_.removeAt(i);
            return res(1);
        }
        return res(0);
    }

private:
    // The first teacher in the seed's order who has the class, or none. With several teachers in a
    // class, the seed's order picks the auditor of the generated notes.
    std::optional<SeedTeacher> headTeacher(qint64 classId) const
    {
        for (const SeedTeacher& teacher : seed_->teachers()) {
            if (teacher.classIds.contains(classId)) {
                return teacher;
            }
        }
        return std::nullopt;
    }

    // The first parent in the seed's order, or 0 for a student without parents.
    qint64 parentUid(qint64 studentUid) const
    {
        const QList<SeedParent> parents = seed_->parentsOf(studentUid);
        return parents.isEmpty() ? 0 : parents.first().uid;
    }

    // Fills in only what follows from the student. Times, remark and any decision are left to the
    // caller, and the id to add().
    LeaveNote noteFor(const SeedStudent& student) const
    {
        LeaveNote note;
        note.studentUid = student.uid;
        note.studentName = student.realName;
        note.classId = student.classId;
        QStringList tels;
        for (const SeedParent& parent : seed_->parentsOf(student.uid)) {
            // Parents without a number are left out before joining, so the text has no stray
            // commas: numbers "111", "" and "222" give "111,222".
            if (!parent.tel.isEmpty()) {
                tels.append(parent.tel);
            }
        }
        note.tel = tels.join(QLatin1Char(','));
        return note;
    }

    // With mutex_ held, or before the store is shared.
    void add(LeaveNote note)
    {
        // Ids start at 1 and the counter never goes back, so the id of a deleted note is not given
        // out again and a late request for it finds nothing.
        note.id = ++lastId_;
        notes_.prepend(note);
    }

    // Call with mutex_ held. The pointer leads into notes_ and is good only until the list next
    // changes or the lock is released.
    LeaveNote* find(qint64 id)
    {
        const qsizetype i = indexOf(id);
        return i < 0 ? nullptr : &notes_[i];
    }

    const LeaveNote* find(qint64 id) const
    {
        const qsizetype i = indexOf(id);
        return i < 0 ? nullptr : &notes_.at(i);
    }

    qsizetype indexOf(qint64 id) const
    {
        for (qsizetype i = 0; i < notes_.size(); ++i) {
            if (notes_.at(i).id == id) {
                return i;
            }
        }
        return -1;
    }

    std::shared_ptr<SeedData> seed_;
    // Mutable so that the const readers page() and one() can lock it too.
    mutable QMutex mutex_;
    QList<LeaveNote> notes_; // newest first
    qint64 lastId_ = 0;
};

// 16/5: the students of a class as the teacher's leave form offers them.
QVariantMap classStudents(const SeedData& seed, const QVariantMap& request)
{
    const qint64 classId = idOf(contextOf(request), "class_id");
    const auto schoolClass = seed.schoolClass(classId);
    // An unknown class leaves the grade empty as well; names then fall back to empty text and the
    // grade id to 0.
    const auto grade = schoolClass ? seed.grade(schoolClass->gradeId) : std::nullopt;
    QVariantList rows;
    for (const SeedStudent& student : seed.studentsOfClass(classId)) {
        rows.append(
            QVariantMap{{QStringLiteral("uid"), student.uid},
                        {QStringLiteral("real_name"), student.realName},
                        {QStringLiteral("study_num"), student.studyNum},
                        {QStringLiteral("class_id"), student.classId},
                        {QStringLiteral("class_name"), schoolClass ? schoolClass->name : QString()},
                        {QStringLiteral("grade_id"), grade ? grade->id : 0},
                        {QStringLiteral("grade_name"), grade ? grade->name : QString()}});
    }
    return listContext(rows);
}

} // namespace

HandlerTable leaveHandlers(const std::shared_ptr<SeedData>& seed)
{
    // Each handler below captures a copy of this, and the copies share one store. 16/5 needs only
    // the seed, so asking for a class's students does not build the notes.
    const LazyStore<LeaveStore> store([seed] {
        return std::make_shared<LeaveStore>(seed, SeedFiles::load(QStringLiteral("leave")));
    });
    return {
        {16, 1, [store](const QVariantMap& r) { return store->page(r); }},
        {16, 2, [store](const QVariantMap& r) { return store->decide(r); }},
        {16, 3, [store](const QVariantMap& r) { return store->write(r); }},
        {16, 5, [seed](const QVariantMap& r) { return classStudents(*seed, r); }},
        {16, 6, [store](const QVariantMap& r) { return store->one(r); }},
        {16, 7, [store](const QVariantMap& r) { return store->remove(r); }},
    };
}

} // namespace sandbox
