/*
 * Lists the alarms of one terminal, switches them singly or together, deletes them and opens the
 * period editor for new and existing ones. A load fills m_resultModel, from which the rows and the
 * header switch are read. The switches write their new state into that model as well as sending
 * it, whereas a delete leaves the model alone and relies on the reload that follows. The subjects
 * of single alarms are built on the list's own subject, which ties each write to the list it
 * affects.
 */
#include "terminal/settings/AlarmListScreen.h"

#include "platform/StoryboardSegue.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/PeriodEditorScreen.h"
#include "terminal/settings/PeriodText.h"

#include "write/WriteSubject.h"

#include <QPointer>

namespace
{
// dataSource() returns a reference to this when the model holds no alarm list; it has to outlive
// the call, which a local list would not.
const QList<AlarmModel> kNoAlarms;
} // namespace

QString AlarmListScreen::alarmsSubject(const QString& imei)
{
    return WriteSubject::of(QStringLiteral("terminal"), imei, QStringLiteral("alarm"));
}

QString AlarmListScreen::alarmSubject(const QString& imei, const AlarmModel& alarm)
{
    // An alarm not yet stored has no id: the adds share one name.
    const QString id = alarm.identity.toString();
    return WriteSubject::of(alarmsSubject(imei), id.isEmpty() ? QStringLiteral("new") : id);
}

AlarmListScreen::AlarmListScreen(QWidget* parent) : PeriodListPage(parent)
{
    setObjectName(QStringLiteral("AlarmSettingViewController"));
    tabBarItem()->setTitle(QStringLiteral("闹铃设定"));
    addSegue(QStringLiteral("goNewAlarm"), Segue{QStringLiteral("LocationSetting"),
                                                 QStringLiteral("AddNewSilentViewController")});
    form()->setSubject([this] { return alarmsSubject(imei()); });
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        QPointer<AlarmListScreen> self(this);
        TerminalSettingsRequests::requestAlarmConfigInfoWithImei(
            this, imei(),
            [self, answer, done](const Result<AlarmSettingResultModel>& result) {
                // An answer that take() turns down changes nothing: the model stays as it is and
                // done() is not called.
                if (!self || !answer.take()) {
                    return;
                }
                // A result without a value empties the model, so alarms from an earlier load do
                // not stay on show.
                self->m_resultModel = result.value.value_or(AlarmSettingResultModel());
                done(!result.failed());
            },
            form()->isQuietLoad());
    });
    reloadAfterUnsettledWrites();
}

void AlarmListScreen::setType(int type)
{
    m_type = type;
    setStatusShown(type == 1, QStringLiteral("数据同步完成..."));
}

const QList<AlarmModel>& AlarmListScreen::dataSource() const
{
    return m_resultModel.mt_alarm ? *m_resultModel.mt_alarm : kNoAlarms;
}

void AlarmListScreen::viewDidLoad()
{
    PeriodListPage::viewDidLoad();
    // The type may have been set before the view was loaded, so its effect on the status line is
    // applied again here.
    setType(m_type);
}

void AlarmListScreen::viewWillAppear(bool animated)
{
    PeriodListPage::viewWillAppear(animated);
    setHostRightItem(QStringLiteral("新增"), [this] { gotoAddAlarmViewController(); });
    setHostTitle(QStringLiteral("闹铃设定"));
}

int AlarmListScreen::rowCount() const
{
    return int(dataSource().size());
}

PeriodListPage::Row AlarmListScreen::rowAt(int row) const
{
    const AlarmModel& alarm = dataSource().at(row);
    return {PeriodText::timeString(alarm.alarm_time.toLongLong()),
            PeriodText::transDayToDayString(alarm.day), alarm.limiter.toLongLong() != 0};
}

bool AlarmListScreen::headerOn() const
{
    // Without a status from the service the header switch shows off.
    return m_resultModel.mt_status && m_resultModel.mt_status->limiter_alarm.toLongLong() != 0;
}

void AlarmListScreen::switchHeader(bool on, SlidingSwitch*)
{
    // The header shows the list's state as the user set it, also when the list is shown anew.
    if (sendListSwitch(0, on)) {
        // The service may have sent no status; one is created so that the new state has a place
        // and headerOn() can read it.
        if (!m_resultModel.mt_status) {
            m_resultModel.mt_status = PhoneSettingStatusModel();
        }
        m_resultModel.mt_status->limiter_alarm = on ? 1 : 0;
    }
}

void AlarmListScreen::switchRow(int row, bool on, SlidingSwitch*)
{
    // The demo account is turned back before the model is touched; otherwise the row would keep a
    // state that was never sent.
    if (SettingsForm::isDemo()) {
        SettingsForm::mayChange(SettingsForm::Rights::None);
        return;
    }
    // The row must come from the shown list, as neither the list nor the index is checked here.
    // The new state is written into the model first and then copied into the parameter, so the
    // request carries it even if a load replaces the list meanwhile.
    AlarmModel& alarm = (*m_resultModel.mt_alarm)[row];
    alarm.limiter = on ? 1 : 0;
    AddAlarmParamModel param;
    param.type = 1;
    param.mt_alarm = alarm;
    form()->submit(SettingsForm::Rights::None, {alarmSubject(imei(), alarm)},
                   [this, param](WriteBlock done) {
                       TerminalSettingsRequests::addImeiAlarmWithSilenceModel(this, param,
                                                                              std::move(done));
                   },
                   {});
}

void AlarmListScreen::editRow(int row)
{
    openEditor(QStringLiteral("goNewAlarm"), row);
}

void AlarmListScreen::deleteRow(int row)
{
    if (row < 0 || row >= dataSource().size()) {
        return;
    }
    // This is the same request that switchRow sends, told apart by type: 2 deletes, 1 changes. The
    // alarm stays in the list until the reload.
    AddAlarmParamModel param;
    param.type = 2;
    param.mt_alarm = dataSource().at(row);
    form()->submit(
        SettingsForm::Rights::Settings, {alarmSubject(imei(), *param.mt_alarm), true},
        [this, param](WriteBlock done) {
            TerminalSettingsRequests::addImeiAlarmWithSilenceModel(this, param, std::move(done));
        },
        reloadAfterwards());
}

void AlarmListScreen::gotoAddAlarmViewController()
{
    openEditor(QStringLiteral("goNewAlarm"), -1);
}

void AlarmListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    auto* editor = qobject_cast<PeriodEditorScreen*>(segue.destination);
    if (!editor) {
        return;
    }
    editor->setTargetType(1);
    editor->setImei(imei());
    // A row inside the list opens that alarm for editing, and any other number starts a new one. A
    // sender that is no number reads as 0, the first row, so a new alarm needs a value such as the
    // -1 passed by gotoAddAlarmViewController.
    const int row = sender.toInt();
    if (row >= 0 && row < rowCount()) {
        editor->setOperateType(1);
        AddAlarmParamModel param;
        param.mt_alarm = dataSource().at(row);
        editor->setAddAlarmParam(param);
    } else {
        editor->setOperateType(0);
    }
}
