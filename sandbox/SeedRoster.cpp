/*
 * Fills up a partly loaded SeedRecords with generated students, parents and teachers.
 * RosterBuilder holds the parsed description, the records and one random generator that all three
 * steps draw from. Each step reads what earlier loading or steps left in the records: students
 * need the classes and grades, parents need the complete student list, and teachers need to know
 * which classes are already taught. Uids count up from the first uid the description gives for
 * each kind, and phone numbers and IMEIs are built from them.
 */
#include "sandbox/SeedRoster.h"

#include "sandbox/SandboxLog.h"
#include "sandbox/SeedData.h"
#include "sandbox/SeedLoader.h"
#include "sandbox/SeedRandom.h"

#include <QJsonArray>
#include <QSet>

namespace sandbox
{

namespace
{

// An element that is not a string becomes an empty text and still counts as an entry, so a list of
// such elements passes usable().
QStringList textsIn(const QJsonObject& object, const char* key)
{
    QStringList texts;
    for (const QJsonValue& v : object.value(QLatin1String(key)).toArray()) {
        texts.append(v.toString());
    }
    return texts;
}

// A fixed name and gender to be placed once in each listed class; gender 0 is the value for which
// student() draws from the boys' names.
struct Namesake {
    QString name;
    int gender = 0;
    QList<qint64> classIds;
};

// The number as fixed-width digits after a prefix, e.g. ("137", 50001, 11) -> 13700050001.
QString digits(const QString& prefix, qint64 number, int width)
{
    // The prefix counts towards the width: "137" leaves 8 places, so 50001 is padded to 00050001.
    // A number with more digits than that is not cut, and the result grows longer than width.
    return prefix +
           QStringLiteral("%1").arg(number, width - int(prefix.size()), 10, QLatin1Char('0'));
}

class RosterBuilder
{
public:
    // Keeps references to d and records, so both must outlive the builder.
    RosterBuilder(const QJsonObject& d, SeedRecords& records)
        : d_(d), records_(records),
          random_(quint32(d.value(QLatin1String("randomSeed")).toInteger())),
          surnames_(textsIn(d, "surnames")), boyNames_(textsIn(d, "boyNames")),
          girlNames_(textsIn(d, "girlNames")), parentNames_(textsIn(d, "parentNames"))
    {
        for (const QJsonValue& v : d.value(QLatin1String("namesakes")).toArray()) {
            const QJsonObject row = v.toObject();
            Namesake n{row.value(QLatin1String("name")).toString(),
                       row.value(QLatin1String("gender")).toInt(),
                       {}};
            for (const QJsonValue& id : row.value(QLatin1String("classes")).toArray()) {
                n.classIds.append(id.toInteger());
            }
            namesakes_.append(n);
        }
    }

    // Must hold before any add step runs: SeedRandom::pick on an empty list would ask for item 0,
    // which does not exist.
    bool usable() const
    {
        return !surnames_.isEmpty() && !boyNames_.isEmpty() && !girlNames_.isEmpty() &&
               !parentNames_.isEmpty();
    }

    void addStudents()
    {
        const int perClass = intOf("studentsPerClass");
        // Advances only for students actually created, so an unknown class leaves no gap but moves
        // the uids of the classes after it.
        qint64 uid = idOf("firstStudentUid");
        for (const QJsonValue& v : d_.value(QLatin1String("classes")).toArray()) {
            const std::optional<SeedClass> schoolClass = classOf(v.toInteger());
            if (!schoolClass) {
                qCCritical(lcSandbox) << "sandbox roster: no class" << v.toInteger();
                continue;
            }
            // Namesakes of this class take its first seats, in file order; those beyond perClass
            // are left out. With two namesakes, seats 0 and 1 are fixed and drawing starts at seat
            // 2.
            QList<Namesake> here;
            for (const Namesake& n : namesakes_) {
                if (n.classIds.contains(schoolClass->id)) {
                    here.append(n);
                }
            }
            for (int seat = 0; seat < perClass; ++seat) {
                records_.students.append(student(uid++, *schoolClass, seat,
                                                 seat < here.size() ? &here.at(seat) : nullptr));
            }
        }
    }

    void addParents()
    {
        // Collected once, before any parent is added. This is enough because each student is
        // visited once below and gets at most one new parent.
        QSet<qint64> withParent;
        for (const SeedParent& parent : std::as_const(records_.parents)) {
            for (qint64 child : parent.childUids) {
                withParent.insert(child);
            }
        }
        const QString password = SeedData::digest(SeedData::seedPassword());
        qint64 uid = idOf("firstParentUid");
        for (const SeedStudent& student : std::as_const(records_.students)) {
            if (withParent.contains(student.uid)) {
                continue;
            }
            // The parent shares the child's surname, and only the given name is drawn.
            const QString name = surnameOf(student.realName) + random_.pick(parentNames_);
            const QString tel = digits(textOf("parentTelPrefix"), uid, 11);
            records_.parents.append({uid, name, tel, {student.uid}});
            // Parents log in with their phone number, which is also their user name.
            records_.accounts.append({tel, password, uid, SeedLoader::tokenOf(uid),
                                      SeedLoader::urlOfAccounts(), SeedLoader::mailOf(tel), name,
                                      tel, QList<SeedUserType>{SeedUserType::Parent}, false});
            ++uid;
        }
    }

    void addTeachers()
    {
        // Classes taught by at least one teacher already in the records. Each remaining class gets
        // one new teacher row; unlike addParents, no account is added.
        QSet<qint64> taught;
        for (const SeedTeacher& teacher : std::as_const(records_.teachers)) {
            for (qint64 classId : teacher.classIds) {
                taught.insert(classId);
            }
        }
        qint64 uid = idOf("firstTeacherUid");
        for (const SeedClass& schoolClass : std::as_const(records_.classes)) {
            if (taught.contains(schoolClass.id)) {
                continue;
            }
            const QString name = random_.pick(surnames_) + random_.pick(parentNames_);
            records_.teachers.append(
                {uid, name, digits(textOf("teacherTelPrefix"), uid, 11), {schoolClass.id}});
            ++uid;
        }
    }

private:
    SeedStudent student(qint64 uid, const SeedClass& schoolClass, int seat, const Namesake* n)
    {
        // A namesake uses no draws for gender and name, so adding one to the description shifts
        // the random sequence for everyone generated after it.
        const int gender = n ? n->gender : random_.below(2);
        const QString name =
            n ? n->name
              : random_.pick(surnames_) + random_.pick(gender == 0 ? boyNames_ : girlNames_);
        const int gradeType = gradeTypeOf(schoolClass.gradeId);
        // Counts back one year per grade: with 2024 for the first grade, grade type 3 enrolled in
        // 2024 - 2 = 2022.
        const int enrolYear = intOf("enrolYearOfFirstGrade") - (gradeType - 1);
        // Year, last two digits of the class id, then the seat counted from 1: year 2022, class
        // 302, seat 4 gives 20220205. Classes of one enrolment year need different last two digits
        // to keep these numbers distinct.
        const QString studyNum = QStringLiteral("%1%2%3")
                                     .arg(enrolYear)
                                     .arg(schoolClass.id % 100, 2, 10, QLatin1Char('0'))
                                     .arg(seat + 1, 2, 10, QLatin1Char('0'));
        // The date as a yyyymmdd number, seven years before enrolment: year 2022, month 9, day 5
        // gives 20150000 + 900 + 5 = 20150905. Stopping at day 28 keeps the date valid in every
        // month.
        const qint64 birth =
            qint64(enrolYear - 7) * 10000 + random_.between(1, 12) * 100 + random_.between(1, 28);
        return {uid,
                name,
                schoolClass.id,
                studyNum,
                digits(textOf("imeiPrefix"), uid, 15),
                gender,
                random_.chance(intOf("boardingPerMille")) ? 1 : 0,
                birth};
    }

    // Longer surnames from the list are tried first, since taking one character would cut them in
    // half. A long surname missing from the list is reduced to its first character.
    QString surnameOf(const QString& name) const
    {
        for (const QString& surname : surnames_) {
            if (surname.size() > 1 && name.startsWith(surname)) {
                return surname; // a two-character surname
            }
        }
        return name.left(1);
    }

    std::optional<SeedClass> classOf(qint64 id) const
    {
        for (const SeedClass& c : records_.classes) {
            if (c.id == id) {
                return c;
            }
        }
        return std::nullopt;
    }

    int gradeTypeOf(qint64 gradeId) const
    {
        for (const SeedGrade& g : records_.grades) {
            if (g.id == gradeId) {
                return g.gradeTypeId;
            }
        }
        // A class whose grade is unknown counts as first grade, so its students get the enrolment
        // year unshifted.
        return 1;
    }

    int intOf(const char* key) const { return d_.value(QLatin1String(key)).toInt(); }
    qint64 idOf(const char* key) const { return d_.value(QLatin1String(key)).toInteger(); }
    QString textOf(const char* key) const { return d_.value(QLatin1String(key)).toString(); }

    const QJsonObject& d_;
    SeedRecords& records_;
    SeedRandom random_;
    QStringList surnames_;
    QStringList boyNames_;
    QStringList girlNames_;
    QStringList parentNames_;
    QList<Namesake> namesakes_;
};

} // namespace

void SeedRoster::generate(const QJsonObject& description, SeedRecords& records)
{
    RosterBuilder builder(description, records);
    if (!builder.usable()) {
        qCCritical(lcSandbox) << "sandbox roster: a name list is empty; no students generated";
        return;
    }
    // Students come first so that addParents also covers the new ones. Reordering the steps, or
    // adding a draw to one, changes the names drawn later.
    builder.addStudents();
    builder.addParents();
    builder.addTeachers();
}

} // namespace sandbox
