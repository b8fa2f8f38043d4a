#pragma once
// The sandbox's seed rows, held in memory: one school with its grades and classes, the
// teachers, parents and students, and the accounts that can log in with their identities.
// Handlers of every area read it; the account handlers also add accounts and change
// passwords, so every accessor locks and hands out copies.
#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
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
    QList<qint64> childUids; // the first is the child the parent identity is about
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
};

class SeedData
{
public:
    SeedData();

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

    std::optional<SeedGrade> grade(qint64 gradeId) const;
    std::optional<SeedClass> schoolClass(qint64 classId) const;
    std::optional<SeedTeacher> teacher(qint64 uid) const;
    std::optional<SeedParent> parent(qint64 uid) const;
    std::optional<SeedStudent> student(qint64 uid) const;
    std::optional<SeedAccount> account(const QString& user) const;
    std::optional<SeedAccount> accountById(qint64 userId) const;
    // The account whose phone number is tel.
    std::optional<SeedAccount> accountByTel(const QString& tel) const;

    // The account's profile as reply 3/2 gives it; empty when unknown.
    QVariantMap baseInfo(qint64 userId) const;
    // The account's identities as reply 3/3 gives them, one map per role.
    QVariantList identities(qint64 userId) const;

    // Registration: a new ordinary user named and reachable by tel, with the password
    // digest pwd; its user id, or nullopt when an account already uses that phone number.
    std::optional<qint64> addAccount(const QString& tel, const QString& pwd);
    // Password reset to the digest pwd; false for an unknown user id.
    bool setPassword(qint64 userId, const QString& pwd);
    // A new user name, which is also the name the account logs in with; false for an unknown
    // user id or a name (or phone number) another account already uses.
    bool setUserName(qint64 userId, const QString& name);

private:
    QVariantMap identity(const SeedAccount& account, SeedUserType role) const;

    mutable QMutex mutex_;
    SeedSchool school_;
    QList<SeedGrade> grades_;
    QList<SeedClass> classes_;
    QList<SeedTeacher> teachers_;
    QList<SeedParent> parents_;
    QList<SeedStudent> students_;
    QList<SeedAccount> accounts_;
    qint64 nextUserId_ = 0;
};

} // namespace sandbox
