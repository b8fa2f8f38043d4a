/*
 * Sends the account requests and turns their replies into typed answers. Login, the two reads and
 * the code requests go through ResultRequest with a parser for the reply's context. Registration
 * and the password change go through Request, and WriteResult judges the whole reply by a rule
 * given here. chooseIdentity reports nothing to its caller: it sends through the press journal, so
 * that a later choice for the same uid follows an earlier one.
 */
#include "app/login/LoginRequests.h"

#include "net/Connector.h"
#include "net/Request.h"
#include "net/ResultRequest.h"
#include "session/BaseUser.h"
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteExchanges.h"
#include "write/WriteResult.h"
#include "write/WriteSubject.h"

#include <iterator>

namespace
{
// The service's code for "authorize the app first".
constexpr int kAuthorizationRequired = -203;

// Supplies the first command number, so that callers name only the second: make(6, ...) is the
// code check, 3/6.
QVariantMap make(int command2, const QVariantMap& context)
{
    return Request::make(3, command2, context);
}

// Shared by the sending of a code and its check. A res of 0 gives true and no message; -9 gives
// false and the text messageForResult has for it. The uid is read in both cases and is 0 when the
// answer carries none.
LoginRequests::CodeAnswer codeAnswerOf(const QVariant& context)
{
    const QVariantMap answer = context.toMap();
    const int res = answer.value(QStringLiteral("res")).toInt();
    return {res == 0, res == 0 ? QString() : LoginRequests::messageForResult(res),
            answer.value(QStringLiteral("uid")).toLongLong()};
}
} // namespace

void LoginRequests::login(QObject* owner, const QString& user, const QString& password,
                          int loginType, ResultBlock<LoginAnswer> block)
{
    // The parser runs on the reply's context and fills a LoginAnswer; what the block gets is that
    // answer, not the raw map.
    ResultRequest::send<LoginAnswer>(
        owner,
        make(1, {{QStringLiteral("user"), user},
                 {QStringLiteral("pwd"), Connector::MD5Encode(password)},
                 {QStringLiteral("login_type"), loginType},
                 {QStringLiteral("online"), 2}}),
        [](const QVariant& context) {
            const QVariantMap answer = context.toMap();
            const QVariant res = answer.value(QStringLiteral("res"));
            LoginAnswer login;
            // The url is taken whatever the outcome, so an answer of -203 carries the address of
            // the page to authorize on.
            login.url = answer.value(QStringLiteral("url"));
            // One field serves as both status and account id: 1024 means logged in as uid 1024,
            // and -203 asks for authorization. Other values below 1 keep the default outcome and
            // take the service's message.
            if (res.toLongLong() >= 1) {
                login.outcome = LoginAnswer::Outcome::LoggedIn;
                // The id is kept as the variant that came, not as the number used for the
                // comparison.
                login.uid = res;
                login.token = answer.value(QStringLiteral("token"));
            } else if (res.toLongLong() == kAuthorizationRequired) {
                login.outcome = LoginAnswer::Outcome::AuthorizationRequired;
            } else {
                login.message = answer.value(QStringLiteral("message")).toString();
            }
            return login;
        },
        std::move(block));
}

void LoginRequests::requestBaseInfo(QObject* owner, const QVariant& uid,
                                    ResultBlock<std::shared_ptr<UserBaseInfo>> block,
                                    RequestOptions options)
{
    ResultRequest::send<std::shared_ptr<UserBaseInfo>>(
        owner, make(2, {{QStringLiteral("uid"), uid}}), std::move(options),
        [](const QVariant& context) { return UserBaseInfo::fromDictionary(context.toMap()); },
        std::move(block));
}

void LoginRequests::requestIdentities(QObject* owner, const QVariant& uid,
                                      ResultBlock<QList<std::shared_ptr<UserIdentity>>> block)
{
    ResultRequest::send<QList<std::shared_ptr<UserIdentity>>>(
        owner, make(3, {{QStringLiteral("uid"), uid}}),
        [](const QVariant& context) {
            QList<std::shared_ptr<UserIdentity>> identities;
            for (const QVariant& element : context.toList()) {
                // Each element yields one entry, in the service's order; an element that is not a
                // map is read as an empty one. A context that is not a list gives an empty list.
                identities.append(UserIdentity::fromDictionary(element.toMap()));
            }
            return identities;
        },
        std::move(block));
}

void LoginRequests::requestAuthCode(QObject* owner, const QString& tel, int type,
                                    ResultBlock<CodeAnswer> block)
{
    // The uid is 0 because the phone number names the account here.
    ResultRequest::send<CodeAnswer>(owner,
                                    make(5, {{QStringLiteral("uid"), 0},
                                             {QStringLiteral("tel"), tel},
                                             {QStringLiteral("type"), type}}),
                                    codeAnswerOf, std::move(block));
}

void LoginRequests::checkAuthCode(QObject* owner, const QString& tel, int type, const QString& code,
                                  ResultBlock<CodeAnswer> block)
{
    // The same fields as for sending the code, with the typed code added; tel and type come from
    // the caller both times.
    ResultRequest::send<CodeAnswer>(owner,
                                    make(6, {{QStringLiteral("uid"), 0},
                                             {QStringLiteral("tel"), tel},
                                             {QStringLiteral("type"), type},
                                             {QStringLiteral("validate_code"), code}}),
                                    codeAnswerOf, std::move(block));
}

void LoginRequests::registerAccount(QObject* owner, const QString& tel, const QString& password,
                                    WriteBlock block)
{
    // The block is moved into the reply handler, which outlives this call. The phone number is
    // sent as an integer, not as the text the code requests use.
    Request::send(owner,
                  make(30, {{QStringLiteral("pwd"), Connector::MD5Encode(password)},
                            {QStringLiteral("tel"), tel.toLongLong()}}),
                  [block = std::move(block)](const Reply& reply) {
                      // A caller may pass no block; calling an empty one would throw.
                      if (!block) {
                          return;
                      }
                      block(WriteResult::judge(reply, [](const QVariant& context) {
                          const QVariantMap answer = context.toMap();
                          const QString message =
                              answer.value(QStringLiteral("_message")).toString();
                          // This pair answers with _code and _message instead of res. The
                          // service's own text goes along with either outcome.
                          return answer.value(QStringLiteral("_code")).toInt() == 0
                                     ? WriteResult::done(message)
                                     : WriteResult::refused(message);
                      }));
                  });
}

void LoginRequests::changePassword(QObject* owner, const QVariant& uid, const QString& password,
                                   int type, WriteBlock block)
{
    Request::send(owner,
                  make(7, {{QStringLiteral("uid"), uid},
                           {QStringLiteral("pwd_new"), Connector::MD5Encode(password)},
                           {QStringLiteral("type"), type}}),
                  [type, block = std::move(block)](const Reply& reply) {
                      // The request is sent even without a block; only the judging of its reply is
                      // left out.
                      if (!block) {
                          return;
                      }
                      block(WriteResult::judge(reply, [type](const QVariant& context) {
                          const QVariant res = context.toMap().value(QStringLiteral("res"));
                          // What counts as success depends on type. With type 1 only a negative
                          // res is a refusal, so 0 means done; with the others res must be above
                          // 0, so the same 0 is refused. Only type 1 brings a text for success.
                          if (type == 1) {
                              return res.toInt() < 0
                                         ? WriteResult::refused(QStringLiteral("修改失败"))
                                         : WriteResult::done(QStringLiteral("修改成功"));
                          }
                          return res.isValid() && res.toLongLong() > 0
                                     ? WriteResult::done()
                                     : WriteResult::refused(QStringLiteral("修改失败！"));
                      }));
                  });
}

QString LoginRequests::messageForResult(int res)
{
    // The position in the table is the code: the first entry belongs to -1 and the last to -14. A
    // text put in between would shift the meaning of those after it.
    static const char* const kMessages[] = {
        "当前无可用帐号发放", "用户不存在",       "密码错误",     "账户被锁定",
        "用户名已存在",       "电话号码已存在",   "电话号码非法", "发送验证码错误",
        "验证码验证错误",     "修改信息错误",     "邮箱已经存在", "原始密码不匹配",
        "授权已存在",         "不存在该应用授权",
    };
    // For -3 the index is 2, the wrong password text. A code of 0 gives -1 and -15 gives 14; both
    // fall outside the table and get the general text.
    const int index = -res - 1;
    if (index >= 0 && index < int(std::size(kMessages))) {
        return QString::fromUtf8(kMessages[index]);
    }
    return QStringLiteral("其他错误");
}

void LoginRequests::chooseIdentity(const UserIdentity& identity)
{
    RequestOptions options;
    options.useIndicator = false;
    // Built now and captured by value, because the journal may run the sender after this call has
    // returned, when the identity reference could be gone.
    const QVariantMap params = Request::make(3, 34,
                                             {{QStringLiteral("uid"), identity.uid()},
                                              {QStringLiteral("type"), identity.user_type()},
                                              {QStringLiteral("uid_child"), identity.uid_child()},
                                              {QStringLiteral("school_id"), identity.school_id()}});
    // The session's choice: no back, on the chooser or elsewhere, keeps it from the service. A
    // choice made while the one before is still open goes after it, so that the service keeps
    // the identity chosen last. Its answer is not read, but one that does not come leaves the
    // user not knowing whether the service took the choice: that is told as of unknown outcome,
    // in place of the layer's alert, whose words would read as a failure (a request that could
    // not go still says so through the layer).
    WriteExchanges::Options tellsLoss;
    tellsLoss.tellsLostAnswer = true;
    // The uid alone names the subject, so choices of different children or schools by one user
    // share it and take their turn.
    const QString subject = WriteSubject::of(QStringLiteral("identity"), identity.uid());
    PressJournal::shared().sendLatest(
        subject,
        [params, options, subject](const std::shared_ptr<WriteExchanges>& sent) {
            // The session's request owner is used instead of a screen, so leaving the chooser does
            // not end the request.
            Request::send(BaseUser::shareInstance().requestOwner(), params, options,
                          [sent, subject](const Reply& reply) {
                              // An answer that came needs nothing more. An error leads to the
                              // alert only if the request may have gone out.
                              if (reply.error && !WriteResult::nothingSent(*reply.error)) {
                                  UnknownOutcomeAlert::tell(*sent, subject);
                              }
                          });
        },
        tellsLoss, true,
        // The same identity chosen again while its choice is on its way is that choice.
        identity.user_type().toString() + QLatin1Char('/') + identity.uid_child().toString());
}
