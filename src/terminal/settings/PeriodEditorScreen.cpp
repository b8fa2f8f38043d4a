/*
 * Edits one entry of three kinds, chosen by m_targetType, while m_operateType tells an add (0)
 * from a change (1) and a delete (2). The opener sets both, and the entry where there is one,
 * before viewDidLoad() builds the views and wires the write flow. From then on the time labels and
 * the repeat selector hold the edited values: the wheel writes into the labels, and the check, the
 * request and the look-up read them back. Saving goes through validateData() and send(), and
 * finished() reports the outcome and leaves on success.
 */
#include "terminal/settings/PeriodEditorScreen.h"

#include "platform/Clock.h"
#include "platform/NavigationController.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/AlarmListScreen.h"
#include "terminal/settings/DropAlertListScreen.h"
#include "terminal/settings/PeriodText.h"
#include "terminal/settings/RepeatSelector.h"
#include "terminal/settings/SilentPeriodsScreen.h"
#include "terminal/settings/TimeWheel.h"
#include "ui/WriteFlowBinding.h"
#include "uicore/AlertPresenter.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// A time-choice button: its caption over the time it sets, outlined in the accent colour while
// it is the one the wheel sets.
QPushButton* timeButton(const QString& name, const QString& caption, QLabel*& timeLabel,
                        QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setMinimumHeight(70);
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid "
                                         "rgb(220,220,220); border-radius: 6px; }"
                                         "QPushButton:checked { border: 2px solid %1; }")
                              .arg(TerminalConstants::accent().name()));
    auto* layout = new QVBoxLayout(button);
    auto* captionLabel = new QLabel(caption, button);
    captionLabel->setAlignment(Qt::AlignCenter);
    captionLabel->setStyleSheet(QStringLiteral("color: gray; border: none;"));
    // Handed back through the reference parameter, so the caller's member points at a label that
    // the button owns.
    timeLabel = new QLabel(button);
    timeLabel->setAlignment(Qt::AlignCenter);
    timeLabel->setStyleSheet(QStringLiteral("font-size: 22px; border: none;"));
    for (QLabel* label : {captionLabel, timeLabel}) {
        // The labels cover the button's face; without this a press on the caption or the time
        // would land on the label and not on the button.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label);
    }
    return button;
}
} // namespace

PeriodEditorScreen::PeriodEditorScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("AddNewSilentViewController"));
}

void PeriodEditorScreen::buildViews()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(15);

    m_silentTimeView = new QWidget(this);
    m_silentTimeView->setObjectName(QStringLiteral("silentTimeView"));
    auto* times = new QHBoxLayout(m_silentTimeView);
    times->setContentsMargins(0, 0, 0, 0);
    m_startStautsBtn = timeButton(QStringLiteral("startStautsBtn"), QStringLiteral("开始时间"),
                                  m_startTimeLabel, m_silentTimeView);
    m_endStatusBtn = timeButton(QStringLiteral("endStatusBtn"), QStringLiteral("结束时间"),
                                m_endTimeLabel, m_silentTimeView);
    m_startTimeLabel->setObjectName(QStringLiteral("startTimeLabel"));
    m_endTimeLabel->setObjectName(QStringLiteral("endTimeLabel"));
    times->addWidget(m_startStautsBtn);
    times->addWidget(m_endStatusBtn);
    connect(m_startStautsBtn, &QPushButton::clicked, this, [this] { startTimeBtnClicked(); });
    connect(m_endStatusBtn, &QPushButton::clicked, this, [this] { endTimeBtbClicked(); });
    layout->addWidget(m_silentTimeView);

    m_alarmTimeView = new QWidget(this);
    m_alarmTimeView->setObjectName(QStringLiteral("AlarmTimeView"));
    auto* alarm = new QVBoxLayout(m_alarmTimeView);
    auto* alarmCaption = new QLabel(QStringLiteral("闹铃时间"), m_alarmTimeView);
    alarmCaption->setAlignment(Qt::AlignCenter);
    m_alarmTimeLbl = new QLabel(m_alarmTimeView);
    m_alarmTimeLbl->setObjectName(QStringLiteral("alarmTimeLbl"));
    m_alarmTimeLbl->setAlignment(Qt::AlignCenter);
    m_alarmTimeLbl->setStyleSheet(QStringLiteral("font-size: 22px;"));
    alarm->addWidget(alarmCaption);
    alarm->addWidget(m_alarmTimeLbl);
    // Both time views are built for every kind, and the range view is the one left showing.
    // viewDidLoad() swaps them for an alarm.
    m_alarmTimeView->hide();
    layout->addWidget(m_alarmTimeView);

    // One pair of hour and minute wheels for every kind; a time may also be typed into them.
    m_datePicker = new TimeWheel(this);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setFixedHeight(200);
    layout->addWidget(m_datePicker);

    auto* repeatCaption = new QLabel(QStringLiteral("重复"), this);
    repeatCaption->setStyleSheet(QStringLiteral("color: gray;"));
    layout->addWidget(repeatCaption);
    m_repeatSelector = new RepeatSelector(this);
    m_repeatSelector->setMinimumHeight(50);
    layout->addWidget(m_repeatSelector);
    layout->addStretch(1);
}

// The order matters: the views must exist before the labels are filled, and the flow's callbacks
// are set before the save button is offered. The part for each kind comes last, because a change
// replaces the default times set here with those of its entry.
void PeriodEditorScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    buildViews();
    // The times start at the minute the editor opened.
    const QTime opened = Clock::now().time();
    const QString now = opened.toString(QStringLiteral("HH:mm"));
    for (QLabel* label : {m_alarmTimeLbl, m_startTimeLabel, m_endTimeLabel}) {
        label->setText(now);
    }
    // Set before the signal is connected, so this first value does not run timeChange(). Later
    // calls that set the wheel from code have to block its signals themselves.
    m_datePicker->setTime(opened);
    connect(m_datePicker, &TimeWheel::timeChanged, this, &PeriodEditorScreen::timeChange);

    m_flow = form()->makeFlow();
    m_flow->check([this] { return validateData(); });
    m_flow->write([this](const UploadedPictures&, WriteBlock done) { send(std::move(done)); });
    // One handler serves all three outcomes; finished() tells them apart by the result it is
    // given.
    auto handler = [this](const WriteResult& result) { finished(result); };
    m_flow->onDone(handler).onRefused(handler).onUncertain(handler);
    // A change or delete goes after any still open write to the same entry, from this editor
    // opened before or from the list's switch; an add after any still open add of its kind.
    m_flow->writesTo([this] { return subject(); });
    // Taken from m_operateType once, when the view loads: setting another type afterwards would
    // change neither this mark nor the look-up below.
    if (m_operateType == 2) {
        m_flow->removes();
    }
    if (m_operateType == 0) {
        // An add sent twice stores two entries: after a lost answer the list is asked first.
        // (The found message is the one finished() gives a done add.)
        m_flow->createsRecord([this](std::function<void(WriteFlow::Found)> answer) {
            lookUpAdded(std::move(answer));
        });
    }
    // Back leaves during a save: the save's answer goes with the editor, and the list loads
    // again when it shows and, by the write flow's rule, when the save ends.
    WriteFlowBinding::bindLeaving(m_flow, this);
    setHostRightItem(m_operateType == 2 ? QStringLiteral("删除") : QStringLiteral("保存"),
                     [this] { saveBtnClicked(); });

    // The start time is set first.
    m_startStautsBtn->setChecked(true);
    // This agrees with m_state, which starts at 0 and sends the wheel's time to the start label.
    // The buttons and m_state are separate, so they have to be changed together.
    m_endStatusBtn->setChecked(false);
    if (m_targetType == 1) {
        m_alarmTimeView->show();
        m_silentTimeView->hide();
        m_repeatSelector->setType(0);
        setHostTitle(m_operateType == 0   ? QStringLiteral("添加闹铃")
                     : m_operateType == 1 ? QStringLiteral("修改闹铃")
                                          : QStringLiteral("删除闹铃"));
        if (m_operateType == 0) {
            // An add starts from an empty entry that is present: alarmParam() fills in only an
            // entry that exists, and validateData() turns the save down without one. The type
            // numbers 0, 1 and 2 follow m_operateType and travel with the request.
            m_addAlarmParam = AddAlarmParamModel();
            m_addAlarmParam.type = 0;
            m_addAlarmParam.mt_alarm = AlarmModel();
        } else if (m_operateType == 1) {
            m_addAlarmParam.type = 1;
            handleAlarmEdit();
        } else if (m_addAlarmParam.mt_alarm) {
            // A delete keeps the entry its opener gave. If there was none, the parameter is left
            // alone and validateData() stops the save with a message.
            m_addAlarmParam.type = 2;
        }
    } else if (m_targetType == 2) {
        m_repeatSelector->setType(1);
        setHostTitle(QStringLiteral("脱落设置"));
        // Only a change has stored values to show. An add keeps the opening minute in both labels.
        if (m_operateType == 1) {
            handleDropEdit();
        }
    } else {
        m_repeatSelector->setType(0);
        setHostTitle(m_operateType == 0   ? QStringLiteral("添加静默")
                     : m_operateType == 1 ? QStringLiteral("修改静默")
                                          : QStringLiteral("删除静默"));
        if (m_operateType == 0) {
            // The same scheme as for alarms: an add gets a fresh, present entry for silentUpload()
            // to fill, and a change or delete works on the one passed in through setUploadModel().
            m_uploadModel = SilentSettingUploadModel();
            m_uploadModel.type = 0;
            m_uploadModel.mt_silence = SilentModel();
        } else if (m_operateType == 1) {
            m_uploadModel.type = 1;
            handleSilentEdit();
        } else if (m_uploadModel.mt_silence) {
            m_uploadModel.type = 2;
        }
    }
}

// Fills the views shared by silent and drop-alert periods from a stored entry. The labels come
// first because the wheel is then set from the start label's text.
void PeriodEditorScreen::fillTimes(qint64 begin, qint64 end, const QString& day)
{
    m_startTimeLabel->setText(PeriodText::timeString(begin));
    m_endTimeLabel->setText(PeriodText::timeString(end));
    m_repeatSelector->setSelectedNSNumberArr(PeriodText::splitDayStringToArray(day));
    // The wheel is already connected to timeChange(), which would take this setting for the user's
    // choice and write it into the label m_state points at.
    const QSignalBlocker quiet(m_datePicker);
    // The start time is used because the start button is the chosen one when the editor opens. A
    // start shown as 08:30 puts the wheel on 8 and 30, and the end time appears in its label only.
    m_datePicker->setTime(QTime::fromString(m_startTimeLabel->text(), QStringLiteral("HH:mm")));
}

void PeriodEditorScreen::handleSilentEdit()
{
    // Without an entry a default one is shown, so this never reads an empty optional. The missing
    // entry is caught later, when validateData() runs.
    const SilentModel silent = m_uploadModel.mt_silence.value_or(SilentModel());
    fillTimes(silent.time_begin.toLongLong(), silent.time_end.toLongLong(), silent.day);
}

void PeriodEditorScreen::handleAlarmEdit()
{
    const AlarmModel alarm = m_addAlarmParam.mt_alarm.value_or(AlarmModel());
    m_alarmTimeLbl->setText(PeriodText::timeString(alarm.alarm_time.toLongLong()));
    m_repeatSelector->setSelectedNSNumberArr(PeriodText::splitDayStringToArray(alarm.day));
    // As in fillTimes(), the signal is held back so that only the user's own turning of the wheel
    // reaches timeChange().
    const QSignalBlocker quiet(m_datePicker);
    m_datePicker->setTime(QTime::fromString(m_alarmTimeLbl->text(), QStringLiteral("HH:mm")));
}

void PeriodEditorScreen::handleDropEdit()
{
    fillTimes(m_detachModel.begin_time.toLongLong(), m_detachModel.end_time.toLongLong(),
              m_detachModel.week);
}

void PeriodEditorScreen::startTimeBtnClicked()
{
    // A click on a checkable button toggles it before this runs, so pressing the chosen button
    // again would clear it. Setting both states outright keeps exactly one outlined.
    m_startStautsBtn->setChecked(true);
    m_endStatusBtn->setChecked(false);
    m_state = 0;
}

void PeriodEditorScreen::endTimeBtbClicked()
{
    m_startStautsBtn->setChecked(false);
    m_endStatusBtn->setChecked(true);
    // From here timeChange() writes to the end label, until the start button sets m_state back to
    // 0.
    m_state = 1;
}

// Puts the wheel's time into the label being edited. That label is the only place the choice is
// kept: alarmParam(), silentUpload() and dropPeriod() turn its text back into a number when they
// are called. The alarm kind is tested first, since it has one time and m_state means nothing for
// it.
void PeriodEditorScreen::timeChange(const QTime& time)
{
    const QString text = PeriodText::wheelString(time);
    if (m_targetType == 1) {
        m_alarmTimeLbl->setText(text);
    } else if (m_state == 0) {
        m_startTimeLabel->setText(text);
    } else {
        m_endTimeLabel->setText(text);
    }
}

QString PeriodEditorScreen::getDayString() const
{
    // The selector exists only after buildViews(); before that the answer is an empty string,
    // which validateData() counts as no days chosen.
    return m_repeatSelector ? m_repeatSelector->dayString() : QString();
}

// Asks for an entry, the times and at least some day text, in that order, and gives one message
// for all of them. The two times are not compared, so a period from 22:00 to 07:00 passes.
QString PeriodEditorScreen::validateData() const
{
    // Deleting needs the entry to delete: an opener that gave none has nothing to send.
    const bool hasEntry = m_targetType == 1   ? m_addAlarmParam.mt_alarm.has_value()
                          : m_targetType == 0 ? m_uploadModel.mt_silence.has_value()
                                              : true;
    if (!hasEntry) {
        return QStringLiteral("请填写完整数据");
    }
    const bool timesSet = m_targetType == 1 ? !m_alarmTimeLbl->text().isEmpty()
                                            : !m_startTimeLabel->text().isEmpty() &&
                                                  !m_endTimeLabel->text().isEmpty();
    // The && binds before the ?:, so the empty string, meaning the entry may be saved, needs both
    // the times and the days.
    return timesSet && !getDayString().isEmpty() ? QString() : QStringLiteral("请填写完整数据");
}

void PeriodEditorScreen::saveBtnClicked()
{
    // Returns before the flow is started, so neither the check nor a request runs for the demo
    // account.
    if (SettingsForm::isDemo()) {
        SettingsForm::mayChange(SettingsForm::Rights::None);
        return;
    }
    form()->save(m_flow);
}

AddAlarmParamModel PeriodEditorScreen::alarmParam() const
{
    // Works on a copy, which leaves the opener's entry as it was and lets the save and the look-up
    // each build their own. Fields not set here, such as the type, are carried over from
    // m_addAlarmParam.
    AddAlarmParamModel param = m_addAlarmParam;
    if (param.mt_alarm) {
        AlarmModel& alarm = *param.mt_alarm;
        alarm.alarm_time = PeriodText::transStringTimeToIntTime(m_alarmTimeLbl->text());
        alarm.imei = imei();
        alarm.day = getDayString();
    }
    return param;
}

SilentSettingUploadModel PeriodEditorScreen::silentUpload() const
{
    SilentSettingUploadModel upload = m_uploadModel;
    if (upload.mt_silence) {
        // A reference into the copy, so the values set below are part of what is returned. An
        // upload without an entry is returned unchanged.
        SilentModel& silent = *upload.mt_silence;
        silent.time_begin = PeriodText::transStringTimeToIntTime(m_startTimeLabel->text());
        silent.time_end = PeriodText::transStringTimeToIntTime(m_endTimeLabel->text());
        silent.imei = imei();
        silent.day = getDayString();
    }
    return upload;
}

DropAlertPeriodModel PeriodEditorScreen::dropPeriod() const
{
    // Starts from an empty period and not from m_detachModel, so no id is set here. send() adds
    // the id for a change, and the look-up after an add does without one.
    DropAlertPeriodModel period;
    period.imei = imei();
    period.week = getDayString();
    period.begin_time =
        QString::number(PeriodText::transStringTimeToIntTime(m_startTimeLabel->text()));
    period.end_time = QString::number(PeriodText::transStringTimeToIntTime(m_endTimeLabel->text()));
    period.is_open = 1;
    return period;
}

// Picks the request by kind, and each path hands done on to exactly one request. Alarms and silent
// periods use a single request for every operation and tell them apart by the type in the
// parameter, while drop-alert periods have separate ones for adding and changing.
void PeriodEditorScreen::send(WriteBlock done)
{
    if (m_targetType == 1) {
        TerminalSettingsRequests::addImeiAlarmWithSilenceModel(this, alarmParam(), std::move(done));
    } else if (m_targetType == 2) {
        DropAlertPeriodModel period = dropPeriod();
        if (m_operateType == 1) {
            // Names the stored period to change, as dropPeriod() fills in only the values shown on
            // screen.
            period.detach_id = m_detachModel.detach_id;
            TerminalSettingsRequests::updateDropSettingWithDetachModel(this, period,
                                                                       std::move(done));
        } else {
            TerminalSettingsRequests::addDropSettingWithDetachModel(this, period, std::move(done));
        }
    } else {
        TerminalSettingsRequests::addImeiSilenceWithSilenceModel(
            this, silentUpload(),
            [done = std::move(done)](const Result<SilentSettingResultModel>& result) {
                // This request answers with its own result type, which is translated for the flow
                // here. A failure counts as refused only if nothingSent() holds for its error; any
                // other is uncertain, because the service may have stored the entry. Reading the
                // error relies on a failed result carrying one.
                if (!result.failed()) {
                    done(WriteResult::done());
                } else {
                    done(WriteResult::nothingSent(*result.error) ? WriteResult::refused()
                                                                 : WriteResult::uncertain());
                }
            });
    }
}

// Each kind takes its name from the static helper of its own list screen, so the editor and that
// list agree on it. An alarm or silent period without an entry gives an empty subject.
QString PeriodEditorScreen::subject() const
{
    // An add's entry has no id yet: it names its kind's new entry.
    if (m_targetType == 1) {
        return m_addAlarmParam.mt_alarm
                   ? AlarmListScreen::alarmSubject(imei(), *m_addAlarmParam.mt_alarm)
                   : QString();
    }
    if (m_targetType == 2) {
        return DropAlertListScreen::periodSubject(imei(), m_detachModel);
    }
    return m_uploadModel.mt_silence
               ? SilentPeriodsScreen::periodSubject(imei(), *m_uploadModel.mt_silence)
               : QString();
}

void PeriodEditorScreen::lookUpAdded(std::function<void(WriteFlow::Found)> answer)
{
    // The entry the save would send: the terminal's list holding one with the same times and
    // days means the last add was stored although its answer was lost.
    auto found = [answer](bool failed, bool listed) {
        // Failure is tested first: a list that could not be fetched also yields listed == false,
        // and taking that for No would allow a second add of an entry already stored.
        answer(failed   ? WriteFlow::Found::Unknown
               : listed ? WriteFlow::Found::Yes
                        : WriteFlow::Found::No);
    };
    if (m_targetType == 1) {
        // Taken before the request goes out, so turning the wheel while the answer is awaited does
        // not change what is compared.
        const AlarmModel sent = alarmParam().mt_alarm.value_or(AlarmModel());
        TerminalSettingsRequests::requestAlarmConfigInfoWithImei(
            this, imei(), [found, sent](const Result<AlarmSettingResultModel>& result) {
                bool listed = false;
                const AlarmSettingResultModel model =
                    result.value.value_or(AlarmSettingResultModel());
                for (const AlarmModel& alarm : model.mt_alarm.value_or(QList<AlarmModel>())) {
                    // The times are compared as numbers, the days as text, so both sides must
                    // write the days in the same form and order to match. Once one alarm has
                    // matched, listed stays true for the rest of the loop.
                    listed =
                        listed || (alarm.alarm_time.toLongLong() == sent.alarm_time.toLongLong() &&
                                   alarm.day == sent.day);
                }
                found(result.failed(), listed);
            });
    } else if (m_targetType == 2) {
        // The id plays no part in the match: the added period has none yet, so begin, end and week
        // together have to identify it.
        const DropAlertPeriodModel sent = dropPeriod();
        TerminalSettingsRequests::requestDropConfigInfoWithImei(
            this, imei(), [found, sent](const Result<QList<DropAlertPeriodModel>>& result) {
                bool listed = false;
                for (const DropAlertPeriodModel& period :
                     result.value.value_or(QList<DropAlertPeriodModel>())) {
                    listed =
                        listed || (period.begin_time.toLongLong() == sent.begin_time.toLongLong() &&
                                   period.end_time.toLongLong() == sent.end_time.toLongLong() &&
                                   period.week == sent.week);
                }
                found(result.failed(), listed);
            });
    } else {
        // Both times and the days must agree. With 22:00 to 07:00 sent, a stored 22:00 to 06:00 on
        // the same days is not a match.
        const SilentModel sent = silentUpload().mt_silence.value_or(SilentModel());
        TerminalSettingsRequests::requestSilenceConfigInfoWithImei(
            this, imei(), [found, sent](const Result<SilentSettingResultModel>& result) {
                bool listed = false;
                const SilentSettingResultModel model =
                    result.value.value_or(SilentSettingResultModel());
                for (const SilentModel& period : model.mt_silence.value_or(QList<SilentModel>())) {
                    listed =
                        listed || (period.time_begin.toLongLong() == sent.time_begin.toLongLong() &&
                                   period.time_end.toLongLong() == sent.time_end.toLongLong() &&
                                   period.day == sent.day);
                }
                found(result.failed(), listed);
            });
    }
}

void PeriodEditorScreen::finished(const WriteResult& result)
{
    // Stays empty for outcomes that get no message here, and the presenter is then not called.
    QString message;
    if (m_targetType == 2) {
        // A drop-alert period's save says "添加" for a change too; without a reply nothing more
        // is said than the request layer's own alert.
        if (result.isDone()) {
            message = QStringLiteral("添加成功");
        } else if (result.outcome == WriteOutcome::Refused && result.value.isValid()) {
            // A refusal that carries no value adds no message of its own here.
            message = QStringLiteral("添加失败、请重试");
        }
    } else if (result.isDone()) {
        message = m_operateType == 0 ? QStringLiteral("添加成功") : QStringLiteral("修改成功");
    } else if (result.outcome == WriteOutcome::Refused) {
        // A save whose answer was lost is not told as failed: the flow says it is unknown.
        message = m_operateType == 0 ? QStringLiteral("添加失败") : QStringLiteral("修改失败");
    }
    if (!message.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(message);
    }
    // Only a done write leaves the editor; after any other outcome it stays open with the chosen
    // times and days. The pop comes last, so nothing of the editor is used after it.
    if (result.isDone() && navigationController()) {
        navigationController()->popViewController(true);
    }
}
