// The terminal, settings and voice requests against the key types the service reads, for
// identities that came from the service with their ids as numbers: an IMEI and the identity's
// uid go out as text, a cared-for child's id as the text its record holds, a parent's child,
// counts, flags and kinds as numbers.
#include "session/IdentityServerFixture.h"
#include "terminal/net/TerminalRequests.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/voice/VoiceChatRequests.h"

namespace
{

// The two identities share a school and differ in user_type, 0 for the teacher and 1 for the
// parent. The parent's uid_child is 31, the same child as in child() below, there held as text.
const QVariantMap kTeacher{{"uid", 1003}, {"user_type", 0}, {"school_id", 5}, {"uid_child", 0}};
const QVariantMap kParent{{"uid", 2001}, {"user_type", 1}, {"school_id", 5}, {"uid_child", 31}};
const QString kImei = QStringLiteral("860000000000031");

// Takes whatever arguments a builder's callback has and does nothing with them, so one object fits
// every row of the table. These cases look at what is sent, not at the answer.
const auto kIgnore = [](auto&&...) {};

// The id is text here while kParent holds 31 as a number. Both forms are needed, because the key
// types sent differ between a cared-for child and a parent's own child.
CaredChildModel child()
{
    CaredChildModel c;
    c.uid_child = QStringLiteral("31");
    c.real_name = QStringLiteral("小明");
    return c;
}

// Serves the binding case, 7/39, which takes a terminal and a child together.
MyTerminalModel terminal()
{
    MyTerminalModel t;
    t.imei = kImei;
    t.psw = QStringLiteral("123456");
    t.tel = QStringLiteral("13800000031");
    return t;
}

// Works for each model that can be default constructed and has an imei a QString can be assigned
// to. The other fields keep their defaults, so the key types are also checked for a model that is
// hardly filled.
template <class Model> Model withImei()
{
    Model m;
    m.imei = kImei;
    return m;
}

// A settings write of the given kind (0 add, 1 change, 2 delete).
template <class Model> Model ofKind(int type)
{
    Model m;
    m.type = type;
    return m;
}

// The id, the week and the times are text in the model, while is_open is a number. The same period
// serves both the add, 7/54, and the change, 7/56.
DropAlertPeriodModel dropPeriod()
{
    DropAlertPeriodModel d = withImei<DropAlertPeriodModel>();
    d.detach_id = QStringLiteral("4");
    d.week = QStringLiteral("12345");
    d.begin_time = QStringLiteral("800");
    d.end_time = QStringLiteral("1130");
    d.is_open = 1;
    return d;
}

} // namespace

// Adds nothing to its base; a class of its own gives these tests their own suite name.
class TerminalRequestTypesTest : public IdentityServerFixture
{
};

TEST_F(TerminalRequestTypesTest, EveryRequestSendsTheKeyTypesTheServiceReads)
{
    using T = TerminalRequests;
    using C = TerminalSettingsRequests;
    // Each row holds the two command numbers, the identity to send as, and a call of the builder
    // that should send that pair. 3/21, 7/43 and 7/45 stand here twice, for a parent and for a
    // teacher. The builders that take a QObject first get null, as no screen is involved. A new
    // builder is covered by adding its row.
    const RequestCase cases[] = {
        {3, 21, kParent, [] { T::cardList(nullptr, kIgnore); }},
        {3, 21, kTeacher, [] { T::cardList(nullptr, kIgnore); }},
        {3, 23, kParent, [] { T::deleteTerminal(nullptr, kImei, kIgnore); }},
        {3, 20, kParent, [] { T::editCard(nullptr, kImei, 2, "卡", "13800000031", kIgnore); }},
        {7, 40, kParent, [] { T::bindListedTerminal(nullptr, kImei, "31", kIgnore); }},
        {7, 41, kParent, [] { T::unbindTerminal(nullptr, kImei, kIgnore); }},
        {7, 43, kParent, [] { T::caredChildren(nullptr, {}, kIgnore); }},
        {7, 43, kTeacher, [] { T::caredChildren(nullptr, "10", kIgnore); }},
        {7, 45, kParent, [] { T::terminalList(nullptr, {}, kIgnore); }},
        {7, 45, kTeacher, [] { T::terminalList(nullptr, "10", kIgnore); }},
        {7, 46, kParent, [] { T::deleteCaredChild(nullptr, "31", kIgnore); }},
        {7, 39, kParent, [] { T::bindTerminalToChild(nullptr, terminal(), child(), kIgnore); }},
        {7, 38, kParent, [] { T::addCaredChild(nullptr, "小明", 20150101, 1, kIgnore); }},
        {7, 42, kParent, [] { T::changeChildMaterial(nullptr, child(), 20150101, 1, kIgnore); }},
        {15, 6, kParent, [] { T::currentAddress(nullptr, kImei, kIgnore); }},
        {7, 5, kParent, [] { C::requestFamilyPhoneNumberWithImei(nullptr, kImei, kIgnore); }},
        {7, 6, kParent, [] { C::getWhiteTelWithIMEI(nullptr, kImei, kIgnore); }},
        {7, 7, kParent, [] { C::getSOSTelWithIMEI(nullptr, kImei, kIgnore); }},
        {7, 8, kParent, [] { C::getCareTelWithIMEI(nullptr, kImei, kIgnore); }},
        {7, 14, kParent,
         [] {
             // The four saves 7/14 to 7/17 take the same model type, so the second command number
             // is what tells the service which list is meant.
             C::saveFamilyTelWithUploadModel(nullptr, withImei<PhoneSettingUploadModel>(), kIgnore);
         }},
        {7, 15, kParent,
         [] {
             C::saveWhiteTelWithUploadModel(nullptr, withImei<PhoneSettingUploadModel>(), kIgnore);
         }},
        {7, 16, kParent,
         [] {
             C::saveSOSTelWithUploadModel(nullptr, withImei<PhoneSettingUploadModel>(), kIgnore);
         }},
        {7, 17, kParent,
         [] {
             C::saveCareTelWithUploadModel(nullptr, withImei<PhoneSettingUploadModel>(), kIgnore);
         }},
        {7, 19, kParent,
         [] { C::savaFreeHandStatus(nullptr, withImei<PhoneSettingStatusHandsFree>(), kIgnore); }},
        {7, 49, kParent, [] { C::getFamilyCommunicateInfoCountWith(nullptr, kImei, kIgnore); }},
        {7, 25, kParent, [] { C::requestSilenceConfigInfoWithImei(nullptr, kImei, kIgnore); }},
        {7, 26, kParent,
         [] {
             // Type 2 is a delete. Apart from the type the model keeps its defaults.
             C::addImeiSilenceWithSilenceModel(nullptr, ofKind<SilentSettingUploadModel>(2),
                                               kIgnore);
         }},
        {7, 22, kParent,
         [] { C::addImeiAlarmWithSilenceModel(nullptr, ofKind<AddAlarmParamModel>(1), kIgnore); }},
        {7, 34, kParent,
         [] {
             // For this model the type does not mean add, change or delete: 0 stands for the
             // alarms' switch and 1 for the silent periods' switch. Both go out as 7/34.
             C::changeImeiAlarmOrSilenceWithParam(
                 nullptr, ofKind<EditAlarmOrSilentStatusParamModel>(0), kIgnore);
         }},
        {7, 30, kParent,
         [] {
             // The fence is also sent as a delete, with nothing but its type set.
             C::addImeiFenceWithSilenceModel(nullptr, ofKind<FenceSettingParamModel>(2), kIgnore);
         }},
        {7, 37, kTeacher, [] { C::teacherGetIMEIListWithSchoolID(nullptr, 5, 10, kIgnore); }},
        {7, 54, kParent, [] { C::addDropSettingWithDetachModel(nullptr, dropPeriod(), kIgnore); }},
        {7, 56, kParent,
         [] { C::updateDropSettingWithDetachModel(nullptr, dropPeriod(), kIgnore); }},
        {7, 21, kParent, [] { C::requestAlarmConfigInfoWithImei(nullptr, kImei, kIgnore); }},
        {7, 55, kParent, [] { C::requestDropConfigInfoWithImei(nullptr, kImei, kIgnore); }},
        {7, 57, kParent, [] { C::deleteDropDetachWithImei(nullptr, kImei, "4", kIgnore); }},
        {7, 29, kParent, [] { C::requestFenceConfigInfoWithImei(nullptr, kImei, kIgnore); }},
        {7, 50, kParent, [] { C::getFriendsTelWithIMEI(nullptr, kImei, kIgnore); }},
        {7, 66, kParent,
         [] { C::editPartnerWithPartner(nullptr, withImei<WatchPartnerModel>(), kIgnore); }},
        {7, 53, kParent, [] { C::deletePartnerWithImei(nullptr, kImei, "4", kIgnore); }},
        {7, 63, kParent, [] { C::editImeiTelWithImei(nullptr, kImei, "13800000031", kIgnore); }},
        {7, 67, kParent, [] { C::getCNetWatchBellPatternWithImei(nullptr, kImei, kIgnore); }},
        {7, 58, kParent, [] { C::editCNetWatchBellPatternWithImei(nullptr, kImei, "1", kIgnore); }},
        {7, 59, kParent, [] { C::getCNetGetWatchAlertListWithImei(nullptr, kImei, kIgnore); }},
        {7, 61, kParent,
         [] {
             // Add, change and delete of a reminder take the same model, and their numbers do not
             // follow that order: the add is 7/61, the change 7/60 and the delete 7/62.
             C::addCNetWatchAlertWithAlertModel(nullptr, withImei<WatchReminderModel>(), kIgnore);
         }},
        {7, 60, kParent,
         [] {
             C::editCNetWatchAlertWithAlertModel(nullptr, withImei<WatchReminderModel>(), kIgnore);
         }},
        {7, 62, kParent,
         [] {
             C::deleteCNetWatchAlertWithAlertModel(nullptr, withImei<WatchReminderModel>(),
                                                   kIgnore);
         }},
        {7, 64, kParent, [] { C::setDefaultTerminal(nullptr, kImei, 31, kIgnore); }},
        {7, 51, kParent, [] { C::watchBeListenWithIMEI(nullptr, kImei, kIgnore); }},
        {7, 52, kParent, [] { C::searchWatchWithIMEI(nullptr, kImei, kIgnore); }},
        {12, 7, kParent, [] { VoiceChatRequests::voiceHistory(nullptr, kImei, kIgnore); }},
        {19, 1, kParent,
         [] {
             // The uid is read when the lambda runs, not while the table is built, so the row's
             // identity must be logged in before its send is called. This builder takes no QObject
             // in front.
             VoiceChatRequests::deliverVoice(kImei, "/files/a.amr",
                                             BaseUser::shareInstance().userIdentity()->uid(), true,
                                             kIgnore);
         }},
    };
    for (const RequestCase& c : cases) {
        // The identity is handed over together with the call, since the ids in a request depend on
        // who is logged in when it is built.
        expectServiceKeyTypes(c.command, c.command2, c.identity, c.send);
    }
}
