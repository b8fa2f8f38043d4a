#include "terminal/net/TerminalSettingsRequests.h"
#include "write/ReadBacks.h"

#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "terminal/net/TerminalWriteJudge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <cmath>
#include <optional>

namespace
{
constexpr bool kIndicatorOn = true;
constexpr bool kIndicatorOff = false;

// The Unseen scopes standing now.
int unseenScopes = 0;

void send(QObject* owner, int group, int operation, const QVariantMap& context, bool indicator,
          ReplyBlock block)
{
    RequestOptions options;
    options.useIndicator = indicator && unseenScopes == 0;
    options.useErrorAlertView = unseenScopes == 0;
    Request::send(owner, Request::make(group, operation, context), options, std::move(block));
}

QVariantMap imeiContext(const QString& imei)
{
    return {{QStringLiteral("imei"), imei}};
}

// Model kind: the model from the context, given even when nothing usable came.
template <class M> ReplyBlock modelKind(ResultBlock<M> block)
{
    return [block = std::move(block)](const Reply& reply) {
        block(Result<M>{M::fromReply(reply.context()), reply.error});
    };
}

// List kind: the array is the context itself, or the context's key when one is named.
template <class M> ReplyBlock listKind(ResultBlock<QList<M>> block, const QString& key = {})
{
    return [block = std::move(block), key](const Reply& reply) {
        const QVariant array = key.isEmpty() ? reply.context() : reply.context().toMap().value(key);
        block(Result<QList<M>>{M::listFromReply(array), reply.error});
    };
}

// Phone-list kind: the list exists before the reply is looked at, so a failure gives it empty.
// familyKey names the list to take from a dictionary context: 7/5 also answers as the older
// phone screen reads it, all lists in one dictionary. The other lists have no such shape, so
// a dictionary there is no list.
ReplyBlock phoneListKind(TerminalSettingsRequests::PhoneListBlock block,
                         const QString& familyKey = {})
{
    return [block = std::move(block), familyKey](const Reply& reply) {
        QVariant context = reply.context();
        if (context.typeId() == QMetaType::QVariantMap) {
            context = familyKey.isEmpty() ? QVariant() : context.toMap().value(familyKey);
        }
        block(Result<QList<PhoneModel>>{
            PhoneModel::listFromReply(context).value_or(QList<PhoneModel>()), reply.error});
    };
}

// A value read from the context's key, given only when a reply came.
ReplyBlock contextText(ResultBlock<QString> block, const QString& key)
{
    return [block = std::move(block), key](const Reply& reply) {
        Result<QString> result{std::nullopt, reply.error};
        if (reply.reply) {
            result.value = reply.context().toMap().value(key).toString();
        }
        block(result);
    };
}

using Judge = std::function<WriteResult(const Reply&)>;

ReplyBlock writeKind(WriteBlock block, Judge judge)
{
    return [block = std::move(block), judge = std::move(judge)](const Reply& reply) {
        block(judge(reply));
    };
}

// The code "res" of a context dictionary, or the bare code the context is; 1 is done.
WriteResult judgeOne(const Reply& reply)
{
    const auto codes = TerminalWriteJudge::doneFor({1});
    return reply.context().typeId() == QMetaType::QVariantMap
               ? TerminalWriteJudge::res(reply, codes)
               : TerminalWriteJudge::bare(reply, codes);
}

// An alarm's add, change or delete: a reply that came means saved, unless its code says it
// was refused: 0 or below, as the service's other writes refuse ("res" 1 or more is done).
// A reply without a readable code is taken as saved.
WriteResult judgeAlarmSave(const Reply& reply)
{
    const auto codes = [](qint64 code) {
        return code >= 1 ? WriteResult::done() : WriteResult::refused();
    };
    WriteResult result = reply.context().typeId() == QMetaType::QVariantMap
                             ? TerminalWriteJudge::res(reply, codes)
                             : TerminalWriteJudge::bare(reply, codes);
    if (reply.reply && !reply.error && result.outcome == WriteOutcome::Uncertain) {
        return WriteResult::done();
    }
    return result;
}

// The phone-list saves answer "res" 2 when saved.
WriteResult judgePhoneSave(const Reply& reply)
{
    const QString failed = QStringLiteral("保存失败");
    return TerminalWriteJudge::res(
        reply, TerminalWriteJudge::doneFor({2}, QStringLiteral("保存成功"), failed), failed,
        failed);
}

// A drop-alert period's add and change: the reply's context is the answer, 0 when done, any
// other code refused. Without a reply the write ends as any other does (its outcome unknown, or
// refused when nothing went), so that it is told and the screen is free again.
WriteResult judgeContext(const Reply& reply)
{
    const auto codes = TerminalWriteJudge::doneFor({0});
    WriteResult result = reply.context().typeId() == QMetaType::QVariantMap
                             ? TerminalWriteJudge::res(reply, codes)
                             : TerminalWriteJudge::bare(reply, codes);
    result.value = reply.context();
    return result;
}

// A code of a context dictionary's "res", or the bare code the context is.
WriteResult judgeCodes(const Reply& reply, const TerminalWriteJudge::Codes& codes)
{
    return reply.context().typeId() == QMetaType::QVariantMap
               ? TerminalWriteJudge::res(reply, codes)
               : TerminalWriteJudge::bare(reply, codes);
}

// Each code's outcome and message; codes not listed are refused without a message.
ReplyBlock judgedBy(WriteBlock block, QMap<qint64, WriteResult> codes)
{
    return writeKind(std::move(block), [codes = std::move(codes)](const Reply& reply) {
        return judgeCodes(
            reply, [&codes](qint64 code) { return codes.value(code, WriteResult::refused()); });
    });
}

// The answers to a reminder's add and change.
QMap<qint64, WriteResult> reminderCodes()
{
    return {{1, WriteResult::done(QStringLiteral("保存成功"))},
            {2, WriteResult::refused(QStringLiteral("提醒数量已达上限"))},
            {-3, WriteResult::refused(QStringLiteral("该时段已存在一条提醒"))},
            {-1, WriteResult::refused(QStringLiteral("保存失败"))}};
}

void savePhones(QObject* owner, int operation, const PhoneSettingUploadModel& model,
                WriteBlock block)
{
    send(owner, 7, operation, model.context(), kIndicatorOn,
         writeKind(std::move(block), judgePhoneSave));
}

// Digits of a typed number as a 64-bit integer; "+86..." loses only its "+".
qint64 telNumber(const QString& tel)
{
    QString digits = tel.trimmed();
    if (digits.startsWith(QLatin1Char('+'))) {
        digits.remove(0, 1);
    }
    return digits.toLongLong();
}
} // namespace

TerminalSettingsRequests::Unseen::Unseen()
{
    ++unseenScopes;
}

TerminalSettingsRequests::Unseen::~Unseen()
{
    --unseenScopes;
}

void TerminalSettingsRequests::requestFamilyPhoneNumberWithImei(
    QObject* owner, const QString& imei, ResultBlock<PhoneSettingResultModel> block)
{
    send(owner, 7, 5, imeiContext(imei), kIndicatorOn,
         [block = std::move(block)](const Reply& reply) {
             Result<PhoneSettingResultModel> result{std::nullopt, reply.error};
             if (reply.reply) {
                 result.value = PhoneSettingResultModel::fromReply(reply.context());
             }
             block(result);
         });
}

void TerminalSettingsRequests::upLoadFamilyPhoneNumberWithImei(QObject* owner,
                                                               const PhoneSettingUploadModel& model,
                                                               WriteBlock block)
{
    // This screen reads no result code: the reply's own "imei", empty when nothing was saved.
    send(owner, 7, 14, model.context(), kIndicatorOn,
         writeKind(std::move(block), [](const Reply& reply) {
             const QString failed = QStringLiteral("保存失败");
             if (reply.failed() || !reply.reply) {
                 return TerminalWriteJudge::bare(reply, {}, failed);
             }
             const QVariant imei = reply.reply->value(QStringLiteral("imei"));
             if (imei.typeId() == QMetaType::QString && imei.toString().isEmpty()) {
                 return WriteResult::refused(failed);
             }
             return WriteResult::done(QStringLiteral("保存成功"), reply.context());
         }));
}

void TerminalSettingsRequests::getFamilyTelWithIMEI(QObject* owner, const QString& imei,
                                                    PhoneListBlock block)
{
    send(owner, 7, 5, imeiContext(imei), kIndicatorOn,
         phoneListKind(std::move(block), QStringLiteral("mt_family")));
}

void TerminalSettingsRequests::getWhiteTelWithIMEI(QObject* owner, const QString& imei,
                                                   PhoneListBlock block)
{
    send(owner, 7, 6, imeiContext(imei), kIndicatorOn, phoneListKind(std::move(block)));
}

void TerminalSettingsRequests::getSOSTelWithIMEI(QObject* owner, const QString& imei,
                                                 PhoneListBlock block)
{
    send(owner, 7, 7, imeiContext(imei), kIndicatorOn, phoneListKind(std::move(block)));
}

void TerminalSettingsRequests::getCareTelWithIMEI(QObject* owner, const QString& imei,
                                                  PhoneListBlock block)
{
    send(owner, 7, 8, imeiContext(imei), kIndicatorOn, phoneListKind(std::move(block)));
}

void TerminalSettingsRequests::saveFamilyTelWithUploadModel(QObject* owner,
                                                            const PhoneSettingUploadModel& model,
                                                            WriteBlock block)
{
    savePhones(owner, 14, model, std::move(block));
}

void TerminalSettingsRequests::saveWhiteTelWithUploadModel(QObject* owner,
                                                           const PhoneSettingUploadModel& model,
                                                           WriteBlock block)
{
    savePhones(owner, 15, model, std::move(block));
}

void TerminalSettingsRequests::saveSOSTelWithUploadModel(QObject* owner,
                                                         const PhoneSettingUploadModel& model,
                                                         WriteBlock block)
{
    savePhones(owner, 16, model, std::move(block));
}

void TerminalSettingsRequests::saveCareTelWithUploadModel(QObject* owner,
                                                          const PhoneSettingUploadModel& model,
                                                          WriteBlock block)
{
    savePhones(owner, 17, model, std::move(block));
}

void TerminalSettingsRequests::savaFreeHandStatus(QObject* owner,
                                                  const PhoneSettingStatusHandsFree& model,
                                                  WriteBlock block)
{
    // The service answers 2 when the hands-free state changed.
    send(owner, 7, 19, model.context(), kIndicatorOn,
         judgedBy(std::move(block), {{2, WriteResult::done()}}));
}

void TerminalSettingsRequests::getFamilyCommunicateInfoCountWith(
    QObject* owner, const QString& imei, ResultBlock<PhoneListSettingModel> block, bool quietly)
{
    send(owner, 7, 49, imeiContext(imei), !quietly, modelKind(std::move(block)));
}

void TerminalSettingsRequests::requestSilenceConfigInfoWithImei(
    QObject* owner, const QString& imei, ResultBlock<SilentSettingResultModel> block, bool quietly)
{
    send(owner, 7, 25, imeiContext(imei), !quietly, modelKind(std::move(block)));
}

void TerminalSettingsRequests::addImeiSilenceWithSilenceModel(
    QObject* owner, const SilentSettingUploadModel& model,
    ResultBlock<SilentSettingResultModel> block)
{
    send(owner, 7, 26, model.context(), kIndicatorOn, modelKind(std::move(block)));
}

void TerminalSettingsRequests::requestAlarmConfigInfoWithImei(
    QObject* owner, const QString& imei, ResultBlock<AlarmSettingResultModel> block, bool quietly)
{
    send(owner, 7, 21, imeiContext(imei), !quietly, modelKind(std::move(block)));
}

void TerminalSettingsRequests::addImeiAlarmWithSilenceModel(QObject* owner,
                                                            const AddAlarmParamModel& model,
                                                            WriteBlock block)
{
    send(owner, 7, 22, model.context(), kIndicatorOn, writeKind(std::move(block), judgeAlarmSave));
}

void TerminalSettingsRequests::changeImeiAlarmOrSilenceWithParam(
    QObject* owner, const EditAlarmOrSilentStatusParamModel& model, WriteBlock block)
{
    send(owner, 7, 34, model.context(), kIndicatorOn, writeKind(std::move(block), judgeOne));
}

void TerminalSettingsRequests::requestDropConfigInfoWithImei(
    QObject* owner, const QString& imei, ResultBlock<QList<DropAlertPeriodModel>> block,
    bool quietly)
{
    send(owner, 7, 55, imeiContext(imei), !quietly,
         listKind<DropAlertPeriodModel>(std::move(block), QStringLiteral("detachs")));
}

void TerminalSettingsRequests::addDropSettingWithDetachModel(QObject* owner,
                                                             const DropAlertPeriodModel& model,
                                                             WriteBlock block)
{
    send(owner, 7, 54, model.context(), kIndicatorOn, writeKind(std::move(block), judgeContext));
}

void TerminalSettingsRequests::updateDropSettingWithDetachModel(QObject* owner,
                                                                const DropAlertPeriodModel& model,
                                                                WriteBlock block)
{
    send(owner, 7, 56, model.context(), kIndicatorOn, writeKind(std::move(block), judgeContext));
}

void TerminalSettingsRequests::deleteDropDetachWithImei(QObject* owner, const QString& imei,
                                                        const QString& detachID, WriteBlock block)
{
    QVariantMap context = imeiContext(imei);
    context.insert(QStringLiteral("detach_id"), detachID);
    send(owner, 7, 57, context, kIndicatorOff, writeKind(std::move(block), [](const Reply& reply) {
             return TerminalWriteJudge::bare(
                 reply, TerminalWriteJudge::doneFor({0}, QStringLiteral("删除成功"),
                                                    QStringLiteral("删除失败，请重试")));
         }));
}

void TerminalSettingsRequests::requestFenceConfigInfoWithImei(
    QObject* owner, const QString& imei, ResultBlock<FenceSettingResultModel> block, bool quietly)
{
    send(owner, 7, 29, imeiContext(imei), !quietly, modelKind(std::move(block)));
}

void TerminalSettingsRequests::requestFenceConfigInfoWithImei(QObject* owner, const QString& imei,
                                                              int index, FenceIndexBlock block,
                                                              bool quietly)
{
    send(owner, 7, 29, imeiContext(imei), !quietly,
         [block = std::move(block), index](const Reply& reply) {
             block(
                 Result<FenceSettingResultModel>{
                     FenceSettingResultModel::fromReply(reply.context()), reply.error},
                 index);
         });
}

void TerminalSettingsRequests::addImeiFenceWithSilenceModel(QObject* owner,
                                                            const FenceSettingParamModel& model,
                                                            WriteBlock block)
{
    send(owner, 7, 30, model.context(), kIndicatorOn,
         writeKind(std::move(block), [](const Reply& reply) {
             return TerminalWriteJudge::res(reply, [](qint64 code) {
                 return code >= 1 ? WriteResult::done(QString()) : WriteResult::refused();
             });
         }));
}

void TerminalSettingsRequests::findFence(QObject* owner, const FenceModel& fence,
                                         std::function<void(WriteFlow::Found found)> answer)
{
    findFence(
        owner, fence,
        [answer = std::move(answer)](WriteFlow::Found found, const FenceModel&) { answer(found); });
}

void TerminalSettingsRequests::findFence(
    QObject* owner, const FenceModel& fence,
    std::function<void(WriteFlow::Found found, const FenceModel& stored)> answer)
{
    requestFenceConfigInfoWithImei(
        owner, fence.imei,
        [fence, answer = std::move(answer)](const Result<FenceSettingResultModel>& result) {
            if (result.failed()) {
                answer(WriteFlow::Found::Unknown, FenceModel());
                return;
            }
            const FenceSettingResultModel listed = result.value.value_or(FenceSettingResultModel());
            std::optional<FenceModel> found;
            for (const FenceModel& row : listed.mt_fence.value_or(QList<FenceModel>())) {
                if (isSameFence(row, fence)) {
                    found = row;
                }
            }
            answer(found ? WriteFlow::Found::Yes : WriteFlow::Found::No,
                   found.value_or(FenceModel()));
        });
}

bool TerminalSettingsRequests::isSameFence(const FenceModel& one, const FenceModel& other)
{
    // The service keeps the centre as it came; a digit lost on the way is no other place.
    constexpr double kSameDegrees = 1e-6;
    return one.name == other.name && one.radius.toLongLong() == other.radius.toLongLong() &&
           one.alarm.toBool() == other.alarm.toBool() &&
           std::abs(one.lat.toDouble() - other.lat.toDouble()) < kSameDegrees &&
           std::abs(one.lng.toDouble() - other.lng.toDouble()) < kSameDegrees;
}

QString TerminalSettingsRequests::fenceState(const FenceModel& fence)
{
    // The centre to the millionth of a degree, as isSameFence tells places apart.
    const QJsonArray state{fence.name, QString::number(fence.radius.toLongLong()),
                           QString::number(fence.lat.toDouble(), 'f', 6),
                           QString::number(fence.lng.toDouble(), 'f', 6),
                           fence.alarm.toBool() ? 1 : 0};
    return QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
}

QString TerminalSettingsRequests::fenceStateAsked(const QList<QVariantMap>& requests)
{
    const std::optional<QVariantMap> change =
        ReadBacks::lastContext(requests, 7, 30, [](const QVariantMap& context) {
            return context.value(QStringLiteral("type")).toInt() == 1;
        });
    return change ? fenceState(FenceModel::fromReply(change->value(QStringLiteral("mt_fence"))))
                  : QString();
}

void TerminalSettingsRequests::readFenceState(
    const QString& imei, qint64 fenceId,
    std::function<void(const std::optional<QString>& state)> answer)
{
    RequestOptions quietly;
    quietly.useIndicator = false;
    quietly.useErrorAlertView = false;
    Request::send(nullptr, Request::make(7, 29, imeiContext(imei)), quietly,
                  [fenceId, answer = std::move(answer)](const Reply& reply) {
                      const FenceSettingResultModel listed =
                          FenceSettingResultModel::fromReply(reply.context());
                      if (reply.error || !listed.mt_fence) {
                          answer(std::nullopt);
                          return;
                      }
                      for (const FenceModel& row : *listed.mt_fence) {
                          if (row.identity.toLongLong() == fenceId) {
                              answer(fenceState(row));
                              return;
                          }
                      }
                      // Deleted: the service holds none of the fence.
                      answer(QString());
                  });
}

void TerminalSettingsRequests::parentGetChildImeiWithBlock(QObject* owner,
                                                           ResultBlock<ChildTerminalsModel> block,
                                                           bool quietly)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    QVariantMap context{{QStringLiteral("class_id"), 0}};
    if (identity) {
        context.insert(QStringLiteral("uid"), identity->uid());
        context.insert(QStringLiteral("school_id"), identity->school_id());
        context.insert(QStringLiteral("user_type"), identity->user_type());
    }
    send(owner, 7, 45, context, !quietly, modelKind(std::move(block)));
}

void TerminalSettingsRequests::teacherGetIMEIListWithSchoolID(
    QObject* owner, const QVariant& schoolID, const QVariant& classID,
    ResultBlock<ChildTerminalsModel> block, bool quietly)
{
    send(owner, 7, 37,
         {{QStringLiteral("school_id"), schoolID}, {QStringLiteral("class_id"), classID}}, !quietly,
         modelKind(std::move(block)));
}

void TerminalSettingsRequests::getFriendsTelWithIMEI(QObject* owner, const QString& imei,
                                                     ResultBlock<QList<WatchPartnerModel>> block)
{
    send(owner, 7, 50, imeiContext(imei), kIndicatorOn,
         [block = std::move(block)](const Reply& reply) {
             Result<QList<WatchPartnerModel>> result{std::nullopt, reply.error};
             if (reply.reply && reply.reply->value(QStringLiteral("res")).toLongLong() == 0) {
                 result.value = WatchPartnerModel::listFromReply(
                                    reply.context().toMap().value(QStringLiteral("friends")))
                                    .value_or(QList<WatchPartnerModel>());
             }
             block(result);
         });
}

void TerminalSettingsRequests::editPartnerWithPartner(QObject* owner,
                                                      const WatchPartnerModel& partner,
                                                      WriteBlock block)
{
    send(owner, 7, 66, partner.context(), kIndicatorOff,
         judgedBy(std::move(block), {{0, WriteResult::done()}}));
}

void TerminalSettingsRequests::deletePartnerWithImei(QObject* owner, const QString& imei,
                                                     const QString& partnerID, WriteBlock block)
{
    QVariantMap context = imeiContext(imei);
    context.insert(QStringLiteral("friendid"), partnerID);
    send(owner, 7, 53, context, kIndicatorOff, writeKind(std::move(block), [](const Reply& reply) {
             WriteResult result =
                 judgeCodes(reply, TerminalWriteJudge::doneFor({0}, QStringLiteral("删除成功"),
                                                               QStringLiteral("删除失败")));
             if (!result.isDone() && result.message.isEmpty()) {
                 result.message = QStringLiteral("删除失败");
             }
             return result;
         }));
}

void TerminalSettingsRequests::editImeiTelWithImei(QObject* owner, const QString& imei,
                                                   const QString& tel, WriteBlock block)
{
    QVariantMap context = imeiContext(imei);
    context.insert(QStringLiteral("tel"), telNumber(tel));
    send(owner, 7, 63, context, kIndicatorOff, writeKind(std::move(block), [](const Reply& reply) {
             if (!reply.reply) {
                 WriteResult failed = judgeCodes(reply, TerminalWriteJudge::doneFor({1}));
                 failed.message = QStringLiteral("保存失败，请重试");
                 return failed;
             }
             return judgeCodes(reply, [](qint64 code) {
                 switch (code) {
                 case 1:
                     return WriteResult::done(QStringLiteral("保存成功"));
                 case -1:
                     return WriteResult::refused(QStringLiteral("电话号码已存在"));
                 default:
                     return WriteResult::refused(QStringLiteral("保存失败"));
                 }
             });
         }));
}

void TerminalSettingsRequests::getCNetWatchBellPatternWithImei(QObject* owner, const QString& imei,
                                                               ResultBlock<QString> block)
{
    send(owner, 7, 67, imeiContext(imei), kIndicatorOff,
         contextText(std::move(block), QStringLiteral("pattern")));
}

void TerminalSettingsRequests::editCNetWatchBellPatternWithImei(QObject* owner, const QString& imei,
                                                                const QString& pattern,
                                                                WriteBlock block)
{
    QVariantMap context = imeiContext(imei);
    context.insert(QStringLiteral("pattern"), pattern);
    send(owner, 7, 58, context, kIndicatorOff,
         judgedBy(std::move(block), {{1, WriteResult::done(QStringLiteral("保存成功"))},
                                     {-1, WriteResult::refused(QStringLiteral("保存失败"))}}));
}

void TerminalSettingsRequests::getCNetGetWatchAlertListWithImei(
    QObject* owner, const QString& imei, ResultBlock<QList<WatchReminderModel>> block)
{
    send(owner, 7, 59, imeiContext(imei), kIndicatorOff,
         listKind<WatchReminderModel>(std::move(block)));
}

void TerminalSettingsRequests::addCNetWatchAlertWithAlertModel(QObject* owner,
                                                               const WatchReminderModel& model,
                                                               WriteBlock block)
{
    send(owner, 7, 61, model.context(), kIndicatorOn, judgedBy(std::move(block), reminderCodes()));
}

void TerminalSettingsRequests::editCNetWatchAlertWithAlertModel(QObject* owner,
                                                                const WatchReminderModel& model,
                                                                WriteBlock block)
{
    send(owner, 7, 60, model.context(), kIndicatorOn, judgedBy(std::move(block), reminderCodes()));
}

void TerminalSettingsRequests::deleteCNetWatchAlertWithAlertModel(QObject* owner,
                                                                  const WatchReminderModel& model,
                                                                  WriteBlock block)
{
    send(owner, 7, 62, model.context(), kIndicatorOn,
         writeKind(std::move(block), [](const Reply& reply) {
             return TerminalWriteJudge::bare(reply, [](qint64 code) {
                 if (code == 1) {
                     return WriteResult::done(QStringLiteral("删除成功"));
                 }
                 return WriteResult::refused(code == -1 ? QStringLiteral("删除失败") : QString());
             });
         }));
}

void TerminalSettingsRequests::getServerTimeWithBlock(QObject* owner, ResultBlock<QString> block)
{
    send(owner, 3, 35, {}, kIndicatorOff,
         contextText(std::move(block), QStringLiteral("sever_time")));
}

// --- The location map's terminal pairs ---

void TerminalSettingsRequests::setDefaultTerminal(QObject* owner, const QString& imei,
                                                  quint32 childId, WriteBlock block)
{
    send(owner, 7, 64, {{QStringLiteral("imei"), imei}, {QStringLiteral("uid_child"), childId}},
         kIndicatorOn, writeKind(std::move(block), judgeOne));
}

void TerminalSettingsRequests::watchBeListenWithIMEI(QObject* owner, const QString& imei,
                                                     ResultBlock<ListenOutcome> block)
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    QVariantMap context{{QStringLiteral("imei"), imei}, {QStringLiteral("system"), 2}};
    if (identity) {
        context.insert(QStringLiteral("uid"), identity->uid());
    }
    send(owner, 7, 51, context, kIndicatorOff, [block = std::move(block)](const Reply& reply) {
        Result<ListenOutcome> result{std::nullopt, reply.error};
        if (reply.reply) {
            const QVariant context = reply.context();
            if (context.isNull() || !context.isValid()) {
                result.value = ListenOutcome::NoAnswer;
            } else {
                const QVariant res = context.typeId() == QMetaType::QVariantMap
                                         ? context.toMap().value(QStringLiteral("res"))
                                         : context;
                bool ok = false;
                const int code = res.toString().toInt(&ok);
                result.value = ok && code == 0 ? ListenOutcome::Enabled : ListenOutcome::Refused;
            }
        }
        block(result);
    });
}

void TerminalSettingsRequests::searchWatchWithIMEI(QObject* owner, const QString& imei,
                                                   WriteBlock block)
{
    send(owner, 7, 52, imeiContext(imei), kIndicatorOn, writeKind(std::move(block), judgeOne));
}
