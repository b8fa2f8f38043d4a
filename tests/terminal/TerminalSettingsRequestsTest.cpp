// The settings request builder against the in-process sandbox: each of its kinds of answer,
// with a reply and without one, and the contexts it builds.
#include "terminal/net/TerminalSettingsRequests.h"
#include "TerminalTestSupport.h"
#include "support/Lookup.h"
#include "uicore/AlertPresenter.h"
#include "write/PressJournal.h"
#include "write/ReadBacks.h"
#include "write/WriteExchanges.h"
#include "write/WriteSubject.h"

#include <QMap>
#include <QThread>
#include <optional>

using testsupport::waitUntil;

namespace
{
using sandbox::SandboxServer;

// Turns the builders' callbacks into return values, so that the tests can read an answer in the
// line after the call. A callback that does not run comes back as nullopt.
class TerminalSettingsRequestsTest : public TerminalFixture
{
public:
    // Runs a builder call and waits for its one answer.
    template <class R>
    std::optional<R> answer(const std::function<void(std::function<void(R)>)>& call)
    {
        // The callback writes to these two locals by reference, so the function must not return
        // while a request could still answer. That is one reason for the second wait below.
        std::optional<R> got;
        int calls = 0;
        call([&](R r) {
            got = r;
            ++calls;
        });
        // The answer, or the end of a request that never calls back.
        waitUntil([&] { return calls > 0 || requestsIdle(); });
        // The first wait can end with the first callback. Letting the requests finish and running
        // the pending events once more gives a second, unwanted callback the chance to arrive and
        // be counted.
        waitForRequests();
        QCoreApplication::processEvents();
        // At most one, not exactly one: a missing answer is left to the caller, whose own check of
        // the optional reports it.
        EXPECT_LE(calls, 1);
        return got;
    }
};

// Has the form of a handler, so it can replace the replying one for any command pair, whatever the
// request holds.
QVariantMap noReply(const QVariantMap&)
{
    return SandboxServer::noReply();
}

TEST_F(TerminalSettingsRequestsTest, EveryKindOfAnswerWithAndWithoutAReply)
{
    logIn("parent", 1);
    // A row names the second command number, the handler that replies and the check. The first
    // number is 7 for every row and is filled in by the loop below, which runs each check twice.
    struct Case {
        const char* kind;
        int command2;
        SandboxServer::Handler replying;
        // Runs the builder and checks its answer; `replied` tells which handler ran.
        std::function<void(TerminalSettingsRequestsTest&, bool replied)> check;
    };
    const QVariantMap phone{{"tel", "13800000000"}, {"sort", 1}, {"id", 9}};
    const Case cases[] = {
        {"reply", 5,
         [](const QVariantMap&) {
             return QVariantMap{{"imei", "86"}, {"mt_family", QVariantList{}}};
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<PhoneSettingResultModel>>([&](auto done) {
                 TerminalSettingsRequests::requestFamilyPhoneNumberWithImei(nullptr, "86", done);
             });
             ASSERT_TRUE(r);
             // For this kind value and failure are opposites: a reply gives a value, a lost one
             // gives none and counts as failed.
             EXPECT_EQ(r->value.has_value(), replied);
             EXPECT_EQ(r->failed(), !replied);
             if (replied) {
                 EXPECT_EQ(r->value->imei, QStringLiteral("86"));
                 // The list is optional inside the model. An empty array in the reply must give a
                 // list that is present and empty, not one that is missing.
                 EXPECT_TRUE(r->value->mt_family && r->value->mt_family->isEmpty());
             }
         }},
        {"model", 49,
         [](const QVariantMap&) {
             // The count comes as text, and the check below reads it as the number 3. Without a
             // reply the model is still there and its count reads as 0.
             return QVariantMap{{"family_count", "3"}};
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<PhoneListSettingModel>>([&](auto done) {
                 TerminalSettingsRequests::getFamilyCommunicateInfoCountWith(nullptr, "86", done);
             });
             ASSERT_TRUE(r && r->value) << "a model is always given";
             EXPECT_EQ(r->value->family_count.toLongLong(), replied ? 3 : 0);
         }},
        {"list", 55,
         [](const QVariantMap&) {
             // The id comes as the number 5 and has to end up as the text "5" in the model.
             return QVariantMap{{"detachs", QVariantList{QVariantMap{{"detach_id", 5}}}}};
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<QList<DropAlertPeriodModel>>>([&](auto done) {
                 TerminalSettingsRequests::requestDropConfigInfoWithImei(nullptr, "86", done);
             });
             ASSERT_TRUE(r);
             // Fatal, because the first entry is read next. Unlike the phone lists below, this
             // loader gives no value when the reply is lost.
             ASSERT_EQ(r->value.has_value(), replied) << "no list without an array";
             if (replied) {
                 EXPECT_EQ(r->value->at(0).detach_id, QStringLiteral("5"));
             }
         }},
        {"phone list", 6,
         [phone](const QVariantMap&) {
             // The same phone twice: two rows in the reply must give two models, so equal ids or
             // numbers are not merged.
             return SandboxServer::listContext({phone, phone});
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<QList<PhoneModel>>>([&](auto done) {
                 TerminalSettingsRequests::getWhiteTelWithIMEI(nullptr, "86", done);
             });
             ASSERT_TRUE(r && r->value) << "a phone list is always given";
             EXPECT_EQ(r->value->size(), replied ? 2 : 0);
             // An empty list alone could also mean that no phones are set; failed() is what tells
             // a lost reply from that.
             EXPECT_EQ(r->failed(), !replied);
         }},
        // A drop-alert period's service answers 0 when it took the change.
        {"context", 54, [](const QVariantMap&) { return SandboxServer::textContext("0"); },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<WriteResult>([&](auto done) {
                 TerminalSettingsRequests::addDropSettingWithDetachModel(
                     nullptr, DropAlertPeriodModel(), done);
             });
             // Answered with a reply or without: a lost answer leaves the outcome unknown, told
             // as such by the flow, which is then free again.
             ASSERT_TRUE(r);
             // Uncertain and not a plain failure, because the request did go out and the service
             // may have acted on it before the answer was lost.
             EXPECT_EQ(r->outcome, replied ? WriteOutcome::Done : WriteOutcome::Uncertain);
             if (replied) {
                 EXPECT_EQ(r->value.toString(), QStringLiteral("0"));
             }
         }},
        {"partners", 50,
         [](const QVariantMap&) {
             return QVariantMap{{"friends", QVariantList{QVariantMap{{"phone", "139"}}}}};
         },
         [](TerminalSettingsRequestsTest& t, bool replied) {
             const auto r = t.answer<Result<QList<WatchPartnerModel>>>([&](auto done) {
                 TerminalSettingsRequests::getFriendsTelWithIMEI(nullptr, "86", done);
             });
             ASSERT_TRUE(r);
             // A lost reply gives no list at all here, so a caller can tell it from a watch
             // without partners.
             ASSERT_EQ(r->value.has_value(), replied);
             if (replied) {
                 EXPECT_EQ(r->value->at(0).phone, QStringLiteral("139"));
             }
         }},
    };
    // Each builder is run first against its replying handler and then against one that gives no
    // reply. The second setHandler replaces the first for the same pair.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        server.setHandler(7, c.command2, c.replying);
        c.check(*this, true);
        server.setHandler(7, c.command2, noReply);
        c.check(*this, false);
        // Clears whatever notices the lost replies raised, so that the next row starts with none.
        AlertPresenter::shareInstance().removeAllObject();
    }
}

// Only 7/5 also answers with all lists in one dictionary; another list answered that way is
// no list, never the family list in its place.
TEST_F(TerminalSettingsRequestsTest, OnlyTheFamilyLoaderReadsTheAllListsDictionary)
{
    logIn("parent", 1);
    const QVariantMap phone{{"tel", "13800000000"}, {"sort", 1}};
    // The family list is the one with an entry. A loader that took it for its own list would show
    // a size of 1 where 0 is expected.
    const QVariantMap all{{"mt_family", QVariantList{phone}},
                          {"mt_white", QVariantList{}},
                          {"mt_exigent", QVariantList{}},
                          {"mt_stmonitor", QVariantList{}}};
    using Load = void (*)(QObject*, const QString&, TerminalSettingsRequests::PhoneListBlock);
    // The four loaders share one signature, so pointers to them can stand in a table beside the
    // second command number each one sends.
    const std::pair<int, Load> loaders[] = {{5, &TerminalSettingsRequests::getFamilyTelWithIMEI},
                                            {6, &TerminalSettingsRequests::getWhiteTelWithIMEI},
                                            {7, &TerminalSettingsRequests::getSOSTelWithIMEI},
                                            {8, &TerminalSettingsRequests::getCareTelWithIMEI}};
    for (const auto& [command2, load] : loaders) {
        server.setHandler(7, command2, [all](const QVariantMap&) { return all; });
        // The copy load = load is needed because C++17 does not let a lambda capture a structured
        // binding directly.
        const auto r = answer<Result<QList<PhoneModel>>>(
            [&, load = load](auto done) { load(nullptr, "86", done); });
        ASSERT_TRUE(r && r->value) << command2;
        // The family loader, 7/5, finds its one phone. The others give an empty list, which is
        // still a value.
        EXPECT_EQ(r->value->size(), command2 == 5 ? 1 : 0) << command2;
    }
}

TEST_F(TerminalSettingsRequestsTest, PartnersNeedATopLevelResOfZero)
{
    logIn("parent", 1);
    // The service puts "res" beside "context"; only a queued reply text can place it there.
    server.queueReplyText(R"({"command":7,"command2":50,"res":1,"context":"{\"friends\":[{}]}"})");
    const auto refused = answer<Result<QList<WatchPartnerModel>>>(
        [&](auto done) { TerminalSettingsRequests::getFriendsTelWithIMEI(nullptr, "86", done); });
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->value);
    // Queued just before the request it is meant for. The two friends are empty objects and still
    // count as two partners, as no field is required for an entry to be listed.
    server.queueReplyText(
        R"({"command":7,"command2":50,"res":0,"context":"{\"friends\":[{},{}]}"})");
    const auto listed = answer<Result<QList<WatchPartnerModel>>>(
        [&](auto done) { TerminalSettingsRequests::getFriendsTelWithIMEI(nullptr, "86", done); });
    ASSERT_TRUE(listed && listed->value);
    EXPECT_EQ(listed->value->size(), 2);
}

TEST_F(TerminalSettingsRequestsTest, ContextsOfTheIdentityAndTheTypedNumber)
{
    logIn("parent", 1);
    // This res lies inside the context, unlike the one in the partners test. For this write 1
    // means that the change was taken, while a drop-alert period is answered with 0.
    server.setHandler(7, 63, [](const QVariantMap&) { return QVariantMap{{"res", 1}}; });
    const auto saved = answer<WriteResult>([&](auto done) {
        TerminalSettingsRequests::editImeiTelWithImei(nullptr, "86", "+8613912345678", done);
    });
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->outcome, WriteOutcome::Done);
    ASSERT_EQ(contextsOf(7, 63).size(), 1);
    // Of the typed +8613912345678 just the plus sign is dropped. The result is far above
    // 2147483647, the largest 32-bit value, so it has to be read back with toLongLong.
    EXPECT_EQ(contextsOf(7, 63).at(0).value("tel").toLongLong(), 8613912345678LL)
        << "beyond 32 bits, sent whole with 86 in front";

    const auto mine = answer<Result<ChildTerminalsModel>>(
        [&](auto done) { TerminalSettingsRequests::parentGetChildImeiWithBlock(nullptr, done); });
    ASSERT_TRUE(mine && mine->value && mine->value->allTerminalSelResult);
    EXPECT_FALSE(mine->value->allTerminalSelResult->isEmpty());
    // The parent's builder is given no class, and class_id must then read as 0.
    EXPECT_EQ(testsupport::entry(contextsOf(7, 45).at(0), "class_id").toInt(), 0);

    const auto pupils = answer<Result<ChildTerminalsModel>>([&](auto done) {
        TerminalSettingsRequests::teacherGetIMEIListWithSchoolID(nullptr, 1, 101, done);
    });
    // Both builders answer with the same model but fill different lists: the parent's request
    // fills allTerminalSelResult, the class's fills this one. The list that was not asked for
    // stays unset, so a caller must read the one that belongs to its request.
    ASSERT_TRUE(pupils && pupils->value && pupils->value->strudentInfoByClassIDResultReturn);
    EXPECT_FALSE(pupils->value->allTerminalSelResult) << "a reply fills the list it returns";
    EXPECT_EQ(pupils->value->strudentInfoByClassIDResultReturn->at(0).real_name,
              QStringLiteral("张小明"));
}

TEST_F(TerminalSettingsRequestsTest, FenceRepliesReturnToTheirOwnIndex)
{
    logIn("parent", 1);
    server.setHandler(7, 29, [](const QVariantMap& request) {
        const QString imei = request.value("context").toMap().value("imei").toString();
        // The first terminal's reply is the slow one.
        if (imei == QLatin1String("first")) {
            QThread::msleep(200);
        }
        // The reply repeats the IMEI it was asked for, which lets the checks below tell whose
        // answer arrived under which index.
        return QVariantMap{{"imei", imei}, {"mt_fence", QVariantList{}}};
    });
    QMap<int, QString> byIndex;
    // Both requests start without a wait in between, so the second reply has the chance to
    // overtake the first. This overload takes an index and hands it back as the callback's second
    // argument.
    for (const auto& [imei, index] : {std::pair{"first", 0}, std::pair{"second", 1}}) {
        TerminalSettingsRequests::requestFenceConfigInfoWithImei(
            nullptr, imei, index, [&byIndex](const Result<FenceSettingResultModel>& r, int i) {
                // A failed request stores an empty string, so the wait below still ends and the
                // comparison of the IMEI shows the failure.
                byIndex.insert(i, r.value ? r.value->imei : QString());
            });
    }
    // The map has two entries when two different indexes have come back. Two answers under the
    // same index would leave it at one, and the wait would time out.
    ASSERT_TRUE(waitUntil([&] { return byIndex.size() == 2; }));
    EXPECT_EQ(byIndex.value(0), QStringLiteral("first"));
    EXPECT_EQ(byIndex.value(1), QStringLiteral("second"));
}

// The journal reads back what each settings save set, after a restart: a save's requests and
// the read of what the service then holds give the same text (and the service holding the
// state before the save gives another), whatever each puts in a row that the service makes
// anew (phone ids), in what order the rows come and whether a number travels as text. The
// read waits under no overlay and tells no failure: no screen asked for it.
TEST_F(TerminalSettingsRequestsTest, EachSettingReadsBackInTheTermsItsSaveAsked)
{
    logIn("parent", 1);
    const QString imei = QStringLiteral("861000000000009");
    // Calls the sandbox's handler directly instead of sending a request, which shows what the
    // service holds now. An empty key stands for a reply that is itself a list, kept under
    // kListContextKey.
    const auto listed = [&](int command2, const QString& key) {
        const QVariantMap reply =
            server.handler(7, command2)({{"context", QVariantMap{{"imei", imei}}}});
        return (key.isEmpty() ? reply.value(SandboxServer::kListContextKey) : reply.value(key))
            .toList();
    };
    // Without an id the subject covers a whole setting, such as the phones or the ring mode. With
    // one it covers a single row, or the switch of a setting.
    const auto subject = [&](const QString& kind, const QString& id = {}) {
        return id.isEmpty() ? WriteSubject::of(QStringLiteral("terminal"), imei, kind)
                            : WriteSubject::of(QStringLiteral("terminal"), imei, kind, id);
    };
    // With a sort of 0 the sort and status keep their defaults, as for the white list below. A
    // sort of 1 or more sets it together with a status of 1.
    const auto phone = [&](const QString& tel, const QString& name, int sort = 0) {
        PhoneModel entry;
        entry.imei = imei;
        entry.tel = tel;
        entry.phonename = name;
        if (sort) {
            entry.sort = sort;
            entry.status = 1;
        }
        return entry;
    };
    const auto ignore = [](const WriteResult&) {};
    // The identity is a variant, so it is turned into a number first and then into plain decimal
    // text, which gives one spelling for the subject.
    const auto idOf = [](const QVariant& identity) {
        return QString::number(identity.toLongLong());
    };
    struct Case {
        const char* setting;
        int command2;
        QString subject;
        std::function<void()> save;
    };
    // The changes below start from rows the service holds for this terminal, so that their ids are
    // known to it. They are read before the table is built because the subjects in it contain
    // these ids.
    const SilentModel period = SilentModel::fromReply(listed(25, "mt_silence").value(0));
    const AlarmModel alarm = AlarmModel::fromReply(listed(21, "mt_alarm").value(0));
    const DropAlertPeriodModel drop =
        DropAlertPeriodModel::fromReply(listed(55, "detachs").value(1));
    const WatchReminderModel reminder = WatchReminderModel::fromReply(listed(59, {}).value(0));
    const QVariantList partners = listed(50, "friends");
    // The rows run in order against one sandbox, and what a row saves stays there. So each row has
    // to ask for something the service does not hold by then, or the check before its save is
    // applied fails. A row added here must keep to that too. The first three share the subject of
    // the phones although they send three different commands.
    const Case cases[] = {
        {"a list's editor", 15, subject("phones"),
         [&] {
             PhoneSettingUploadModel upload;
             upload.imei = imei;
             upload.mt_white = QList<PhoneModel>{phone("13811112222", QStringLiteral("奶奶")),
                                                 phone("02088886666", QStringLiteral("家里"))};
             TerminalSettingsRequests::saveWhiteTelWithUploadModel(nullptr, upload, ignore);
         }},
        {"the hands-free switch", 19, subject("phones"),
         [&] {
             PhoneSettingStatusHandsFree model;
             model.imei = imei;
             model.hf = 1;
             TerminalSettingsRequests::savaFreeHandStatus(nullptr, model, ignore);
         }},
        {"the card's all lists", 14, subject("phones"),
         [&] {
             PhoneSettingUploadModel upload;
             upload.imei = imei;
             upload.mt_family = QList<PhoneModel>{phone("13800138002", {}, 2)};
             // Set to an empty list and not left out: this save carries all four lists, and the
             // first row has put two numbers into this one.
             upload.mt_white = QList<PhoneModel>{};
             upload.mt_exigent = QList<PhoneModel>{phone("13600136009", {}, 1)};
             upload.mt_stmonitor = QList<PhoneModel>{phone("13600136008", {}, 1)};
             upload.mt_status_callin->imei = imei;
             upload.mt_status_callin->callin = 0;
             upload.mt_status_hf->imei = imei;
             // Text here, while the switch's own row above gives hf as the number 1. Both have to
             // compare equal to what the service holds.
             upload.mt_status_hf->hf = QStringLiteral("1");
             TerminalSettingsRequests::upLoadFamilyPhoneNumberWithImei(nullptr, upload, ignore);
         }},
        {"a silent period's change", 26, subject("silence", idOf(period.identity)),
         [&] {
             SilentSettingUploadModel upload;
             upload.type = 1;
             // A copy of the period read above keeps its id, which the subject was built from.
             // Just the begin and the limiter are changed, under type 1.
             upload.mt_silence = period;
             upload.mt_silence->time_begin = 915;
             upload.mt_silence->limiter = 0;
             upload.status->imei = imei;
             TerminalSettingsRequests::addImeiSilenceWithSilenceModel(nullptr, upload,
                                                                      [](const auto&) {});
         }},
        {"the silent periods' switch", 34, subject("silence", "switch"),
         [&] {
             EditAlarmOrSilentStatusParamModel param;
             // The type picks the switch: 1 for the silent periods and 0 for the alarms, in the
             // row after the next. Both send 7/34, so the subject is what keeps the two apart.
             param.type = 1;
             param.mt_status_alarm_silence->imei = imei;
             param.mt_status_alarm_silence->limiter = 0;
             TerminalSettingsRequests::changeImeiAlarmOrSilenceWithParam(nullptr, param, ignore);
         }},
        {"an alarm's change", 22, subject("alarm", idOf(alarm.identity)),
         [&] {
             AddAlarmParamModel param;
             param.type = 1;
             // As with the silent period, the copy keeps the id of an existing alarm, and the time
             // and the days are what the save alters.
             param.mt_alarm = alarm;
             param.mt_alarm->alarm_time = QStringLiteral("715");
             param.mt_alarm->day = QStringLiteral("135");
             TerminalSettingsRequests::addImeiAlarmWithSilenceModel(nullptr, param, ignore);
         }},
        {"the alarms' switch", 34, subject("alarm", "switch"),
         [&] {
             EditAlarmOrSilentStatusParamModel param;
             param.type = 0;
             param.mt_status_alarm_silence->imei = imei;
             param.mt_status_alarm_silence->limiter = 0;
             TerminalSettingsRequests::changeImeiAlarmOrSilenceWithParam(nullptr, param, ignore);
         }},
        {"a drop-alert period", 56, subject("drop", drop.detach_id),
         [&] {
             DropAlertPeriodModel changed = drop;
             // The terminal's IMEI is filled in here because the change is sent from this model
             // alone, with no separate IMEI argument.
             changed.imei = imei;
             changed.begin_time = QStringLiteral("745");
             changed.is_open = 1;
             TerminalSettingsRequests::updateDropSettingWithDetachModel(nullptr, changed, ignore);
         }},
        {"a reminder", 60, subject("reminder", idOf(reminder.identity)),
         [&] {
             WatchReminderModel changed = reminder;
             changed.imei = imei;
             changed.setRemind_time(QStringLiteral("2026-12-25 07:05:00"));
             TerminalSettingsRequests::editCNetWatchAlertWithAlertModel(nullptr, changed, ignore);
         }},
        {"the ring mode", 58, subject("bell"),
         [&] {
             TerminalSettingsRequests::editCNetWatchBellPatternWithImei(nullptr, imei, "3", ignore);
         }},
        {"the partners", 66, subject("partners"),
         [&] {
             // One request for each partner, all under the one subject, so this is the row where a
             // single press holds several requests. The numbers differ by their last digit:
             // 13500135100 for the first, 13500135101 for the second.
             for (int i = 0; i < partners.size(); ++i) {
                 WatchPartnerModel partner = WatchPartnerModel::fromReply(partners.at(i));
                 partner.imei = imei;
                 partner.phone = QStringLiteral("1350013510%1").arg(i);
                 // A partner without a relation gets one, so that every request of this row
                 // carries a relation.
                 if (partner.relation.isEmpty()) {
                     partner.relation = QStringLiteral("小伙伴");
                 }
                 TerminalSettingsRequests::editPartnerWithPartner(nullptr, partner, ignore);
             }
         }},
    };
    const auto readBack = [&](const QString& subject) {
        // Two optionals in each other: the outer one tells whether the read has answered, the
        // inner one whether it knows what the service holds. They are shared with the callback
        // because it may still run after the wait has given up.
        auto got = std::make_shared<std::optional<std::optional<QString>>>();
        const std::optional<ReadBacks::Kind> kind = ReadBacks::find(subject);
        if (!kind || !kind->read) {
            ADD_FAILURE() << "no read back of " << subject.toStdString();
            return std::optional<QString>();
        }
        // Counted before the read, so that an overlay already on screen does not matter. The
        // second count comes right after the start, before the wait runs any events.
        const int overlays = ProgressOverlay::visibleCount();
        kind->read(ReadBacks::partsOf(subject),
                   [got](const std::optional<QString>& held) { *got = held; });
        EXPECT_EQ(ProgressOverlay::visibleCount(), overlays) << "under no overlay";
        EXPECT_TRUE(waitUntil([got] { return got->has_value(); }));
        // A read that did not answer and one that knows nothing both come back as nullopt; the
        // first has already been reported by the wait above.
        return got->value_or(std::nullopt);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The service takes the save when the test lets it, and answers it later still: the
        // journal holds the press meanwhile, as after a restart.
        struct Gate {
            // Atomic because the handler waits on these flags while the test goes on and sets
            // them, which takes two threads.
            std::atomic<bool> apply{false};
            std::atomic<bool> answer{false};
            std::atomic<int> applied{0};
        };
        // Shared with the handler, which may still hold a request when this pass of the loop is
        // left early by a failed assertion.
        auto gate = std::make_shared<Gate>();
        const SandboxServer::Handler own = server.handler(7, c.command2);
        // The steps are: hold the request, let the sandbox's own handler apply it, count it, then
        // hold the reply. The count rises after own() has run, so a full count means that the
        // service's state has changed.
        server.setHandler(7, c.command2, [own, gate](const QVariantMap& request) {
            testsupport::holdUntil(gate->apply, 30000);
            QVariantMap reply = own(request);
            ++gate->applied;
            testsupport::holdUntil(gate->answer, 30000);
            return reply;
        });
        server.clearRecords();
        WriteExchanges::Options options;
        options.subject = c.subject;
        // Runs the builder calls of the row as one press under its subject. The press stays open
        // as long as the gate holds the replies, which keeps its entry in the journal.
        const WriteExchanges sent = WriteExchanges::send(c.save, options);
        const int requests = c.command2 == 66 ? int(partners.size()) : 1;
        QString asked;
        QList<QVariantMap> params;
        // The entry is found by its subject. It gives the text of what the press asks for, which
        // both read backs are compared with, and the parameters of its requests.
        for (const PressJournal::Entry& entry : PressJournal::shared().entries()) {
            if (entry.subject == c.subject) {
                asked = entry.asked;
                params = entry.requests;
            }
        }
        ASSERT_FALSE(asked.isEmpty()) << "the press tells what it asks";
        EXPECT_EQ(params.size(), requests);
        // The gate holds just the save's own command, so the read gets through and must show the
        // state before the save.
        const std::optional<QString> before = readBack(c.subject);
        ASSERT_TRUE(before);
        EXPECT_NE(*before, asked) << "the service does not hold it yet";
        gate->apply = true;
        // All requests of the press have to be applied while none of their replies has been let
        // go. The read that follows thus has to recognise the save without any answer to it.
        ASSERT_TRUE(waitUntil([&] { return gate->applied.load() >= requests; }));
        const std::optional<QString> after = readBack(c.subject);
        ASSERT_TRUE(after);
        EXPECT_EQ(*after, asked) << after->toStdString() << " / " << asked.toStdString();
        gate->answer = true;
        // The exchange must be closed before the handler is put back and the next row starts,
        // since that row may use the same subject.
        ASSERT_TRUE(waitUntil([&] { return !sent.isOpen(); }));
        server.setHandler(7, c.command2, own);
    }

    // A read that fails answers nothing known, and says nothing.
    server.setHandler(7, 5, noReply);
    // After the failed read the outer optional must be filled, as the callback has to run even
    // then, and the inner one must be empty.
    const auto failed = std::make_shared<std::optional<std::optional<QString>>>();
    ReadBacks::find(subject("phones"))
        ->read(ReadBacks::partsOf(subject("phones")),
               [failed](const auto& held) { *failed = held; });
    ASSERT_TRUE(waitUntil([&] { return failed->has_value(); }));
    EXPECT_FALSE(failed->value());
    // A notice could come later than the callback, so the requests and the pending events are run
    // out before the alerts are looked at.
    waitForRequests();
    QCoreApplication::processEvents();
    EXPECT_TRUE(AlertPresenter::shareInstance().alertViews().isEmpty());
}
} // namespace
