/*
 * Serves the seed's rows from one in-memory record set that is filled on demand. An accessor takes
 * a RowsLock, which locks the mutex and loads the school, accounts and roster if that has not been
 * done; those that need swipes or school days then call makeSwipes(). Lookups scan the lists and
 * return copies, and swipe queries drop rows the clock has not reached. The account changes work
 * on the same records under the same lock, so later lookups see them.
 */
#include "sandbox/SeedData.h"

#include "sandbox/SeedAttendance.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/SeedLoader.h"
#include "sandbox/SeedRoster.h"

#include <QCryptographicHash>
#include <QMutexLocker>

namespace sandbox
{

namespace
{

// Returns a copy of the first row whose field equals the value, or nullopt. The field is passed as
// a member pointer, so one linear search serves ids, names and tokens alike. The caller must hold
// the rows' lock.
template <typename Row, typename Key>
std::optional<Row> find(const QList<Row>& rows, Key Row::*key, const Key& value)
{
    for (const Row& row : rows) {
        if (row.*key == value) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace

QString SeedData::demoUser()
{
    return QStringLiteral("9999999");
}

QString SeedData::seedPassword()
{
    return QStringLiteral("123456");
}

// MD5 gives 32 hex digits and the first four are cut, so 28 remain; a full digest would never
// equal a stored one.
QString SeedData::digest(const QString& password)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex())
        .mid(4);
}

namespace
{

// The last moment of the day is chosen so that happenedBy() accepts that day's swipes too; a clock
// pinned at its start would hide them.
std::shared_ptr<SandboxClock> pinnedAtEndOf(const QDate& day)
{
    auto clock = std::make_shared<SandboxClock>();
    clock->pin(day.endOfDay());
    return clock;
}

} // namespace

SeedData::SeedData() : SeedData(std::make_shared<SandboxClock>()) {}

SeedData::SeedData(const QDate& today) : SeedData(pinnedAtEndOf(today)) {}

// The clock is shared with the caller, so moving it changes which swipes are handed out. It must
// not be null, as the swipe methods dereference it.
SeedData::SeedData(std::shared_ptr<SandboxClock> clock) : clock_(std::move(clock)) {}

// The mutex is taken in the initialiser, before makeRows() looks at its flag, so two threads
// cannot both load. QMutex is not recursive: a method that holds a RowsLock must not call another
// accessor that takes one, or it deadlocks. That is why methods here search r_ through find() and
// not through account() or student().
SeedData::RowsLock::RowsLock(const SeedData& seed) : lock_(&seed.rowsMutex_)
{
    seed.makeRows();
}

// Const because loading is hidden from readers; the records and flags are mutable for this.
void SeedData::makeRows() const
{
    if (!rowsMade_) {
        rowsMade_ = true;
        // Order matters: the roster fills the classes the school file lists and gives a parent
        // to every student without one; the swipes, made later, cover every student.
        SeedLoader::loadSchool(SeedFiles::load(QStringLiteral("school")), r_);
        SeedLoader::loadAccounts(SeedFiles::load(QStringLiteral("accounts")), r_);
        SeedRoster::generate(SeedFiles::load(QStringLiteral("roster")), r_);
    }
}

// The clock's date is read once, here. If the clock later moves to another day, the rows stay laid
// out up to the first date, and just the filter in happenedBy() follows the clock.
void SeedData::makeSwipes() const
{
    if (!swipesMade_) {
        swipesMade_ = true;
        SeedAttendance::generate(SeedFiles::load(QStringLiteral("attendance")), clock_->today(),
                                 r_);
    }
}

// Takes no lock, as it reads the clock and the given swipe but none of the rows.
bool SeedData::hasHappened(const SeedSwipe& swipe) const
{
    return happenedBy(swipe, clock_->now());
}

// An earlier day has passed whatever its time, and a later day has not. On the same day the known
// moment decides, inclusively: a swipe known at 08:12:00 is hidden at 08:11:59 and shown at
// 08:12:00.
bool SeedData::happenedBy(const SeedSwipe& swipe, const QDateTime& now)
{
    return swipe.day < now.date() || (swipe.day == now.date() && swipe.known <= now.time());
}

SeedSchool SeedData::school() const
{
    // The returned copy is made before the lock is released, so the caller can use it without
    // locking. The list accessors below rely on the same order.
    const RowsLock lock(*this);
    return r_.school;
}

QList<SeedGrade> SeedData::grades() const
{
    const RowsLock lock(*this);
    return r_.grades;
}

QList<SeedClass> SeedData::classes() const
{
    const RowsLock lock(*this);
    return r_.classes;
}

QList<SeedTeacher> SeedData::teachers() const
{
    const RowsLock lock(*this);
    return r_.teachers;
}

QList<SeedParent> SeedData::parents() const
{
    const RowsLock lock(*this);
    return r_.parents;
}

QList<SeedStudent> SeedData::students() const
{
    const RowsLock lock(*this);
    return r_.students;
}

QList<SeedAccount> SeedData::accounts() const
{
    const RowsLock lock(*this);
    return r_.accounts;
}

QList<QDate> SeedData::schoolDays() const
{
    const RowsLock lock(*this);
    // The school days are written by the swipe generator, so the list would be empty without this
    // call.
    makeSwipes();
    return r_.schoolDays;
}

QList<SeedSwipe> SeedData::swipes() const
{
    const RowsLock lock(*this);
    makeSwipes();
    // Read once before the loop, so that all rows are judged against the same moment.
    const QDateTime now = clock_->now();
    QList<SeedSwipe> result;
    for (const SeedSwipe& s : r_.swipes) {
        if (happenedBy(s, now)) {
            result.append(s);
        }
    }
    return result;
}

std::optional<SeedGrade> SeedData::grade(qint64 gradeId) const
{
    const RowsLock lock(*this);
    return find(r_.grades, &SeedGrade::id, gradeId);
}

std::optional<SeedClass> SeedData::schoolClass(qint64 classId) const
{
    const RowsLock lock(*this);
    return find(r_.classes, &SeedClass::id, classId);
}

std::optional<SeedTeacher> SeedData::teacher(qint64 uid) const
{
    const RowsLock lock(*this);
    return find(r_.teachers, &SeedTeacher::uid, uid);
}

std::optional<SeedParent> SeedData::parent(qint64 uid) const
{
    const RowsLock lock(*this);
    return find(r_.parents, &SeedParent::uid, uid);
}

std::optional<SeedStudent> SeedData::student(qint64 uid) const
{
    const RowsLock lock(*this);
    return find(r_.students, &SeedStudent::uid, uid);
}

std::optional<SeedAccount> SeedData::account(const QString& user) const
{
    const RowsLock lock(*this);
    return find(r_.accounts, &SeedAccount::user, user);
}

std::optional<SeedAccount> SeedData::accountById(qint64 userId) const
{
    const RowsLock lock(*this);
    return find(r_.accounts, &SeedAccount::userId, userId);
}

std::optional<SeedAccount> SeedData::accountByTel(const QString& tel) const
{
    const RowsLock lock(*this);
    return find(r_.accounts, &SeedAccount::tel, tel);
}

std::optional<SeedAccount> SeedData::accountByToken(const QString& token) const
{
    // An empty token is refused before the search, since it would otherwise match any account
    // whose token is blank.
    if (token.isEmpty()) {
        return std::nullopt;
    }
    const RowsLock lock(*this);
    return find(r_.accounts, &SeedAccount::token, token);
}

// Keeps the order of the student list; an unknown class gives an empty list.
QList<SeedStudent> SeedData::studentsOfClass(qint64 classId) const
{
    const RowsLock lock(*this);
    QList<SeedStudent> result;
    for (const SeedStudent& s : r_.students) {
        if (s.classId == classId) {
            result.append(s);
        }
    }
    return result;
}

QList<SeedParent> SeedData::parentsOf(qint64 studentUid) const
{
    const RowsLock lock(*this);
    QList<SeedParent> result;
    for (const SeedParent& p : r_.parents) {
        // The link is stored on the parent's side, so finding a student's parents means looking
        // through every parent.
        if (p.childUids.contains(studentUid)) {
            result.append(p);
        }
    }
    return result;
}

QList<SeedSwipe> SeedData::swipesOn(const QDate& day) const
{
    const RowsLock lock(*this);
    makeSwipes();
    const QDateTime now = clock_->now();
    QList<SeedSwipe> result;
    for (const SeedSwipe& s : r_.swipes) {
        // The happened check is needed beside the day: asking for today in the morning must not
        // reveal the afternoon's swipes.
        if (s.day == day && happenedBy(s, now)) {
            result.append(s);
        }
    }
    return result;
}

// Walks the swipes of all students, so a caller that needs many students is better served by one
// call to swipes() or swipesOn().
QList<SeedSwipe> SeedData::swipesOf(qint64 studentUid) const
{
    const RowsLock lock(*this);
    makeSwipes();
    const QDateTime now = clock_->now();
    QList<SeedSwipe> result;
    for (const SeedSwipe& s : r_.swipes) {
        if (s.studentUid == studentUid && happenedBy(s, now)) {
            result.append(s);
        }
    }
    return result;
}

QVariantMap SeedData::baseInfo(qint64 userId) const
{
    const RowsLock lock(*this);
    const std::optional<SeedAccount> a = find(r_.accounts, &SeedAccount::userId, userId);
    if (!a) {
        return {};
    }
    // No avatar yet: the client puts its default avatar addresses in.
    return {{QStringLiteral("user_name"), a->user},
            {QStringLiteral("mail"), a->mail},
            {QStringLiteral("real_name"), a->realName},
            {QStringLiteral("tel"), a->tel},
            {QStringLiteral("img"), QString()},
            {QStringLiteral("img_thumbnail"), QVariant::fromValue(nullptr)}};
}

// Follows the order of the account's roles. An unknown user id gives an empty list, and so does an
// account without roles.
QVariantList SeedData::identities(qint64 userId) const
{
    const RowsLock lock(*this);
    const std::optional<SeedAccount> a = find(r_.accounts, &SeedAccount::userId, userId);
    QVariantList result;
    if (!a) {
        return result;
    }
    for (SeedUserType role : a->roles) {
        if (role != SeedUserType::Parent) {
            result.append(identity(*a, role, 0));
            continue;
        }
        // A parent is a parent of each child apart: one identity per child, in the order the
        // parent lists them.
        const auto p = find(r_.parents, &SeedParent::uid, a->userId);
        // The parent row is matched by the account's user id; an account with the parent role but
        // no such row is treated as childless.
        const QList<qint64> children = p ? p->childUids : QList<qint64>();
        // A parent without children still gets one identity, with child 0, so the role does not
        // vanish from the list.
        if (children.isEmpty()) {
            result.append(identity(*a, role, 0));
        }
        for (qint64 child : children) {
            result.append(identity(*a, role, child));
        }
    }
    return result;
}

// Takes no lock itself although it reads r_: identities() already holds it, and locking again
// would deadlock. Keys are added in stages, so a map lacks the keys of whatever does not apply or
// was not found.
QVariantMap SeedData::identity(const SeedAccount& account, SeedUserType role, qint64 childUid) const
{
    QVariantMap m{
        {QStringLiteral("uid"), QString::number(account.userId)},
        {QStringLiteral("user_type"), static_cast<int>(role)},
        {QStringLiteral("user_name"), account.user},
        {QStringLiteral("real_name"), account.realName},
        {QStringLiteral("name"), account.realName},
        {QStringLiteral("telephone"), account.tel},
        {QStringLiteral("status"), 1},
    };
    // An ordinary user belongs to no school, so the map ends here with school id 0 and without
    // name, position or class.
    if (role == SeedUserType::OrdinaryUser) {
        m.insert(QStringLiteral("school_id"), 0);
        return m;
    }
    m.insert(QStringLiteral("school_id"), r_.school.id);
    m.insert(QStringLiteral("school_name"), r_.school.name);
    m.insert(QStringLiteral("lat"), r_.school.latitude);
    m.insert(QStringLiteral("lng"), r_.school.longitude);
    m.insert(QStringLiteral("radius"), r_.school.radius);

    // Stays 0 for roles other than teacher and parent, for a teacher without classes and for a
    // child not found; the lookup below then normally finds no class.
    qint64 classId = 0;
    if (role == SeedUserType::Teacher) {
        const auto t = find(r_.teachers, &SeedTeacher::uid, account.userId);
        if (t && !t->classIds.isEmpty()) {
            classId = t->classIds.first();
        }
    } else if (role == SeedUserType::Parent) {
        const auto child = find(r_.students, &SeedStudent::uid, childUid);
        if (child) {
            classId = child->classId;
            m.insert(QStringLiteral("uid_child"), child->uid);
            m.insert(QStringLiteral("child_name"), child->realName);
            m.insert(QStringLiteral("real_name_child"), child->realName);
            m.insert(QStringLiteral("imei"), child->imei);
            m.insert(QStringLiteral("study_num"), child->studyNum);
            m.insert(QStringLiteral("is_boarding"), child->isBoarding);
            m.insert(QStringLiteral("gender"), child->gender);
            m.insert(QStringLiteral("birth"), child->birth);
        }
    }
    const auto c = find(r_.classes, &SeedClass::id, classId);
    const auto g = c ? find(r_.grades, &SeedGrade::id, c->gradeId) : std::nullopt;
    // Class and grade go in together or not at all: a class whose grade is missing adds none of
    // these keys.
    if (c && g) {
        m.insert(QStringLiteral("class_id"), c->id);
        m.insert(QStringLiteral("class_name"), c->name);
        m.insert(QStringLiteral("class_remark"), c->remark);
        m.insert(QStringLiteral("grade_id"), g->id);
        m.insert(QStringLiteral("grade_name"), g->name);
        m.insert(QStringLiteral("grade_type_id"), g->gradeTypeId);
    }
    return m;
}

std::optional<qint64> SeedData::addAccount(const QString& tel, const QString& pwd)
{
    const RowsLock lock(*this);
    // The number becomes both the phone and the user name, so it must be free as either. Check and
    // append happen under one lock, so two registrations with the same number cannot both succeed.
    if (find(r_.accounts, &SeedAccount::tel, tel) || find(r_.accounts, &SeedAccount::user, tel)) {
        return std::nullopt;
    }
    // Taken after the check, so a refused registration uses up no id.
    const qint64 id = r_.nextUserId++;
    // The values are matched to SeedAccount's fields by position, so reordering or inserting a
    // field there must be mirrored here.
    r_.accounts.append({tel,
                        pwd,
                        id,
                        SeedLoader::tokenOf(id),
                        SeedLoader::urlOfAccounts(),
                        QString(),
                        QString(),
                        tel,
                        {SeedUserType::OrdinaryUser},
                        false});
    return id;
}

// Stores pwd as given without hashing it, so the caller passes the digest. Copies of the account
// handed out earlier keep the old one.
bool SeedData::setPassword(qint64 userId, const QString& pwd)
{
    const RowsLock lock(*this);
    for (SeedAccount& a : r_.accounts) {
        if (a.userId == userId) {
            a.pwd = pwd;
            return true;
        }
    }
    return false;
}

bool SeedData::setUserName(qint64 userId, const QString& name)
{
    const RowsLock lock(*this);
    // Points into the account list, which is valid because nothing is added or removed before it
    // is used.
    SeedAccount* owner = nullptr;
    for (SeedAccount& a : r_.accounts) {
        if (a.userId == userId) {
            // The owner is tested first, so an account may keep its current name or take its own
            // phone number. The loop runs on after finding it, because a clash may sit further
            // down the list.
            owner = &a;
        } else if (a.user == name || a.tel == name) {
            return false;
        }
    }
    if (!owner) {
        return false;
    }
    owner->user = name;
    return true;
}

} // namespace sandbox
