/*
 * Lists the time periods set under "脱落设定" for one terminal, with a switch, edit and delete for
 * each and an item for adding one. A load replaces m_dataSource, from which the rows are built. A
 * switch changes its entry there before sending it, while a delete leaves the list alone and
 * starts a refresh once the service has done it. Adding and editing share one editor and differ
 * only in the row passed to prepareForSegue.
 */
#include "terminal/settings/CGDropListViewController.h"

#include "platform/StoryboardSegue.h"
#include "terminal/net/ConfigConnector.h"
#include "terminal/settings/AddNewSilentViewController.h"
#include "terminal/settings/PeriodText.h"
#include "ui/ListScreenKit.h"
#include "uicore/XZAlertView.h"

#include <QPointer>

CGDropListViewController::CGDropListViewController(QWidget* parent) : PeriodListPage(parent)
{
    setObjectName(QStringLiteral("CGDropListViewController"));
    tabBarItem()->setTitle(QStringLiteral("脱落设定"));
    addSegue(QStringLiteral("gotoAddVC"), Segue{QStringLiteral("LocationSetting"),
                                                QStringLiteral("AddNewSilentViewController")});
    form()->setLoad([this](std::function<void(bool)> done) {
        QPointer<CGDropListViewController> self(this);
        ConfigConnector::requestDropConfigInfoWithImei(
            this, imei(), [self, done](const Result<QList<CGDetachModel>>& result) {
                if (self) {
                    // A failed load that brings no value leaves the list empty rather than showing
                    // the periods loaded before.
                    self->m_dataSource = result.value.value_or(QList<CGDetachModel>());
                }
                done(!result.failed());
            });
    });
}

void CGDropListViewController::viewWillAppear(bool animated)
{
    PeriodListPage::viewWillAppear(animated);
    setHostTitle(QStringLiteral("脱落设定"));
    setHostRightItem(QStringLiteral("新增"), [this] { gotoAddDropSettingViewController(); });
}

PeriodListPage::Row CGDropListViewController::rowAt(int row) const
{
    const CGDetachModel& period = m_dataSource.at(row);
    return {QStringLiteral("%1至%2").arg(PeriodText::timeString(period.begin_time.toLongLong()),
                                         PeriodText::timeString(period.end_time.toLongLong())),
            PeriodText::transDayToDayString(period.week), period.is_open.toLongLong() != 0};
}

void CGDropListViewController::switchRow(int row, bool on, WKSwitch* sender)
{
    // The demo account has to be stopped before the entry below is changed, or the list would show
    // a switch state that was never sent.
    if (SettingsForm::isDemo()) {
        SettingsForm::mayChange(SettingsForm::Rights::None);
        return;
    }
    CGDetachModel& period = m_dataSource[row];
    period.is_open = on ? 1 : 0;
    // The request works on a copy, because a load may replace m_dataSource, and with it the entry
    // referred to, before the request is made.
    const CGDetachModel sent = period;
    // A reload can destroy the switch before the answer arrives; the guarded pointer is then null
    // and nothing is moved back.
    QPointer<WKSwitch> sw(sender);
    form()->submit(
        SettingsForm::Rights::None,
        [this, sent](WriteBlock done) {
            ConfigConnector::updateDropSettingWithDetachModel(this, sent, std::move(done));
        },
        [sw, on](const WriteResult& result) {
            // Only a refusal moves the switch back; without a reply it keeps its place until
            // the next load shows the service's state.
            if (result.outcome == WriteOutcome::Refused && sw) {
                putBack(sw, !on);
            }
        });
}

void CGDropListViewController::editRow(int row)
{
    openEditor(QStringLiteral("gotoAddVC"), row);
}

void CGDropListViewController::deleteRow(int row)
{
    if (row < 0 || row >= m_dataSource.size()) {
        return;
    }
    // Copied for the same reason as in switchRow: the id to delete must not depend on what the
    // list holds later.
    const CGDetachModel period = m_dataSource.at(row);
    QPointer<CGDropListViewController> self(this);
    form()->submit(
        SettingsForm::Rights::Settings,
        [this, period](WriteBlock done) {
            ConfigConnector::deleteDropDetachWithImei(this, imei(), period.detach_id,
                                                      std::move(done));
        },
        [self](const WriteResult& result) {
            // The row goes only through this refresh. After a refusal or a lost reply no refresh
            // is started here, and the period stays listed.
            if (self && result.isDone()) {
                self->kit()->beginRefreshing();
            }
        });
}

void CGDropListViewController::gotoAddDropSettingViewController()
{
    // The editor refuses the demo account when it saves.
    openEditor(QStringLiteral("gotoAddVC"), -1, false);
}

void CGDropListViewController::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    auto* editor = qobject_cast<AddNewSilentViewController*>(segue.destination);
    if (!editor) {
        return;
    }
    // The target type tells the editor what it is editing; it is set together with the terminal
    // for both new and existing periods.
    editor->setTargetType(2);
    editor->setImei(imei());
    // Only a row within the list loads a period into the editor. The -1 from
    // gotoAddDropSettingViewController falls outside it and gives operate type 0, a new period;
    // with three periods, rows 0 to 2 give type 1.
    const int row = sender.toInt();
    if (row >= 0 && row < rowCount()) {
        editor->setOperateType(1);
        editor->setDetachModel(m_dataSource.at(row));
    } else {
        editor->setOperateType(0);
    }
}
