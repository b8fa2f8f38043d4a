/*
 * Lists a terminal's silent periods and turns switches, edits, deletes and adds into writes or
 * into a visit to the period editor. The form's load replaces m_resultModel, and the table
 * callbacks read their rows and the header state from that one model. A row's switch changes the
 * model first and then submits it, while a delete leaves the model alone and has the list loaded
 * again. Each write is named by a subject below the list's own, which ties the writes from here
 * and from the editor to the list they change.
 */
#include "terminal/settings/SilentPeriodsScreen.h"

#include "platform/StoryboardSegue.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/PeriodEditorScreen.h"
#include "terminal/settings/PeriodText.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteSubject.h"

#include <QPointer>

namespace
{
// Gives dataSource() something lasting to refer to when the model holds no list; a temporary would
// be gone as the function returns.
const QList<SilentModel> kNoPeriods;

// 7/26 answers the periods after the change; a reply of any content counts as done.
WriteResult periodsChanged(const Result<SilentSettingResultModel>& result)
{
    // A failed request does not prove that the change was not made, so it counts as uncertain
    // instead of as a refusal.
    return result.failed() ? WriteResult::uncertain() : WriteResult::done();
}
} // namespace

QString SilentPeriodsScreen::periodsSubject(const QString& imei)
{
    return WriteSubject::of(QStringLiteral("terminal"), imei, QStringLiteral("silence"));
}

// Builds on periodsSubject, so a period with id 12 is named "12" under its terminal's "silence"
// subject, and one without an id is named "new" there.
QString SilentPeriodsScreen::periodSubject(const QString& imei, const SilentModel& period)
{
    // A period not yet stored has no id: the adds share one name.
    const QString id = period.identity.toString();
    return WriteSubject::of(periodsSubject(imei), id.isEmpty() ? QStringLiteral("new") : id);
}

SilentPeriodsScreen::SilentPeriodsScreen(QWidget* parent) : PeriodListPage(parent)
{
    setObjectName(QStringLiteral("SilentSettingViewController"));
    tabBarItem()->setTitle(QStringLiteral("静默设定"));
    addSegue(QStringLiteral("goNewSilent"), Segue{QStringLiteral("LocationSetting"),
                                                  QStringLiteral("AddNewSilentViewController")});
    form()->setSubject([this] { return periodsSubject(imei()); });
    // The request can outlive the page, hence the guarded pointer. The model is replaced before
    // done is called, so that whatever done sets off finds the new periods. An answer without a
    // value leaves an empty model, and with it an empty list.
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        QPointer<SilentPeriodsScreen> self(this);
        TerminalSettingsRequests::requestSilenceConfigInfoWithImei(
            this, imei(),
            [self, answer, done](const Result<SilentSettingResultModel>& result) {
                if (!self || !answer.take()) {
                    return;
                }
                self->m_resultModel = result.value.value_or(SilentSettingResultModel());
                done(!result.failed());
            },
            form()->isQuietLoad());
    });
    // Called once, here: each call creates another helper and connects it to the form.
    reloadAfterUnsettledWrites();
}

// viewDidLoad calls this again with the stored type, so that a type set before the view was loaded
// is applied to it too.
void SilentPeriodsScreen::setType(int type)
{
    m_type = type;
    setStatusShown(type == 1, QStringLiteral("数据同步完成"));
}

const QList<SilentModel>& SilentPeriodsScreen::dataSource() const
{
    return m_resultModel.mt_silence ? *m_resultModel.mt_silence : kNoPeriods;
}

void SilentPeriodsScreen::viewDidLoad()
{
    PeriodListPage::viewDidLoad();
    setType(m_type);
}

// Button and title are set at each appearance, because the tabs share one navigation item and
// another page may have left its own there.
void SilentPeriodsScreen::viewWillAppear(bool animated)
{
    PeriodListPage::viewWillAppear(animated);
    setHostRightItem(QStringLiteral("新增"), [this] { gotoAddSilentViewController(); });
    setHostTitle(QStringLiteral("静默设定"));
}

int SilentPeriodsScreen::rowCount() const
{
    return int(dataSource().size());
}

PeriodListPage::Row SilentPeriodsScreen::rowAt(int row) const
{
    const SilentModel& period = dataSource().at(row);
    return {QStringLiteral("%1至%2").arg(PeriodText::timeString(period.time_begin.toLongLong()),
                                         PeriodText::timeString(period.time_end.toLongLong())),
            PeriodText::transDayToDayString(period.day), period.limiter.toLongLong() != 0};
}

// A model without a status, as before the first load, reads as off.
bool SilentPeriodsScreen::headerOn() const
{
    return m_resultModel.mt_status && m_resultModel.mt_status->limiter_silence.toLongLong() != 0;
}

void SilentPeriodsScreen::switchHeader(bool on, SlidingSwitch*)
{
    // The header shows the list's state as the user set it, also when the list is shown anew.
    if (sendListSwitch(1, on)) {
        // The status may be absent from the answer, so one is made before its field is set.
        if (!m_resultModel.mt_status) {
            m_resultModel.mt_status = PhoneSettingStatusModel();
        }
        m_resultModel.mt_status->limiter_silence = on ? 1 : 0;
    }
}

void SilentPeriodsScreen::switchRow(int row, bool on, SlidingSwitch*)
{
    // Leaves before the model is touched, so a demo row keeps its stored state.
    if (SettingsForm::isDemo()) {
        SettingsForm::mayChange(SettingsForm::Rights::None);
        return;
    }
    // Rows exist only while mt_silence holds a list, so a row of the table can be looked up here
    // without a check. The switch state is set before the period is copied into the upload; the
    // other way round the old state would be sent.
    SilentModel& period = (*m_resultModel.mt_silence)[row];
    period.limiter = on ? 1 : 0;
    SilentSettingUploadModel upload;
    upload.type = 1;
    upload.mt_silence = period;
    upload.status->imei = imei();
    upload.status->hf = on ? 1 : 0;
    form()->submit(SettingsForm::Rights::None, {periodSubject(imei(), period)},
                   [this, upload](WriteBlock done) {
                       TerminalSettingsRequests::addImeiSilenceWithSilenceModel(
                           this, upload, [done = std::move(done)](const auto& result) {
                               done(periodsChanged(result));
                           });
                   },
                   {});
}

void SilentPeriodsScreen::editRow(int row)
{
    openEditor(QStringLiteral("goNewSilent"), row);
}

void SilentPeriodsScreen::deleteRow(int row)
{
    // The row is checked against the present list, which a load may have shortened since the row
    // was shown.
    if (row < 0 || row >= dataSource().size()) {
        return;
    }
    SilentSettingUploadModel upload;
    upload.type = 2;
    upload.mt_silence = dataSource().at(row);
    upload.status->imei = imei();
    // The lambda holds its own copy of the upload, so a load that replaces the list meanwhile
    // can't change which period is deleted.
    form()->submit(
        SettingsForm::Rights::Settings, {periodSubject(imei(), *upload.mt_silence), true},
        [this, upload](WriteBlock done) {
            TerminalSettingsRequests::addImeiSilenceWithSilenceModel(
                this, upload,
                [done = std::move(done)](const auto& result) { done(periodsChanged(result)); });
        },
        reloadAfterwards());
}

void SilentPeriodsScreen::gotoAddSilentViewController()
{
    if (!SettingsForm::mayChange(SettingsForm::Rights::Settings)) {
        return;
    }
    // With five periods stored the message shows and no editor opens; with four, one more can be
    // added.
    if (rowCount() >= kMaxPeriods) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("最多设置5个！"));
        return;
    }
    // Row -1 lies outside any list, which prepareForSegue takes as adding.
    openEditor(QStringLiteral("goNewSilent"), -1, false);
}

void SilentPeriodsScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    auto* editor = qobject_cast<PeriodEditorScreen*>(segue.destination);
    if (!editor) {
        return;
    }
    editor->setImei(imei());
    const int row = sender.toInt();
    // With two periods, rows 0 and 1 open the editor on a copy of that period with operate type 1;
    // -1 or 2 opens it with type 0 and no period.
    if (row >= 0 && row < rowCount()) {
        editor->setOperateType(1);
        SilentSettingUploadModel upload;
        upload.mt_silence = dataSource().at(row);
        editor->setUploadModel(upload);
    } else {
        editor->setOperateType(0);
    }
}
