#include "sandbox/SeedData.h"

#include <QCryptographicHash>
#include <QMutexLocker>

namespace sandbox
{

namespace
{

const QString kToken = QStringLiteral("sandbox-token-%1");
const QString kUrl = QStringLiteral("http://127.0.0.1/");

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

QString SeedData::digest(const QString& password)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex())
        .mid(4);
}

SeedData::SeedData()
{
    school_ = {1, QStringLiteral("阳光实验小学"), 39.9087, 116.3975, 500};

    grades_ = {
        {11, QStringLiteral("一年级"), 1},
        {12, QStringLiteral("二年级"), 2},
    };
    classes_ = {
        {101, 11, QStringLiteral("一年级(1)班"), QStringLiteral("书香班")},
        {102, 11, QStringLiteral("一年级(2)班"), QString()},
        {201, 12, QStringLiteral("二年级(1)班"), QString()},
        {210, 12, QStringLiteral("二年级(10)班"), QString()},
    };
    teachers_ = {
        {1001, QStringLiteral("王丽"), QStringLiteral("13800000001"), {101, 201}},
        {1003, QStringLiteral("李明"), QStringLiteral("13800000003"), {102}},
    };
    students_ = {
        {2001, QStringLiteral("张小明"), 101, QStringLiteral("20240101"),
         QStringLiteral("860000000000001"), 0, 0, 20170305},
        {2002, QStringLiteral("张小红"), 201, QStringLiteral("20230102"),
         QStringLiteral("860000000000002"), 1, 1, 20160811},
        {2003, QStringLiteral("李小华"), 102, QStringLiteral("20240201"),
         QStringLiteral("860000000000003"), 0, 0, 20170120},
        {2004, QStringLiteral("赵体验"), 101, QStringLiteral("20240102"),
         QStringLiteral("860000000000004"), 1, 0, 20170615},
        {2005, QStringLiteral("陈晨"), 101, QStringLiteral("20240103"),
         QStringLiteral("860000000000005"), 0, 1, 20170902},
        {2006, QStringLiteral("刘洋"), 102, QStringLiteral("20240202"),
         QStringLiteral("860000000000006"), 0, 0, 20170417},
        {2007, QStringLiteral("孙丽"), 201, QStringLiteral("20230103"),
         QStringLiteral("860000000000007"), 1, 0, 20160223},
        {2008, QStringLiteral("周杰"), 210, QStringLiteral("20231001"),
         QStringLiteral("860000000000008"), 0, 0, 20161230},
    };
    parents_ = {
        {1002, QStringLiteral("张伟"), QStringLiteral("13800000002"), {2001, 2002}},
        {1003, QStringLiteral("李明"), QStringLiteral("13800000003"), {2003}},
        {1005, QStringLiteral("赵家长"), QStringLiteral("13800000005"), {2004}},
    };

    const QString password = digest(seedPassword());
    const auto account = [&](const QString& user, qint64 id, const QString& name,
                             const QString& tel, QList<SeedUserType> roles) {
        accounts_.append({user, password, id, kToken.arg(id), kUrl,
                          user + QStringLiteral("@sandbox.lumapost"), name, tel, std::move(roles)});
    };
    account(QStringLiteral("teacher"), 1001, QStringLiteral("王丽"), QStringLiteral("13800000001"),
            {SeedUserType::Teacher});
    account(QStringLiteral("parent"), 1002, QStringLiteral("张伟"), QStringLiteral("13800000002"),
            {SeedUserType::Parent});
    account(QStringLiteral("multi"), 1003, QStringLiteral("李明"), QStringLiteral("13800000003"),
            {SeedUserType::Teacher, SeedUserType::Parent});
    account(QStringLiteral("user"), 1004, QStringLiteral("钱多多"), QStringLiteral("13800000004"),
            {SeedUserType::OrdinaryUser});
    account(demoUser(), 1005, QStringLiteral("赵家长"), QStringLiteral("13800000005"),
            {SeedUserType::Parent});
    nextUserId_ = 3001;
}

SeedSchool SeedData::school() const
{
    QMutexLocker lock(&mutex_);
    return school_;
}

QList<SeedGrade> SeedData::grades() const
{
    QMutexLocker lock(&mutex_);
    return grades_;
}

QList<SeedClass> SeedData::classes() const
{
    QMutexLocker lock(&mutex_);
    return classes_;
}

QList<SeedTeacher> SeedData::teachers() const
{
    QMutexLocker lock(&mutex_);
    return teachers_;
}

QList<SeedParent> SeedData::parents() const
{
    QMutexLocker lock(&mutex_);
    return parents_;
}

QList<SeedStudent> SeedData::students() const
{
    QMutexLocker lock(&mutex_);
    return students_;
}

QList<SeedAccount> SeedData::accounts() const
{
    QMutexLocker lock(&mutex_);
    return accounts_;
}

std::optional<SeedGrade> SeedData::grade(qint64 gradeId) const
{
    QMutexLocker lock(&mutex_);
    return find(grades_, &SeedGrade::id, gradeId);
}

std::optional<SeedClass> SeedData::schoolClass(qint64 classId) const
{
    QMutexLocker lock(&mutex_);
    return find(classes_, &SeedClass::id, classId);
}

std::optional<SeedTeacher> SeedData::teacher(qint64 uid) const
{
    QMutexLocker lock(&mutex_);
    return find(teachers_, &SeedTeacher::uid, uid);
}

std::optional<SeedParent> SeedData::parent(qint64 uid) const
{
    QMutexLocker lock(&mutex_);
    return find(parents_, &SeedParent::uid, uid);
}

std::optional<SeedStudent> SeedData::student(qint64 uid) const
{
    QMutexLocker lock(&mutex_);
    return find(students_, &SeedStudent::uid, uid);
}

std::optional<SeedAccount> SeedData::account(const QString& user) const
{
    QMutexLocker lock(&mutex_);
    return find(accounts_, &SeedAccount::user, user);
}

std::optional<SeedAccount> SeedData::accountById(qint64 userId) const
{
    QMutexLocker lock(&mutex_);
    return find(accounts_, &SeedAccount::userId, userId);
}

std::optional<SeedAccount> SeedData::accountByTel(const QString& tel) const
{
    QMutexLocker lock(&mutex_);
    return find(accounts_, &SeedAccount::tel, tel);
}

QVariantMap SeedData::baseInfo(qint64 userId) const
{
    QMutexLocker lock(&mutex_);
    const std::optional<SeedAccount> a = find(accounts_, &SeedAccount::userId, userId);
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

QVariantList SeedData::identities(qint64 userId) const
{
    QMutexLocker lock(&mutex_);
    const std::optional<SeedAccount> a = find(accounts_, &SeedAccount::userId, userId);
    QVariantList result;
    if (a) {
        for (SeedUserType role : a->roles) {
            result.append(identity(*a, role));
        }
    }
    return result;
}

QVariantMap SeedData::identity(const SeedAccount& account, SeedUserType role) const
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
    if (role == SeedUserType::OrdinaryUser) {
        m.insert(QStringLiteral("school_id"), 0);
        return m;
    }
    m.insert(QStringLiteral("school_id"), school_.id);
    m.insert(QStringLiteral("school_name"), school_.name);
    m.insert(QStringLiteral("lat"), school_.latitude);
    m.insert(QStringLiteral("lng"), school_.longitude);
    m.insert(QStringLiteral("radius"), school_.radius);

    qint64 classId = 0;
    if (role == SeedUserType::Teacher) {
        const auto t = find(teachers_, &SeedTeacher::uid, account.userId);
        if (t && !t->classIds.isEmpty()) {
            classId = t->classIds.first();
        }
    } else if (role == SeedUserType::Parent) {
        const auto p = find(parents_, &SeedParent::uid, account.userId);
        const auto child = p && !p->childUids.isEmpty()
                               ? find(students_, &SeedStudent::uid, p->childUids.first())
                               : std::nullopt;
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
    const auto c = find(classes_, &SeedClass::id, classId);
    const auto g = c ? find(grades_, &SeedGrade::id, c->gradeId) : std::nullopt;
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
    QMutexLocker lock(&mutex_);
    if (find(accounts_, &SeedAccount::tel, tel) || find(accounts_, &SeedAccount::user, tel)) {
        return std::nullopt;
    }
    const qint64 id = nextUserId_++;
    accounts_.append({tel,
                      pwd,
                      id,
                      kToken.arg(id),
                      kUrl,
                      QString(),
                      QString(),
                      tel,
                      {SeedUserType::OrdinaryUser}});
    return id;
}

bool SeedData::setPassword(qint64 userId, const QString& pwd)
{
    QMutexLocker lock(&mutex_);
    for (SeedAccount& a : accounts_) {
        if (a.userId == userId) {
            a.pwd = pwd;
            return true;
        }
    }
    return false;
}

bool SeedData::setUserName(qint64 userId, const QString& name)
{
    QMutexLocker lock(&mutex_);
    SeedAccount* owner = nullptr;
    for (SeedAccount& a : accounts_) {
        if (a.userId == userId) {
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
