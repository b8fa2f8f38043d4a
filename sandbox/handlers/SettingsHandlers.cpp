#include "sandbox/handlers/SettingsHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace sandbox
{

namespace
{

constexpr int kOwnPassword = 3;
constexpr int kStudentPassword = 4;
constexpr int kDigestLength = 28;

// 3/11 results.
constexpr int kNameFailed = 0;
constexpr int kNameSaved = 1;
constexpr int kNameTaken = 2;

// What the settings requests change. Every account starts with push on and its phone number
// public.
class SettingsState
{
public:
    int getting(qint64 uid) const { return switchOf(m_getting, uid); }
    void setGetting(qint64 uid, int value) { setSwitch(m_getting, uid, value); }
    int telPublished(qint64 uid) const { return switchOf(m_telPublished, uid); }
    void setTelPublished(qint64 uid, int value) { setSwitch(m_telPublished, uid, value); }

    void setStudentPassword(qint64 uid, const QString& pwd)
    {
        QMutexLocker lock(&m_mutex);
        m_studentPasswords.insert(uid, pwd);
    }

private:
    // An account's switch: on (1) until the account sets it.
    int switchOf(const QHash<qint64, int>& values, qint64 uid) const
    {
        QMutexLocker lock(&m_mutex);
        return values.value(uid, 1);
    }
    void setSwitch(QHash<qint64, int>& values, qint64 uid, int value)
    {
        QMutexLocker lock(&m_mutex);
        values.insert(uid, value);
    }

    mutable QMutex m_mutex;
    QHash<qint64, int> m_getting;
    QHash<qint64, int> m_telPublished;
    QHash<qint64, QString> m_studentPasswords;
};

// 3/11. The name is the one the account logs in with, so the next login's base information
// (3/2) answers it too. The shared demo account keeps its name.
int saveUserName(SeedData& seed, qint64 uid, const QString& name)
{
    const std::optional<SeedAccount> account = seed.accountById(uid);
    if (name.trimmed().isEmpty() || !account || account->user == SeedData::demoUser()) {
        return kNameFailed;
    }
    if (name == account->user) {
        return kNameSaved;
    }
    return seed.setUserName(uid, name) ? kNameSaved : kNameTaken;
}

// 3/7. "type" 3: the account's own password, "res" 1 when changed. "type" 4: a student
// account's password, "res" 1 for a student of the school. Other types are the password
// reset, whose client reads "res" 0 as done and below 0 as refused.
QVariantMap setPassword(SeedData& seed, SettingsState& state, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QString pwd = context.value(QStringLiteral("pwd_new")).toString();
    const qint64 uid = uidOf(request);
    switch (context.value(QStringLiteral("type")).toInt()) {
    case kOwnPassword:
        return res(pwd.size() == kDigestLength && seed.setPassword(uid, pwd) ? 1 : 0);
    case kStudentPassword:
        if (pwd.size() != kDigestLength || !seed.student(uid)) {
            return res(0);
        }
        state.setStudentPassword(uid, pwd);
        return res(1);
    default:
        return res(pwd.size() == kDigestLength && seed.setPassword(uid, pwd) ? 0 : -1);
    }
}

} // namespace

HandlerTable settingsHandlers(const std::shared_ptr<SeedData>& seed)
{
    auto state = std::make_shared<SettingsState>();
    return {
        {3, 7, [seed, state](const QVariantMap& r) { return setPassword(*seed, *state, r); }},
        {3, 11,
         [seed](const QVariantMap& r) {
             const QString name = contextOf(r).value(QStringLiteral("user_name")).toString();
             // The service answers this one with a bare code; the sandbox's replies are
             // objects, so the code travels as "res" and the client reads either form.
             return res(saveUserName(*seed, uidOf(r), name));
         }},
        {3, 12,
         [state](const QVariantMap& r) {
             state->setGetting(uidOf(r), contextOf(r).value(QStringLiteral("getting")).toInt());
             return res(1);
         }},
        {3, 13,
         [state](const QVariantMap& r) {
             state->setTelPublished(uidOf(r),
                                    contextOf(r).value(QStringLiteral("tel_published")).toInt());
             return res(1);
         }},
        {3, 14,
         [state](const QVariantMap& r) {
             return QVariantMap{{QStringLiteral("getting"), state->getting(uidOf(r))}};
         }},
        {3, 15,
         [state](const QVariantMap& r) {
             return QVariantMap{{QStringLiteral("tel_published"), state->telPublished(uidOf(r))}};
         }},
    };
}

} // namespace sandbox
