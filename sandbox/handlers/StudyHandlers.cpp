/*
 * Builds exam lists, results, rankings, statistics and week timetables from a few seed rows,
 * computing each score when it is asked for instead of storing it. The handlers share one
 * read-only StudySeed, while students, classes and teachers are looked up in SeedData on each
 * request. Results follow one path: classScores makes the ranked rows of a whole class,
 * classTotals adds them up per student, and the handlers filter, page or summarise them. Replies
 * agree with each other only because a score depends on nothing but the seed number, the student,
 * the exam and the subject.
 */
#include "sandbox/handlers/StudyHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/SeedRandom.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/UnreadCounts.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace sandbox
{

namespace
{

// Compared with an exam's type in history, so it has to equal the "type" text of the seed file;
// otherwise the history of totals stays empty.
const QString kJointExam = QStringLiteral("统考");

// Id 0 belongs to the combined paper. fullMarks is both the scale a percentage is applied to and
// the ceiling of a score.
struct Subject {
    int id = 0;
    QString name;
    int fullMarks = 100;
};

// An exam as the seed file describes it, with its relative day already turned into a date.
struct Exam {
    qint64 id = 0;
    QString name;
    QString type;
    QDate day;
    // Only the value 1 makes classScores produce results; the raw number also goes to the client
    // as "result_published".
    int published = 0;
    QList<int> subjectIds; // 0: one combined paper
};

// One student's result in one subject of one exam.
struct Score {
    qint64 uid = 0;
    QString name;
    Subject subject;
    // A multiple of 0.5, which a double holds exactly, so sums and the equality test for tied
    // ranks are exact too.
    double result = 0;
    // 0 until rank() fills it in; places start at 1.
    int rank = 0;
};

// The rows of seed/study.json, with the exams placed before the day the seed was loaded.
class StudySeed
{
public:
    // Missing keys are no error: Qt's JSON calls then give empty arrays, empty texts or the stated
    // defaults, so an empty file leads to empty replies.
    StudySeed(const QJsonObject& file, const QDate& today)
    {
        // Cut to 32 bits. Every absence and score is drawn from this number, so changing it
        // redraws them all.
        scoreSeed_ = quint32(file.value(QLatin1String("scoreSeed")).toInteger());
        for (const QJsonValue& v : file.value(QLatin1String("subjects")).toArray()) {
            const QJsonObject o = v.toObject();
            subjects_.append({o.value(QLatin1String("id")).toInt(),
                              o.value(QLatin1String("name")).toString(),
                              o.value(QLatin1String("fullMarks")).toInt(100)});
        }
        const QJsonObject combined = file.value(QLatin1String("combinedSubject")).toObject();
        // The id is fixed at 0 whatever the row says, because an exam's subject list names the
        // combined paper by 0.
        combined_ = {0, combined.value(QLatin1String("name")).toString(),
                     combined.value(QLatin1String("fullMarks")).toInt(300)};
        for (const QJsonValue& v : file.value(QLatin1String("exams")).toArray()) {
            const QJsonObject o = v.toObject();
            // "daysAgo" counts back from today: 3 on the 20th gives the 17th. The date is worked
            // out once here and does not move while the handlers live.
            Exam exam{o.value(QLatin1String("id")).toInteger(),
                      o.value(QLatin1String("name")).toString(),
                      o.value(QLatin1String("type")).toString(),
                      today.addDays(-o.value(QLatin1String("daysAgo")).toInt()),
                      o.value(QLatin1String("published")).toInt(),
                      {}};
            for (const QJsonValue& s : o.value(QLatin1String("subjects")).toArray()) {
                exam.subjectIds.append(s.toInt());
            }
            // File order is kept and nothing sorts it later. examList pages in this order and
            // history reverses it, so the file has to list the newest exam first.
            exams_.append(exam);
        }
        const QJsonObject timetable = file.value(QLatin1String("timetable")).toObject();
        for (const QJsonValue& v : timetable.value(QLatin1String("periods")).toArray()) {
            // One entry per day, starting with day 1: the number of lessons on that day.
            periods_.append(v.toInt());
        }
        for (const QJsonValue& v : timetable.value(QLatin1String("subjects")).toArray()) {
            lessonNames_.append(v.toString());
        }
        for (const QJsonValue& v : timetable.value(QLatin1String("subjectIds")).toArray()) {
            // Runs parallel to lessonNames_: the id at a position belongs to the name at the same
            // position.
            lessonIds_.append(v.toInt());
        }
    }

    const QList<Exam>& exams() const { return exams_; }
    // Gives a copy of the first exam with the id. Callers take an empty optional as an unknown
    // exam and answer without result rows.
    std::optional<Exam> exam(qint64 id) const
    {
        for (const Exam& e : exams_) {
            if (e.id == id) {
                return e;
            }
        }
        return std::nullopt;
    }
    // Follows the order of the exam's own id list, which becomes the order of subjects in the
    // replies. Ids without a subject row are dropped. The search also runs for id 0, so no
    // ordinary subject may use 0, or it would be listed beside the combined paper.
    QList<Subject> subjectsOf(const Exam& exam) const
    {
        QList<Subject> list;
        for (int id : exam.subjectIds) {
            if (id == 0) {
                list.append(combined_);
            }
            for (const Subject& s : subjects_) {
                if (s.id == id) {
                    list.append(s);
                }
            }
        }
        return list;
    }
    // The best total a student can reach: subjects of 150, 150 and 100 give 400. An exam with only
    // the combined paper gives that paper's marks.
    int fullMarksOf(const Exam& exam) const
    {
        int sum = 0;
        for (const Subject& s : subjectsOf(exam)) {
            sum += s.fullMarks;
        }
        return sum;
    }

    // A few students miss each exam; they have no results in it.
    bool absent(qint64 uid, qint64 examId) const
    {
        // The multipliers keep the two ids apart. With a plain XOR, uid 5 in exam 5 and uid 6 in
        // exam 6 would both cancel to 0 and share one draw. The answer must be repeatable, because
        // classScores and the handlers ask for it separately.
        SeedRandom random(scoreSeed_ ^ quint32(uid * 7919) ^ quint32(examId * 104729));
        return random.chance(25);
    }

    // Whole or half points around the student's own level.
    double score(qint64 uid, qint64 examId, const Subject& subject) const
    {
        // Seeded by the student alone, so a strong student is strong in every exam and subject.
        SeedRandom level(scoreSeed_ ^ quint32(uid * 2654435761u));
        const int percent = level.between(50, 96);
        // Seeded by student, exam and subject together, which gives each paper its own deviation
        // from that level.
        SeedRandom random(scoreSeed_ ^ quint32(uid * 31 + examId * 1009 + subject.id * 17));
        // The deviation can pass the top: a level of 96 plus 10 would be 106 and is held at 100,
        // so a score never exceeds the full marks.
        const int p = std::clamp(percent + random.between(-14, 10), 15, 100);
        // With 150 full marks and p at 83, 124.5 is rounded to 125.
        double result = std::round(subject.fullMarks * p / 100.0);
        // The half point is added only below full marks. Both numbers are whole here, so the
        // result ends at most half a point under the maximum.
        if (result < subject.fullMarks && random.chance(150)) {
            result += 0.5;
        }
        return result;
    }

    // The week is computed from the class id, not stored, so any id gets a plausible timetable.
    // Callers therefore check that the class exists first.
    QVariantList lessons(qint64 classId) const
    {
        QVariantList list;
        // The remainder below divides by the number of names, so an empty list has to leave here.
        if (lessonNames_.isEmpty()) {
            return list;
        }
        for (int day = 1; day <= periods_.size(); ++day) {
            for (int hour = 1; hour <= periods_.at(day - 1); ++hour) {
                // Each hour moves one subject on and each day two, so days start differently. With
                // 7 names, class 5 on day 1, hour 1 gives 15 + 2 + 1 = 18, and 18 % 7 = 4, the
                // fifth name.
                const int i = int((classId * 3 + day * 2 + hour) % lessonNames_.size());
                // value() gives 0 for the id when the id list is shorter than the name list, where
                // at() would require the position to exist.
                list.append(QVariantMap{{QStringLiteral("study_id"), lessonIds_.value(i)},
                                        {QStringLiteral("class_id"), classId},
                                        {QStringLiteral("day"), day},
                                        {QStringLiteral("class_hour"), hour},
                                        {QStringLiteral("name"), lessonNames_.at(i)}});
            }
        }
        return list;
    }

private:
    quint32 scoreSeed_ = 0;
    QList<Subject> subjects_;
    Subject combined_;
    QList<Exam> exams_;
    QList<int> periods_;
    QStringList lessonNames_;
    QList<int> lessonIds_;
};

// Only the day comes from the seed; the time of day is the same for each exam.
QString startOf(const Exam& exam)
{
    return exam.day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T08:30:00");
}

// Competition ranks (1, 2, 2, 4) by value, highest first.
template <typename T, typename Value> void rank(QList<T>& items, Value value, int T::*field)
{
    // Sorts pointers, so the ranks are written into the items while the list keeps its own order.
    // The pointers hold only as long as the list is not resized.
    QList<T*> order;
    for (T& item : items) {
        order.append(&item);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](const T* a, const T* b) { return value(*a) > value(*b); });
    for (int i = 0; i < order.size(); ++i) {
        // A tie copies the rank before it, and the next lower value goes back to its position: 90,
        // 85, 85, 70 become 1, 2, 2, 4. The sort has to come first, since only neighbours are
        // compared.
        order[i]->*field =
            i > 0 && value(*order[i]) == value(*order[i - 1]) ? order[i - 1]->*field : i + 1;
    }
}

// The results of a class in an exam, subject by subject, with the class rank per subject; none
// for an exam not yet published.
QList<Score> classScores(const SeedData& seed, const StudySeed& study, const Exam& exam,
                         qint64 classId)
{
    QList<Score> all;
    if (exam.published != 1) {
        return all; // not yet published: no scores have been entered
    }
    const QList<SeedStudent> students = seed.studentsOfClass(classId);
    for (const Subject& subject : study.subjectsOf(exam)) {
        QList<Score> scores;
        for (const SeedStudent& student : students) {
            // An absent student gets no row, not a zero, and so takes no place in the ranking and
            // does not lower an average.
            if (!study.absent(student.uid, exam.id)) {
                scores.append({student.uid, student.realName, subject,
                               study.score(student.uid, exam.id, subject), 0});
            }
        }
        // Ranked before joining the other subjects; ranking the joined list would compare marks of
        // different papers.
        rank(
            scores, [](const Score& s) { return s.result; }, &Score::rank);
        all += scores;
    }
    return all;
}

// One student's sum over the subjects of an exam. The rank is 0 until classTotals has seen every
// row.
struct Total {
    qint64 uid = 0;
    double total = 0;
    int rank = 0;
};

// Expects the rows of one exam and one class, as classScores returns them; mixed exams would be
// added together. Students without rows do not appear, and no rows give no totals.
QList<Total> classTotals(const QList<Score>& scores)
{
    QList<Total> totals;
    for (const Score& s : scores) {
        auto it = std::find_if(totals.begin(), totals.end(),
                               [&](const Total& t) { return t.uid == s.uid; });
        if (it == totals.end()) {
            totals.append({s.uid, s.result, 0});
        } else {
            it->total += s.result;
        }
    }
    // Runs after the loop because a total is complete only when the last subject has been added.
    rank(
        totals, [](const Total& t) { return t.total; }, &Total::rank);
    return totals;
}

// The row number is the exam's place in the full list, counted from 1, not its place on the page.
QVariantMap examEntry(const Exam& exam, int row, int classCount, bool parentList)
{
    QVariantMap entry{{QStringLiteral("name"), exam.name},
                      {QStringLiteral("exam_type"), exam.type},
                      {QStringLiteral("exam_start"), startOf(exam)},
                      {QStringLiteral("row_id"), row},
                      {QStringLiteral("exam_id"), exam.id},
                      {QStringLiteral("class_count"), classCount},
                      {QStringLiteral("result_published"), exam.published}};
    if (parentList) {
        entry.insert(QStringLiteral("exam_over"),
                     exam.day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T11:30:00"));
    }
    return entry;
}

// 6/1 and 6/3: the exams, newest first, one page.
QVariantMap examList(const SeedData& seed, const StudySeed& study, const QVariantMap& request,
                     bool teacherList)
{
    const QVariantMap context = contextOf(request);
    const qint64 uid = idOf(context, "uid");
    const QString key = teacherList ? QStringLiteral("examTeacherGetListEntityResult")
                                    : QStringLiteral("examParentGetListEntityResult");
    // The parent list also opens for any account in the seed; the teacher list requires a teacher.
    // An unknown user gets the same key with an empty list, so the reply keeps its shape.
    const bool known = teacherList ? seed.teacher(uid).has_value()
                                   : (seed.parent(uid).has_value() || seed.accountById(uid));
    if (!known) {
        return {{key, QVariantList{}}};
    }
    const PageRequest page = pageOf(context, "index", "size", 10);
    const int classCount = int(seed.classes().size());
    QVariantList exams;
    const QList<Exam>& all = study.exams();
    // Pages count from 0: index 1 with size 10 starts at position 10, whose row number is 11. A
    // page past the end is empty.
    for (qsizetype i = qsizetype(page.index) * page.size;
         i < all.size() && exams.size() < page.size; ++i) {
        exams.append(examEntry(all.at(i), int(i + 1), classCount, !teacherList));
    }
    return {{key, exams}};
}

// 6/4: one page of a class's results table, student by student.
QVariantMap classDetail(const SeedData& seed, const StudySeed& study, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const qint64 classId = idOf(context, "class_id");
    const auto exam = study.exam(idOf(context, "exam_id"));
    const int currentPage = context.value(QStringLiteral("current_page")).toInt();
    QVariantList rows;
    if (exam && seed.schoolClass(classId)) {
        QList<Score> scores = classScores(seed, study, *exam, classId);
        // classScores returns the rows subject by subject. A stable sort by student alone brings
        // each student's rows together and keeps the subjects in the exam's order within them.
        std::stable_sort(scores.begin(), scores.end(),
                         [](const Score& a, const Score& b) { return a.uid < b.uid; });
        // A missing or zero page size becomes 1, so a page of an existing table can still hold a
        // row.
        const int size = std::max(1, context.value(QStringLiteral("page_size")).toInt());
        // A page counts subject rows, not students, so one student's rows can run over two pages.
        // Page 2 of size 20 covers row numbers 41 to 60.
        for (qsizetype i = qsizetype(currentPage) * size; i < scores.size() && rows.size() < size;
             ++i) {
            const Score& s = scores.at(i);
            rows.append(QVariantMap{{QStringLiteral("exam_name"), exam->name},
                                    {QStringLiteral("exam_type_name"), exam->type},
                                    {QStringLiteral("real_name"), s.name},
                                    {QStringLiteral("study_name"), s.subject.name},
                                    {QStringLiteral("class_id"), classId},
                                    {QStringLiteral("exam_result_type"), s.subject.fullMarks},
                                    {QStringLiteral("rank"), s.rank},
                                    {QStringLiteral("row_id"), int(i + 1)},
                                    {QStringLiteral("study_id"), s.subject.id},
                                    {QStringLiteral("total"), s.result},
                                    {QStringLiteral("uid"), s.uid}});
        }
    }
    // Sent for an unknown class or exam as well, with the requested ids and no rows.
    return {{QStringLiteral("class_id"), classId},
            {QStringLiteral("exam_id"), idOf(context, "exam_id")},
            {QStringLiteral("current_page"), currentPage},
            {QStringLiteral("examTeacherGetDetailEntityResult"), rows}};
}

// 6/2: one student's subjects in one exam, with the total and its place in the class.
QVariantMap studentDetail(const SeedData& seed, const StudySeed& study, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const auto student = seed.student(idOf(context, "uid"));
    const auto exam = study.exam(idOf(context, "exam_id"));
    QVariantList rows;
    QVariantMap reply{{QStringLiteral("exam_id"), idOf(context, "exam_id")}};
    // For an absent student classScores would hold no rows anyway; the check spares computing the
    // whole class.
    if (student && exam && !study.absent(student->uid, exam->id)) {
        // The whole class is computed although one student is asked for, because the ranks come
        // from comparing everyone.
        const QList<Score> scores = classScores(seed, study, *exam, student->classId);
        for (const Score& s : scores) {
            if (s.uid != student->uid) {
                continue;
            }
            rows.append(QVariantMap{{QStringLiteral("result"), s.result},
                                    {QStringLiteral("uid"), s.uid},
                                    {QStringLiteral("study_id"), s.subject.id},
                                    {QStringLiteral("max_score"), s.subject.fullMarks},
                                    {QStringLiteral("rank_num"), s.rank},
                                    {QStringLiteral("exam_id"), exam->id},
                                    {QStringLiteral("real_name"), s.name},
                                    {QStringLiteral("study_name"), s.subject.name},
                                    {QStringLiteral("exam_type_name"), exam->type},
                                    {QStringLiteral("exam_start"), startOf(*exam)}});
        }
        // The totals need every student's rows too, so they are taken from the unfiltered list.
        // Without results the two sum keys are left out of the reply.
        for (const Total& t : classTotals(scores)) {
            if (t.uid == student->uid) {
                reply.insert(QStringLiteral("sum_result"), t.total);
                reply.insert(QStringLiteral("sum_result_rank"), t.rank);
            }
        }
    }
    reply.insert(QStringLiteral("examGetStudentExamDetailEntityResult"), rows);
    return reply;
}

// 6/5: a student's scores in one subject over the exams (ExamType not 0), or the total scores
// of the joint exams (ExamType 0 or none); oldest first. A parent (ispublished 0) sees only
// published exams.
QVariantMap history(const SeedData& seed, const StudySeed& study, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const auto student = seed.student(idOf(context, "uid"));
    const int examType = context.value(QStringLiteral("ExamType")).toInt();
    // The key must be present: a missing value also reads as 0, and without this check a request
    // that omits it would be handled as a parent's.
    const bool publishedOnly = context.contains(QStringLiteral("ispublished")) &&
                               context.value(QStringLiteral("ispublished")).toInt() == 0;
    const int studyId = context.value(QStringLiteral("study_id")).toInt();
    // A copy, because the reversal must not touch the shared list that examList pages through.
    QList<Exam> exams = study.exams();
    std::reverse(exams.begin(), exams.end());
    QVariantList entries;
    int maxScore = 0;
    for (const Exam& exam : exams) {
        if (!student || (publishedOnly && exam.published != 1) ||
            study.absent(student->uid, exam.id)) {
            continue;
        }
        const QList<Score> scores = classScores(seed, study, exam, student->classId);
        if (examType != 0) {
            for (const Score& s : scores) {
                // A study_id of 0 picks the combined paper, since that is the id it carries in the
                // score rows.
                if (s.uid == student->uid && s.subject.id == studyId) {
                    entries.append(QVariantMap{{QStringLiteral("result"), s.result},
                                               {QStringLiteral("uid"), s.uid},
                                               {QStringLiteral("study_id"), s.subject.id},
                                               {QStringLiteral("max_score"), s.subject.fullMarks},
                                               {QStringLiteral("rank_num"), s.rank},
                                               {QStringLiteral("exam_id"), exam.id},
                                               {QStringLiteral("real_name"), s.name},
                                               {QStringLiteral("study_name"), s.subject.name},
                                               {QStringLiteral("exam_type_name"), exam.type},
                                               {QStringLiteral("exam_start"), startOf(exam)}});
                }
            }
        } else if (exam.type == kJointExam) {
            for (const Total& t : classTotals(scores)) {
                if (t.uid == student->uid) {
                    // Exams may differ in full marks, so the largest one listed is kept: 300 and
                    // then 450 give 450. With no entries it stays 0.
                    maxScore = std::max(maxScore, study.fullMarksOf(exam));
                    entries.append(
                        QVariantMap{{QStringLiteral("uid"), t.uid},
                                    {QStringLiteral("total"), t.total},
                                    {QStringLiteral("real_name"), student->realName},
                                    {QStringLiteral("study_name"), QStringLiteral("总分")},
                                    {QStringLiteral("exam_start"), startOf(exam)},
                                    {QStringLiteral("exam_name"), exam.name},
                                    {QStringLiteral("exam_type_name"), exam.type}});
                }
            }
        }
    }
    if (examType != 0) {
        return {{QStringLiteral("ExamType"), examType},
                {QStringLiteral("examGetAllResultForCoursesEntityResult"), entries}};
    }
    return {{QStringLiteral("ExamType"), 0},
            {QStringLiteral("max_score"), maxScore},
            {QStringLiteral("examResultAllSumEntityResult"), entries}};
}

// 6/10: the figures of each of the teacher's classes in the exam.
QVariantMap statistics(const SeedData& seed, const StudySeed& study, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const auto teacher = seed.teacher(idOf(context, "uid"));
    const auto exam = study.exam(idOf(context, "exam_id"));
    QVariantList classes;
    if (teacher && exam) {
        // The full marks depend on the exam alone, so one value serves every class.
        const int full = study.fullMarksOf(*exam);
        for (qint64 classId : teacher->classIds) {
            const auto schoolClass = seed.schoolClass(classId);
            if (!schoolClass) {
                continue;
            }
            const auto grade = seed.grade(schoolClass->gradeId);
            // Unpublished exams give no totals. The class still gets its row then, with its
            // student count and zeros for the figures.
            const QList<Total> totals = classTotals(classScores(seed, study, *exam, classId));
            int fail = 0, excellent = 0, fullCount = 0, zero = 0;
            // The minimum starts at the full marks, which no total exceeds, so the first total can
            // only lower or equal it. For a class without totals it starts at 0, or the reply
            // would show full marks as the lowest score.
            double sum = 0, max = 0, min = totals.isEmpty() ? 0 : full;
            for (const Total& t : totals) {
                // Failing is below 60 percent and excellent from 85 percent. With 300 full marks,
                // 179.5 fails, 180 passes and 255 is excellent. A full-mark total counts as
                // excellent as well.
                fail += t.total < full * 0.6 ? 1 : 0;
                excellent += t.total >= full * 0.85 ? 1 : 0;
                fullCount += t.total >= full ? 1 : 0;
                zero += t.total <= 0 ? 1 : 0;
                sum += t.total;
                max = std::max(max, t.total);
                min = std::min(min, t.total);
            }
            // One decimal: 500.5 over 3 students is 166.83, which becomes 166.8. An empty class is
            // kept from dividing by zero.
            const double average =
                totals.isEmpty() ? 0 : std::round(sum / double(totals.size()) * 10) / 10;
            // The row number comes from the rows already added, so a skipped class leaves no gap.
            // The two head counts differ by the absent students once the exam is published.
            classes.append(
                QVariantMap{{QStringLiteral("class_id"), classId},
                            {QStringLiteral("exam_id"), exam->id},
                            {QStringLiteral("grade_id"), schoolClass->gradeId},
                            {QStringLiteral("grade_type_id"), grade ? grade->gradeTypeId : 0},
                            {QStringLiteral("rowid"), int(classes.size() + 1)},
                            {QStringLiteral("class_name"), schoolClass->name},
                            {QStringLiteral("exam_name"), exam->name},
                            {QStringLiteral("exam_type_name"), exam->type},
                            {QStringLiteral("grade_name"), grade ? grade->name : QString()},
                            {QStringLiteral("应考人数"), int(seed.studentsOfClass(classId).size())},
                            {QStringLiteral("实考人数"), int(totals.size())},
                            {QStringLiteral("不及格人数"), fail},
                            {QStringLiteral("优秀人数"), excellent},
                            {QStringLiteral("平均分"), average},
                            {QStringLiteral("最高分"), max},
                            {QStringLiteral("最低分"), min},
                            {QStringLiteral("满分人数"), fullCount},
                            {QStringLiteral("零分人数"), zero}});
        }
    }
    return {{QStringLiteral("examTeacherAskForStatisticsInfoEntityResult"), classes}};
}

// A parent who has seen the child's results has seen what the exam count stood for. The
// results page asks without a session: then each parent of the child has.
void clearExamCount(const SeedData& seed, UnreadCounts& unread, const QVariantMap& request)
{
    const qint64 child = idOf(contextOf(request), "uid");
    // An empty result means no known session, which the loop below treats as every parent having
    // read. A known reader clears only their own count, and one who is not a parent of the child
    // clears none.
    const auto reader = seed.accountByToken(request.value(QStringLiteral("token")).toString());
    for (const SeedParent& parent : seed.parentsOf(child)) {
        if (!reader || reader->userId == parent.uid) {
            unread.clear({parent.uid, 1, child}, 4);
        }
    }
}

} // namespace

// The returned handlers hold shared pointers, so the seed data and the loaded rows live as long as
// the table does.
HandlerTable studyHandlers(const std::shared_ptr<SeedData>& seed,
                           const std::shared_ptr<UnreadCounts>& unread)
{
    // Loaded once and shared as const: no handler can change the rows another one reads.
    const auto study = std::make_shared<const StudySeed>(SeedFiles::load(QStringLiteral("study")),
                                                         seed->now().date());
    return {
        {6, 1, [seed, study](const QVariantMap& r) { return examList(*seed, *study, r, false); }},
        {6, 2,
         [seed, study, unread](const QVariantMap& r) {
             // unread is optional and defaults to null in the header; the results are then
             // answered without touching any count.
             if (unread) {
                 clearExamCount(*seed, *unread, r);
             }
             return studentDetail(*seed, *study, r);
         }},
        {6, 3, [seed, study](const QVariantMap& r) { return examList(*seed, *study, r, true); }},
        {6, 4, [seed, study](const QVariantMap& r) { return classDetail(*seed, *study, r); }},
        {6, 5, [seed, study](const QVariantMap& r) { return history(*seed, *study, r); }},
        {6, 10, [seed, study](const QVariantMap& r) { return statistics(*seed, *study, r); }},
        {8, 1,
         [seed, study](const QVariantMap& r) {
             // Both timetable commands give the same lessons and differ only in the wrapping. An
             // unknown class gets an empty list, because lessons() would make up a week for it.
             const qint64 classId = idOf(contextOf(r), "class_id");
             return listContext(seed->schoolClass(classId) ? study->lessons(classId)
                                                           : QVariantList());
         }},
        {8, 2,
         [seed, study](const QVariantMap& r) {
             const qint64 classId = idOf(contextOf(r), "class_id");
             return QVariantMap{
                 {QStringLiteral("GetSyllabusByTeacherEntityResultList"),
                  seed->schoolClass(classId) ? study->lessons(classId) : QVariantList()}};
         }},
    };
}

} // namespace sandbox
