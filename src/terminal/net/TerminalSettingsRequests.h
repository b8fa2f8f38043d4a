#pragma once
// The request builder of the terminal settings and geofences: one class operation per command
// pair, each answering its typed result on the main thread (unless owner has gone). Reads hand
// over models, lists or a value; writes answer WriteResult, judged here, with the reply's
// context as its value. A list is none when the reply holds no array; a model is always given
// (initial values only when the reply gave none); a phone list is always given (empty when the
// reply gave none). A read given quietly waits under no progress overlay: a load the screen
// shows under its own header, which a silent service must not let hold the screen.
#include "net/Reply.h"
#include "terminal/model/FenceModels.h"
#include "terminal/model/PeriodModels.h"
#include "terminal/model/PhoneSettingModels.h"
#include "terminal/model/TerminalRows.h"
#include "write/WriteFlow.h"
#include "write/WriteResult.h"

#include <QObject>

class TerminalSettingsRequests
{
public:
    TerminalSettingsRequests() = delete;

    using PhoneListBlock = ResultBlock<QList<PhoneModel>>;

    // While one stands (on the main thread), the reads sent wait under no overlay and a failed
    // one is told by no alert of the request layer's: a read that no screen asked for and whose
    // caller takes a failure as "not known" (the press journal's read-backs of what the settings
    // pages write, TerminalSettingsReadBacks).
    class Unseen
    {
    public:
        Unseen();
        ~Unseen();
        Unseen(const Unseen&) = delete;
        Unseen& operator=(const Unseen&) = delete;
    };
    using FenceIndexBlock = std::function<void(const Result<FenceSettingResultModel>&, int index)>;

    // Phone lists.
    static void requestFamilyPhoneNumberWithImei(QObject* owner, const QString& imei,
                                                 ResultBlock<PhoneSettingResultModel> block);
    // The older phone screen's save: saved unless no reply came or its top-level "imei" is
    // empty.
    static void upLoadFamilyPhoneNumberWithImei(QObject* owner,
                                                const PhoneSettingUploadModel& model,
                                                WriteBlock block);
    static void getFamilyTelWithIMEI(QObject* owner, const QString& imei, PhoneListBlock block);
    static void getWhiteTelWithIMEI(QObject* owner, const QString& imei, PhoneListBlock block);
    static void getSOSTelWithIMEI(QObject* owner, const QString& imei, PhoneListBlock block);
    static void getCareTelWithIMEI(QObject* owner, const QString& imei, PhoneListBlock block);
    static void saveFamilyTelWithUploadModel(QObject* owner, const PhoneSettingUploadModel& model,
                                             WriteBlock block);
    static void saveWhiteTelWithUploadModel(QObject* owner, const PhoneSettingUploadModel& model,
                                            WriteBlock block);
    static void saveSOSTelWithUploadModel(QObject* owner, const PhoneSettingUploadModel& model,
                                          WriteBlock block);
    static void saveCareTelWithUploadModel(QObject* owner, const PhoneSettingUploadModel& model,
                                           WriteBlock block);
    static void savaFreeHandStatus(QObject* owner, const PhoneSettingStatusHandsFree& model,
                                   WriteBlock block);
    static void getFamilyCommunicateInfoCountWith(QObject* owner, const QString& imei,
                                                  ResultBlock<PhoneListSettingModel> block,
                                                  bool quietly = false);

    // Silent periods and alarms. 7/26 answers the terminal's periods after the change.
    static void requestSilenceConfigInfoWithImei(QObject* owner, const QString& imei,
                                                 ResultBlock<SilentSettingResultModel> block,
                                                 bool quietly = false);
    static void addImeiSilenceWithSilenceModel(QObject* owner,
                                               const SilentSettingUploadModel& model,
                                               ResultBlock<SilentSettingResultModel> block);
    static void requestAlarmConfigInfoWithImei(QObject* owner, const QString& imei,
                                               ResultBlock<AlarmSettingResultModel> block,
                                               bool quietly = false);
    static void addImeiAlarmWithSilenceModel(QObject* owner, const AddAlarmParamModel& model,
                                             WriteBlock block);
    static void changeImeiAlarmOrSilenceWithParam(QObject* owner,
                                                  const EditAlarmOrSilentStatusParamModel& model,
                                                  WriteBlock block);

    // Drop-alert periods.
    static void requestDropConfigInfoWithImei(QObject* owner, const QString& imei,
                                              ResultBlock<QList<DropAlertPeriodModel>> block,
                                              bool quietly = false);
    static void addDropSettingWithDetachModel(QObject* owner, const DropAlertPeriodModel& model,
                                              WriteBlock block);
    static void updateDropSettingWithDetachModel(QObject* owner, const DropAlertPeriodModel& model,
                                                 WriteBlock block);
    static void deleteDropDetachWithImei(QObject* owner, const QString& imei,
                                         const QString& detachID, WriteBlock block);

    // Geofences. The index variant hands back the index it was given beside its own reply.
    static void requestFenceConfigInfoWithImei(QObject* owner, const QString& imei,
                                               ResultBlock<FenceSettingResultModel> block,
                                               bool quietly = false);
    static void requestFenceConfigInfoWithImei(QObject* owner, const QString& imei, int index,
                                               FenceIndexBlock block, bool quietly = false);
    static void addImeiFenceWithSilenceModel(QObject* owner, const FenceSettingParamModel& model,
                                             WriteBlock block);
    // Whether the terminal's fences (7/29) hold one with this fence's name, centre, radius and
    // alarm: a new fence whose answer was lost may have been stored.
    static void findFence(QObject* owner, const FenceModel& fence,
                          std::function<void(WriteFlow::Found found)> answer);
    // The same, answering the stored fence (with its id) when found; of several alike, the one
    // listed last.
    static void
    findFence(QObject* owner, const FenceModel& fence,
              std::function<void(WriteFlow::Found found, const FenceModel& stored)> answer);
    // The two fences have the same name, centre, radius and alarm (ids aside).
    static bool isSameFence(const FenceModel& one, const FenceModel& other);
    // A fence's state as the service keeps it (name, centre, radius, alarm), in one text: the
    // terms in which a change's read-back tells what the service holds.
    static QString fenceState(const FenceModel& fence);
    // What the requests of a fence's change (7/30 type 1) ask the service to hold, in
    // fenceState's terms; empty when they hold no change.
    static QString fenceStateAsked(const QList<QVariantMap>& requests);
    // Reads the terminal's fences under no overlay and with no alert, and answers the state of
    // the fence with this id: empty when the terminal has no such fence; none when the read
    // failed.
    static void readFenceState(const QString& imei, qint64 fenceId,
                               std::function<void(const std::optional<QString>& state)> answer);

    // The terminals of the current identity's children ("class_id" always 0), or of a class.
    static void parentGetChildImeiWithBlock(QObject* owner, ResultBlock<ChildTerminalsModel> block,
                                            bool quietly = false);
    static void teacherGetIMEIListWithSchoolID(QObject* owner, const QVariant& schoolID,
                                               const QVariant& classID,
                                               ResultBlock<ChildTerminalsModel> block,
                                               bool quietly = false);

    // Watch partners: a list only when the reply's top-level "res" is 0 or absent.
    static void getFriendsTelWithIMEI(QObject* owner, const QString& imei,
                                      ResultBlock<QList<WatchPartnerModel>> block);
    static void editPartnerWithPartner(QObject* owner, const WatchPartnerModel& partner,
                                       WriteBlock block);
    static void deletePartnerWithImei(QObject* owner, const QString& imei, const QString& partnerID,
                                      WriteBlock block);

    // The terminal's own number, sent as a 64-bit JSON number ("+86" sends as 86...).
    static void editImeiTelWithImei(QObject* owner, const QString& imei, const QString& tel,
                                    WriteBlock block);
    // The watch's bell: the context's "pattern" when a reply came.
    static void getCNetWatchBellPatternWithImei(QObject* owner, const QString& imei,
                                                ResultBlock<QString> block);
    static void editCNetWatchBellPatternWithImei(QObject* owner, const QString& imei,
                                                 const QString& pattern, WriteBlock block);

    // Watch reminders.
    static void getCNetGetWatchAlertListWithImei(QObject* owner, const QString& imei,
                                                 ResultBlock<QList<WatchReminderModel>> block);
    static void addCNetWatchAlertWithAlertModel(QObject* owner, const WatchReminderModel& model,
                                                WriteBlock block);
    static void editCNetWatchAlertWithAlertModel(QObject* owner, const WatchReminderModel& model,
                                                 WriteBlock block);
    static void deleteCNetWatchAlertWithAlertModel(QObject* owner, const WatchReminderModel& model,
                                                   WriteBlock block);

    // The service's clock: the context's "sever_time" when a reply came.
    static void getServerTimeWithBlock(QObject* owner, ResultBlock<QString> block);

    // --- The location map's terminal pairs ---
    // 7/64: the child's default terminal; the map does not look at the answer.
    static void setDefaultTerminal(QObject* owner, const QString& imei, quint32 childId,
                                   WriteBlock block);
    // 7/51, without the progress overlay. Listening is on for "res" 0 (unlike the usual 1);
    // a reply without a context means the watch did not answer. A value only when a reply
    // came.
    enum class ListenOutcome { Enabled, Refused, NoAnswer };
    static void watchBeListenWithIMEI(QObject* owner, const QString& imei,
                                      ResultBlock<ListenOutcome> block);
    // 7/52: the watch rings for a minute.
    static void searchWatchWithIMEI(QObject* owner, const QString& imei, WriteBlock block);
};
