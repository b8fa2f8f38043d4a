/*
 * Sends the settings requests and turns their replies into typed results: a flag for a read, a
 * WriteResult for a save. Saving the name also updates the session, before the screen's block
 * hears of it. addReadBacks gives the press journal, for each kind of key, one function that works
 * out the value a set of requests should leave and one that asks the service for the present
 * value. Both express a switch as the text "0" or "1", so the two can be compared.
 */
#include "app/settings/SettingsRequests.h"

#include "app/login/LoginRequests.h"
#include "net/Request.h"
#include "net/ResultRequest.h"
#include "session/BaseUser.h"
#include "write/ReadBacks.h"

#include <iterator>
#include <optional>

namespace
{
using Held = std::function<void(const std::optional<QString>&)>;

// Read back with no screen to wait under and no alert: the journal reads again later.
RequestOptions quietly()
{
    RequestOptions options;
    options.useIndicator = false;
    options.useErrorAlertView = false;
    return options;
}

// The value the last of a press's requests sets field to, as the service keeps it; invalid
// when none sets it.
QVariant lastSet(const QList<QVariantMap>& requests, const QString& field)
{
    // Runs from the newest request back, as a later write replaces an earlier one: with getting
    // set to 1 and then to 0, the answer is 0. A request without the field yields an invalid value
    // and is passed over.
    for (auto it = requests.crbegin(); it != requests.crend(); ++it) {
        const QVariant value = it->value(QStringLiteral("context")).toMap().value(field);
        if (value.isValid()) {
            return value;
        }
    }
    return {};
}

QString switchText(bool isOn)
{
    return isOn ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// Reads the field that belongs to command2; anything other than 14 is taken as the phone-number
// flag. The result carries the reply's error along with the flag, and its value stays empty when
// there is no reply.
void SettingsRequests::requestServiceSetting(QObject* owner, int command2, const QString& uid,
                                             ResultBlock<bool> block, RequestOptions options)
{
    const QString field =
        command2 == 14 ? QStringLiteral("getting") : QStringLiteral("tel_published");
    Request::send(owner, Request::make(3, command2, {{QStringLiteral("uid"), uid}}),
                  std::move(options), [field, block = std::move(block)](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      Result<bool> result;
                      result.error = reply.error;
                      if (reply.reply) {
                          const QVariant value = reply.context().toMap().value(field);
                          const qint64 state =
                              value.isValid() && !value.isNull() ? value.toLongLong() : 0;
                          // Another number, such as 2, leaves the value empty, so the caller can
                          // tell an unknown state from a switch that is off.
                          if (state == 0 || state == 1) {
                              result.value = state == 1;
                          }
                      }
                      block(result);
                  });
}

// The result is made without looking at the context, since the reply to these commands carries no
// code that is checked here.
void SettingsRequests::setServiceSetting(QObject* owner, int command2, const QString& uid,
                                         const QString& field, bool isOn, WriteBlock block)
{
    // The switch has moved already: its save goes without a sign over the page, which takes the
    // other switches meanwhile (a silent service would hold the page for the whole reply wait).
    RequestOptions quiet;
    quiet.useIndicator = false;
    Request::send(owner,
                  Request::make(3, command2, {{QStringLiteral("uid"), uid}, {field, isOn ? 1 : 0}}),
                  quiet, [block = std::move(block)](const Reply& reply) {
                      if (block) {
                          block(WriteResult::judge(
                              reply, [](const QVariant&) { return WriteResult::done(); }));
                      }
                  });
}

// Accepts both shapes of context: a map {"res": 2} and a plain 2 each give 2. A missing or
// non-numeric code fails the conversion and gives -1, which saveUserName reports as uncertain.
int SettingsRequests::saveResultOf(const QVariant& context)
{
    bool ok = false;
    const int code = context.typeId() == QMetaType::QVariantMap
                         ? context.toMap().value(QStringLiteral("res")).toInt(&ok)
                         : context.toInt(&ok);
    return ok ? code : -1;
}

// Two lifetimes are at work: the request belongs to the session, while block is tied to owner.
// When the screen goes first, the reply still reaches the session and just the block falls away.
void SettingsRequests::saveUserName(QObject* owner, const QString& uid, const QString& name,
                                    WriteBlock block)
{
    // The session's request: it takes the saved name even after the screen has closed, and a
    // back anywhere leaves it to land.
    Request::send(
        BaseUser::shareInstance().requestOwner(),
        Request::make(3, 11, {{QStringLiteral("uid"), uid}, {QStringLiteral("user_name"), name}}),
        [name, block = Request::tie(owner, std::move(block))](const Reply& reply) {
            // Judged before block is tested, because the session is updated inside this call and
            // that must happen even with nobody left to tell.
            const WriteResult result = WriteResult::judge(reply, [&name](const QVariant& context) {
                switch (saveResultOf(context)) {
                case 0:
                    return WriteResult::refused(QStringLiteral("保存失败"));
                case 1: {
                    BaseUser& user = BaseUser::shareInstance();
                    std::shared_ptr<UserBaseInfo> info = user.baseInfo();
                    // The session may hold no base information yet; an empty record is handed to
                    // it first, so that the name has a place in what gets saved.
                    if (!info) {
                        info = std::make_shared<UserBaseInfo>();
                        user.setBaseInfo(info);
                    }
                    info->setUser_name(name);
                    // Has to follow setUser_name, or the stored session would keep the old name.
                    BaseUser::saveBaseUser();
                    return WriteResult::done(QStringLiteral("保存成功"));
                }
                case 2:
                    return WriteResult::refused(QStringLiteral("用户名已存在!"));
                default:
                    return WriteResult::uncertain();
                }
            });
            if (block) {
                block(result);
            }
        });
}

// Each entry has a key pattern, a function for the value expected from the requests, and a
// function that reads the current one. The parts of a key are used by position: in
// "settings:42:getting", part 1 is the uid 42 and part 2 the field.
void SettingsRequests::addReadBacks()
{
    // "settings:<uid>:getting" (push) and "settings:<uid>:tel_published" (the phone number).
    ReadBacks::add({QStringLiteral("settings:*:*"),
                    [](const QStringList& parts, const QList<QVariantMap>& requests) {
                        const QVariant value = lastSet(requests, parts.value(2));
                        // Empty text means that no request set the field, which differs from "0",
                        // a switch turned off.
                        return value.isValid() ? switchText(value.toLongLong() != 0) : QString();
                    },
                    [](const QStringList& parts, Held answer) {
                        const QString field = parts.value(2);
                        const int command2 = field == QLatin1String("getting")         ? 14
                                             : field == QLatin1String("tel_published") ? 15
                                                                                       : 0;
                        // The pattern's last star lets through any field name, so one with no read
                        // command is answered as unknown at once, without a request.
                        if (command2 == 0) {
                            answer(std::nullopt);
                            return;
                        }
                        requestServiceSetting(
                            nullptr, command2, parts.value(1),
                            [answer](const Result<bool>& isOn) {
                                // A failed read or an unclear flag becomes nullopt and not "0", so
                                // it isn't mistaken for a switch that is off.
                                answer(isOn.value ? std::optional<QString>(switchText(*isOn.value))
                                                  : std::nullopt);
                            },
                            quietly());
                    }});
    // "profile:<uid>:user_name": the name, as the base information gives it.
    ReadBacks::add({QStringLiteral("profile:*:user_name"),
                    [](const QStringList&, const QList<QVariantMap>& requests) {
                        return lastSet(requests, QStringLiteral("user_name")).toString();
                    },
                    [](const QStringList& parts, Held answer) {
                        // The id goes as the login reply gave it, a number.
                        LoginRequests::requestBaseInfo(
                            nullptr, parts.value(1).toLongLong(),
                            [answer](const Result<std::shared_ptr<UserBaseInfo>>& read) {
                                // Two separate cases: no value at all, or a value holding a null
                                // pointer. Both must be ruled out before the name is read.
                                if (!read.value || !*read.value) {
                                    answer(std::nullopt);
                                    return;
                                }
                                answer((*read.value)->user_name());
                            },
                            quietly());
                    }});
}
