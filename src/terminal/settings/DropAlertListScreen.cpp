/*
 * Shows the drop-alert periods held in m_dataSource, which the form's load fills and the row
 * methods read. Switching and deleting submit writes through the form under a subject built from
 * the period's id, while adding and changing go to the shared editor by segue. A switch changes
 * the local entry at once; a delete leaves it in place and refreshes the list once the write is
 * done.
 */
#include "terminal/settings/DropAlertListScreen.h"

#include "platform/StoryboardSegue.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/settings/PeriodEditorScreen.h"
#include "terminal/settings/PeriodText.h"
#include "ui/ListScreenKit.h"
#include "uicore/AlertPresenter.h"
#include "write/WriteSubject.h"

#include <QPointer>

QString DropAlertListScreen::periodsSubject(const QString& imei)
{
    return WriteSubject::of(QStringLiteral("terminal"), imei, QStringLiteral("drop"));
}

// The times and days are left out of the name, so a period keeps its subject while these are
// edited. PeriodEditorScreen::subject() calls this too, which puts the list's and the editor's
// writes to one period under the same name.
QString DropAlertListScreen::periodSubject(const QString& imei, const DropAlertPeriodModel& period)
{
    // A period not yet stored has no id: the adds share one name.
    return WriteSubject::of(periodsSubject(imei),
                            period.detach_id.isEmpty() ? QStringLiteral("new") : period.detach_id);
}

DropAlertListScreen::DropAlertListScreen(QWidget* parent) : PeriodListPage(parent)
{
    setObjectName(QStringLiteral("CGDropListViewController"));
    tabBarItem()->setTitle(QStringLiteral("脱落设定"));
    addSegue(QStringLiteral("gotoAddVC"), Segue{QStringLiteral("LocationSetting"),
                                                QStringLiteral("AddNewSilentViewController")});
    form()->setSubject([this] { return periodsSubject(imei()); });
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        QPointer<DropAlertListScreen> self(this);
        TerminalSettingsRequests::requestDropConfigInfoWithImei(
            this, imei(),
            [self, answer, done](const Result<QList<DropAlertPeriodModel>>& result) {
                // The page is tested first because the reply can come after it is gone. In either
                // case nothing is stored and done is not called.
                if (!self || !answer.take()) {
                    return;
                }
                // Stored before done runs, so that whatever done sets off reads the new rows. A
                // result without a value gives an empty list.
                self->m_dataSource = result.value.value_or(QList<DropAlertPeriodModel>());
                done(!result.failed());
            },
            form()->isQuietLoad());
    });
    reloadAfterUnsettledWrites();
}

void DropAlertListScreen::viewWillAppear(bool animated)
{
    PeriodListPage::viewWillAppear(animated);
    setHostTitle(QStringLiteral("脱落设定"));
    setHostRightItem(QStringLiteral("新增"), [this] { gotoAddDropSettingViewController(); });
}

PeriodListPage::Row DropAlertListScreen::rowAt(int row) const
{
    const DropAlertPeriodModel& period = m_dataSource.at(row);
    return {QStringLiteral("%1至%2").arg(PeriodText::timeString(period.begin_time.toLongLong()),
                                         PeriodText::timeString(period.end_time.toLongLong())),
            PeriodText::transDayToDayString(period.week), period.is_open.toLongLong() != 0};
}

void DropAlertListScreen::switchRow(int row, bool on, SlidingSwitch* sender)
{
    if (SettingsForm::isDemo()) {
        SettingsForm::mayChange(SettingsForm::Rights::None);
        return;
    }
    DropAlertPeriodModel& period = m_dataSource[row];
    period.is_open = on ? 1 : 0;
    // A copy, since a load may replace m_dataSource while the write is open, and the reference
    // above belongs to the list as it is now.
    const DropAlertPeriodModel sent = period;
    QPointer<SlidingSwitch> sw(sender);
    form()->submit(
        SettingsForm::Rights::None, {periodSubject(imei(), sent)},
        [this, sent](WriteBlock done) {
            TerminalSettingsRequests::updateDropSettingWithDetachModel(this, sent, std::move(done));
        },
        [sw, on](const WriteResult& result) {
            // Only a refusal moves the switch back; without a reply it keeps its place until
            // the next load shows the service's state.
            if (result.outcome == WriteOutcome::Refused && sw) {
                putBack(sw, !on);
            }
        });
}

void DropAlertListScreen::editRow(int row)
{
    openEditor(QStringLiteral("gotoAddVC"), row);
}

void DropAlertListScreen::deleteRow(int row)
{
    // The row number was put on the button when its cell was filled, and a later load may have
    // shortened the list.
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    const DropAlertPeriodModel period = m_dataSource.at(row);
    QPointer<DropAlertListScreen> self(this);
    form()->submit(
        SettingsForm::Rights::Settings, {periodSubject(imei(), period), true},
        [this, period](WriteBlock done) {
            TerminalSettingsRequests::deleteDropDetachWithImei(this, imei(), period.detach_id,
                                                               std::move(done));
        },
        [self](const WriteResult& result) {
            if (self && result.isDone()) {
                self->kit()->beginRefreshing();
            }
        });
}

void DropAlertListScreen::gotoAddDropSettingViewController()
{
    // The editor refuses the demo account when it saves.
    openEditor(QStringLiteral("gotoAddVC"), -1, false);
}

// The sender is the row given to openEditor(): with three periods, 0 to 2 open a change, and -1 or
// 3 an add. A QVariant holding nothing reads as 0, the first row, so an add has to pass its -1.
void DropAlertListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    auto* editor = qobject_cast<PeriodEditorScreen*>(segue.destination);
    if (!editor) {
        return;
    }
    // These must be set before the editor's viewDidLoad(), which picks its views, its title and
    // the values to fill in from them.
    editor->setTargetType(2);
    editor->setImei(imei());
    const int row = sender.toInt();
    if (row >= 0 && row < rowCount()) {
        editor->setOperateType(1);
        editor->setDetachModel(m_dataSource.at(row));
    } else {
        editor->setOperateType(0);
    }
}
