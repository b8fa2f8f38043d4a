#pragma once
// The sandbox's seed rows, held in memory: one school with its grades and classes, the
// teachers, parents and students, the accounts that can log in with their identities, and a
// month of card swipes. Handlers of every area read it; the account handlers also add
// accounts and change passwords, so every accessor locks and hands out copies.
//
// The rows come from the data files under sandbox/seed/ (compiled in as resources):
// school.json and accounts.json list their records; roster.json describes the bulk of the
// school (about 900 students with their parents and the head teachers of their classes) and
// attendance.json the swipes, both generated with a fixed random seed, and only when first
// asked for, so that the files stay small and every load gives the same rows. Swipes are laid on
// the school days up to today by the seed's clock: tied to the date of the seed rather than to
// a fixed month, so that screens opening on today's date find recent records. A swipe of
// today is only handed out once the clock has passed it.
#include "sandbox/SandboxClock.h"

#include <QDate>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QTime>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace sandbox
{

struct SeedSchool {
    qint64 id = 0;
    QString name;
    double latitude = 0;
    double longitude = 0;
    int radius = 0; // metres of the school's circle on the map
};

struct SeedGrade {
    qint64 id = 0;
    QString name;
    int gradeTypeId = 0; // orders grades
};

struct SeedClass {
    qint64 id = 0;
    qint64 gradeId = 0;
    QString name;
    QString remark;
};

struct SeedTeacher {
    qint64 uid = 0;
    QString realName;
    QString tel;
    QList<qint64> classIds; // the first is the teacher's own class
};

struct SeedStudent {
    qint64 uid = 0;
    QString realName;
    qint64 classId = 0;
    QString studyNum;
    QString imei;       // the student's terminal (card or watch)
    int gender = 0;     // 0 boy, 1 girl
    int isBoarding = 0; // 1 when the student boards at the school
    qint64 birth = 0;   // yyyyMMdd
};

struct SeedParent {
    qint64 uid = 0;
    QString realName;
    QString tel;
    QList<qint64> childUids; // in the order of the parent's identities, one per child
};

// What a swipe counts as; the numbers are the service's attendance result codes.
enum class SeedAttendanceResult {
    Normal = 0,
    Late = 1,
    LeaveEarly = 2,
    OnLeave = 3,
    MissingCard = 4
};

// One expected card swipe of a student: the morning arrival or the afternoon leaving of a
// school day. On leave and a missing card have no time.
struct SeedSwipe {
    qint64 studentUid = 0;
    QDate day;
    int bucketId = 0; // the school's time bucket the swipe belongs to
    QTime time;       // null when there was no swipe
    SeedAttendanceResult result = SeedAttendanceResult::Normal;
    // When the outcome is known: the swipe's time, or the end of the bucket's window for one
    // without a swipe (a card is missing, or a leave counted, once the window has closed).
    QTime known;
};

enum class SeedUserType { Teacher = 0, Parent = 1, Student = 2, Agent = 3, OrdinaryUser = 4 };

struct SeedAccount {
    QString user;
    QString pwd;       // the password as clients send it: see digest()
    qint64 userId = 0; // what a successful login answers as "res"; the identities' uid
    QString token;
    QString url;
    QString mail;
    QString realName;
    QString tel;
    QList<SeedUserType> roles; // one identity each, in this order
    // Its login asks for the authorization page (-203) until the page has granted it.
    bool asksAuthorization = false;
};

// Every row of the seed; the loaders fill it section by section.
struct SeedRecords {
    SeedSchool school;
    QList<SeedGrade> grades;
    QList<SeedClass> classes;
    QList<SeedTeacher> teachers;
    QList<SeedParent> parents;
    QList<SeedStudent> students;
    QList<SeedAccount> accounts;
    QList<QDate> schoolDays; // the days the swipes cover, oldest first
    QList<SeedSwipe> swipes; // by day, then student, then morning before afternoon
    qint64 nextUserId = 0;
};

class SeedData
{
public:
    // Swipes end on today's date by a clock of its own that is not pinned.
    SeedData();
    // Swipes end on the clock's date when they are first asked for, and those of that day
    // are handed out once the clock has passed them.
    explicit SeedData(std::shared_ptr<SandboxClock> clock);
    // Swipes end on `today`, all of them past, for tests that need fixed dates.
    explicit SeedData(const QDate& today);

    // The clock every seed record relative to today is dated by.
    std::shared_ptr<SandboxClock> clock() const { return clock_; }
    QDateTime now() const { return clock_->now(); }
    // False for a swipe the clock has not reached yet.
    bool hasHappened(const SeedSwipe& swipe) const;

    // The demo account's name and the password of every seed account.
    static QString demoUser();
    static QString seedPassword();
    // What clients send for a password: its MD5 as lowercase hex less the first four
    // characters. The service keeps only that.
    static QString digest(const QString& password);

    SeedSchool school() const;
    QList<SeedGrade> grades() const;
    QList<SeedClass> classes() const;
    QList<SeedTeacher> teachers() const;
    QList<SeedParent> parents() const;
    QList<SeedStudent> students() const;
    QList<SeedAccount> accounts() const;
    QList<QDate> schoolDays() const;
    QList<SeedSwipe> swipes() const; // those that have happened

    std::optional<SeedGrade> grade(qint64 gradeId) const;
    std::optional<SeedClass> schoolClass(qint64 classId) const;
    std::optional<SeedTeacher> teacher(qint64 uid) const;
    std::optional<SeedParent> parent(qint64 uid) const;
    std::optional<SeedStudent> student(qint64 uid) const;
    std::optional<SeedAccount> account(const QString& user) const;
    std::optional<SeedAccount> accountById(qint64 userId) const;
    // The account whose phone number is tel.
    std::optional<SeedAccount> accountByTel(const QString& tel) const;
    // The account a request's session token belongs to; nullopt for none or an unknown one.
    std::optional<SeedAccount> accountByToken(const QString& token) const;
    QList<SeedStudent> studentsOfClass(qint64 classId) const;
    // The parents who list the student as a child.
    QList<SeedParent> parentsOf(qint64 studentUid) const;
    QList<SeedSwipe> swipesOn(const QDate& day) const;
    QList<SeedSwipe> swipesOf(qint64 studentUid) const;

    // The account's profile as reply 3/2 gives it; empty when unknown.
    QVariantMap baseInfo(qint64 userId) const;
    // The account's identities as reply 3/3 gives them: one map per role, and for a parent one
    // per child.
    QVariantList identities(qint64 userId) const;

    // Registration: a new ordinary user named and reachable by tel, with the password
    // digest pwd; its user id, or nullopt when an account already uses that phone number.
    std::optional<qint64> addAccount(const QString& tel, const QString& pwd);
    // Password reset to the digest pwd; false for an unknown user id.
    bool setPassword(qint64 userId, const QString& pwd);
    // A new user name, which is also the name the account logs in with; false for an unknown
    // user id or a name (or phone number) another account already uses.
    bool setUserName(qint64 userId, const QString& name);

    static bool happenedBy(const SeedSwipe& swipe, const QDateTime& now);

private:
    // childUid: the child a parent identity is about (0 for other roles).
    QVariantMap identity(const SeedAccount& account, SeedUserType role, qint64 childUid) const;

    // Holds the rows' lock, after reading the rows if nothing has read them yet. Every access
    // to r_ goes through one.
    class RowsLock
    {
    public:
        explicit RowsLock(const SeedData& seed);

    private:
        QMutexLocker<QMutex> lock_;
    };

    // The rows are read on first use, not when the seed is made: a sandbox started next to the
    // client holds none of them until someone logs in.
    void makeRows() const; // with rowsMutex_ held
    // The swipes are made on first use: most users of the seed never read them, and some
    // tests build a seed inside a handler with a short reply timeout.
    void makeSwipes() const; // with rowsMutex_ held, after makeRows()

    mutable QMutex rowsMutex_;
    mutable SeedRecords r_;
    std::shared_ptr<SandboxClock> clock_;
    mutable bool rowsMade_ = false;
    mutable bool swipesMade_ = false;
};

} // namespace sandbox
