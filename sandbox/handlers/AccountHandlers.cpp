/*
 * Answers the account requests from the seed data, each handler turning a request map into the map
 * that becomes the reply's context. sendCode() and checkCode() share checkTel(), so both judge a
 * phone number alike, and login() and baseInfo() also consult lookups passed in by the caller. The
 * handlers share one SeedData, so an account added by registerAccount() goes into the data the
 * others read.
 */
#include "sandbox/handlers/AccountHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/handlers/RequestHelpers.h"
#include "sandbox/handlers/UploadedAvatar.h"

#include <QRegularExpression>

namespace sandbox
{

namespace
{

// The SMS code every phone "receives". Clients accept four characters; the six-digit form is
// taken too so that either can be typed against the sandbox.
bool isValidCode(const QString& code)
{
    return code == QLatin1String("1234") || code == QLatin1String("123456");
}

// Result codes of the SMS-code requests.
constexpr int kOk = 0;
constexpr int kNoSuchUser = -2;
constexpr int kTelExists = -6;
constexpr int kTelIllegal = -7;
constexpr int kCodeWrong = -9;

constexpr int kTypeRegistration = 0;

// The login's answer for an account that must pass the authorization page first.
constexpr int kAuthorizationFirst = -203;

bool isPhoneNumber(const QString& tel)
{
    // A 1 followed by ten digits, eleven in all. Static, so the pattern is set up once.
    static const QRegularExpression re(QStringLiteral("^1\\d{10}$"));
    return re.match(tel).hasMatch();
}

// 3/1: "user" (name or phone number) and the "pwd" digest. An account that asks for the
// authorization is answered -203 with its page, until that page has granted it.
QVariantMap login(const SeedData& seed, const AuthorizationLookup& authorized,
                  const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QString user = context.value(QStringLiteral("user")).toString();
    // The name is tried before the phone number, so an account named like another's number wins.
    std::optional<SeedAccount> account = seed.account(user);
    if (!account) {
        account = seed.accountByTel(user);
    }
    if (!account || context.value(QStringLiteral("pwd")).toString() != account->pwd) {
        return {{QStringLiteral("res"), -1},
                {QStringLiteral("message"), QStringLiteral("用户名或密码错误")}};
    }
    // authorized may be an empty function, and calling that would throw; the test before the call
    // makes a missing lookup count as not granted. For account 12 the page is /auth/12/grant under
    // the web base.
    if (account->asksAuthorization && !(authorized && authorized(account->userId))) {
        return {{QStringLiteral("res"), kAuthorizationFirst},
                {QStringLiteral("url"),
                 QStringLiteral("%1/auth/%2/grant").arg(webBaseOf(request)).arg(account->userId)}};
    }
    return {{QStringLiteral("res"), account->userId},
            {QStringLiteral("token"), account->token},
            {QStringLiteral("url"), account->url}};
}

// 3/5 and 3/6: a registration needs a new number, a reset a known one.
int checkTel(const SeedData& seed, const QString& tel, int type)
{
    // The shape is tested first, so a malformed number answers -7 for both types. A well-formed
    // known number then gives -6 for type 0 and 0 for the others; an unknown one gives 0 and -2.
    if (!isPhoneNumber(tel)) {
        return kTelIllegal;
    }
    const bool known = seed.accountByTel(tel).has_value();
    if (type == kTypeRegistration) {
        return known ? kTelExists : kOk;
    }
    return known ? kOk : kNoSuchUser;
}

QVariantMap sendCode(const SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    return res(checkTel(seed, context.value(QStringLiteral("tel")).toString(),
                        context.value(QStringLiteral("type")).toInt()));
}

QVariantMap checkCode(const SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    const QString tel = context.value(QStringLiteral("tel")).toString();
    const int type = context.value(QStringLiteral("type")).toInt();
    // The number is checked again here, ahead of the code, so a wrong number is reported as such
    // whatever code was typed.
    const int result = checkTel(seed, tel, type);
    if (result != kOk) {
        return res(result);
    }
    if (!isValidCode(context.value(QStringLiteral("validate_code")).toString())) {
        return res(kCodeWrong);
    }
    QVariantMap reply = res(kOk);
    if (type != kTypeRegistration) {
        // The account is read without a test because checkTel() returned 0 for this type just when
        // it had found one.
        reply.insert(QStringLiteral("uid"), seed.accountByTel(tel)->userId);
    }
    return reply;
}

// 3/30: "tel" arrives as a number.
QVariantMap registerAccount(SeedData& seed, const QVariantMap& request)
{
    const QVariantMap context = contextOf(request);
    // A missing or unreadable number becomes 0, and "0" then fails the phone test.
    const QString tel = QString::number(context.value(QStringLiteral("tel")).toLongLong());
    const QString pwd = context.value(QStringLiteral("pwd")).toString();
    const auto code = [](int value, const QString& message) {
        return QVariantMap{{QStringLiteral("_code"), value}, {QStringLiteral("_message"), message}};
    };
    // The digest must have exactly 28 characters; what they are is not looked at.
    if (!isPhoneNumber(tel) || pwd.size() != 28) {
        return code(1, QStringLiteral("注册信息不正确"));
    }
    if (!seed.addAccount(tel, pwd)) {
        return code(2, QStringLiteral("电话号码已存在"));
    }
    return code(0, QStringLiteral("注册成功"));
}

// 3/2: the account's profile, with the avatar it uploaded last.
QVariantMap baseInfo(const SeedData& seed, const AvatarLookup& avatars, const QVariantMap& request)
{
    const qint64 uid = uidOf(request);
    QVariantMap info = seed.baseInfo(uid);
    // An unknown account answers the empty map as it is; adding an avatar would make it look like
    // a profile.
    if (info.isEmpty()) {
        return info;
    }
    if (const auto avatar = UploadedAvatar::of(avatars, webBaseOf(request), uid)) {
        info.insert(QStringLiteral("img"), avatar->img);
        info.insert(QStringLiteral("img_thumbnail"), avatar->thumbnail);
    }
    return info;
}

} // namespace

HandlerTable accountHandlers(const std::shared_ptr<SeedData>& seed, AvatarLookup avatars,
                             AuthorizationLookup authorized)
{
    // Each handler holds its own shared_ptr, so the seed lives at least as long as the table does.
    return {
        {3, 1,
         [seed, authorized = std::move(authorized)](const QVariantMap& r) {
             return login(*seed, authorized, r);
         }},
        {3, 2,
         [seed, avatars = std::move(avatars)](const QVariantMap& r) {
             return baseInfo(*seed, avatars, r);
         }},
        {3, 3, [seed](const QVariantMap& r) { return listContext(seed->identities(uidOf(r))); }},
        {3, 5, [seed](const QVariantMap& r) { return sendCode(*seed, r); }},
        {3, 6, [seed](const QVariantMap& r) { return checkCode(*seed, r); }},
        {3, 30, [seed](const QVariantMap& r) { return registerAccount(*seed, r); }},
    };
}

} // namespace sandbox
